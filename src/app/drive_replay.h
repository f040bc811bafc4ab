// Replays: a session written as a drive script that plays it back to the same state.
//
// A recording is frame-stamped drive commands. Commands appear as they were given, at the
// frame they were given in; the time between them is written as `frame` lines with each
// frame's time step (a run of equal steps is one line), so a session on the wall clock plays
// back with exactly the steps it had. Input that did not come from a command (the window's
// mouse and keys) is written as `input` lines (held touch buttons, axes, keys, sampled as the
// frame starts, so as the game received them) and `pressat` lines (a click at a point of the
// screen), each before the frame that saw it; the window's focus is written as the `pause`
// and `resume` commands that do the same (DriveSession::RecordOutside). The boot line
// carries the seed. The last line is `digest` with the state the session ended on, which the
// playback checks.
//
//   squad drive --script in.txt --record session.replay     # or squad play --record
//   squad drive --script session.replay                     # or squad play --replay
//
// The digest covers the preference store (every key, typed), the registry of live enemies
// (each one's name, position, hit points), the player's transform and hit points, the mission
// figures (`mission`'s answer) and the frame count.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/runtime.h"
#include "platform/json/json.h"

namespace squad {

class DriveSession;
class DriveRegistry;

struct StateDigest {
    std::string hex;    // 16 hex digits
    engine::Json parts;  // what was hashed
};
// The state of the session's run; nullopt without one.
std::optional<StateDigest> ComputeStateDigest(DriveSession& session);

// A run's clock as a session holds it: the given clock's steps, or a recorded step while a
// replay forces one; remembers the step it gave last.
class SessionClock final : public engine::Clock {
public:
    explicit SessionClock(std::unique_ptr<engine::Clock> base);
    double NextFrameSeconds() override;
    bool simulated() const override { return forced_ || base_->simulated(); }
    double frameSeconds() const override { return forced_ ? *forced_ : base_->frameSeconds(); }

    void Force(std::optional<double> step) { forced_ = step; }
    double lastStep() const { return last_; }
    // Hears each step as the frame starts (the front end's input for it is in by then).
    std::function<void(double step)> onStep;

private:
    std::unique_ptr<engine::Clock> base_;
    std::optional<double> forced_;
    double last_ = 0;
};

// Writes a session as a replay script as it happens.
class ReplayRecorder {
public:
    explicit ReplayRecorder(std::ostream& out);
    ~ReplayRecorder();

    // A command as it was given, before it runs.
    void Command(const engine::Json& command);
    // A new run starts at rest: the next input is written whatever it is.
    void RunStarted();
    // Before a frame that is not part of a command's own work: the held input, when it changed.
    void SampleInput();
    // Such a frame: its number and time step.
    void Frame(int frame, double step);
    // The last line: the digest the playback must reach.
    void Finish(const StateDigest& digest);
    bool finished() const { return finished_; }
    bool failed() const;

private:
    void Line(const engine::Json& line);
    void Input(const engine::Json& input);
    void FlushFrames();

    std::ostream& out_;
    engine::Json lastInput_;
    int runFirst_ = 0, runCount_ = 0;
    double runStep_ = 0;
    bool finished_ = false;
};

// Opens (creates or empties) the file a session is recorded to; false with the reason.
bool OpenReplayFile(const std::string& path, std::ofstream& out, std::string* error);

// `frame`, `input`, `pressat` and `digest`.
void AddReplayDriveCommands(DriveRegistry& registry);

}  // namespace squad
