/*
 * Runs the game in a window by letting a drive session own the run while the window supplies its
 * frames. Run opens the window, hooks Frame into the session as its step, and feeds it start
 * commands, then script lines, then single frames until something sets closed_ or the session
 * finishes. Frame polls events, steps the runtime, draws and presents; IdleFrame does the same
 * without a runtime when nothing can be stepped. Both count into framesRun_, so the frame limit
 * covers them together. At the end the screenshot, the session's close, the parts' Ending and the
 * quit hooks follow in a fixed order.
 */
#include "desktop/play_session.h"

#include <SDL.h>
#include <imgui.h>

#include <chrono>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "desktop/audio/sound_commands.h"
#include "desktop/desktop_commands.h"
#include "desktop/desktop_input.h"
#include "desktop/gl.h"
#include "desktop/dev_overlay.h"
#include "desktop/scene_view.h"
#include "desktop/url_opener.h"
#include "platform/core/log.h"
#include "platform/device/application.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs_store.h"

namespace squad::desktop {

namespace {

// How often the store is asked whether everything is on disk (it is cheap, not free).
constexpr int kStoreStatusEveryFrames = 30;

}  // namespace

// Owns the window, input, view and drive session for one call of RunPlay. As WindowControl it also
// lets the window's drive commands reach the same input and window that real events use.
class PlaySession final : public WindowControl {
public:
    PlaySession(const PlayOptions& options, std::ostream& out, std::ostream& errors,
                std::vector<std::unique_ptr<SessionPart>> parts)
        : options_(options), out_(out), errors_(errors), parts_(std::move(parts)), input_(options.keys, options.mouseLook) {}

    int Run(const DriveOptions& driveOptions) {
        std::string error;
        if (!window_.Open(options_.window, &error)) {
            errors_ << "squad play: " << error << '\n';
            return 3;
        }
        DriveOptions d = driveOptions;
        if (options_.fixedClock)
            d.clock = nullptr;
        else
            d.clock = [] { return std::make_unique<engine::RealClock>(); };
        // The session calls back here for each frame it steps, so a script's `advance` and the
        // play loop below go through the same Frame.
        d.stepFrame = [this](engine::Runtime& runtime) { Frame(runtime); };
        DriveRegistry registry = DefaultDriveRegistry();
        AddWindowDriveCommands(registry, *this);
        ::desktop::AddSoundDriveCommands(registry);
        session_ = std::make_unique<DriveSession>(std::move(d), std::move(registry));
        // Attached before the first command, so the start commands are handled with the recording
        // already in place.
        if (options_.record) session_->Record(*options_.record);

        int status = 0;
        for (const std::string& line : options_.startCommands) {
            std::string error;
            if (!RunLine(line, &error)) {
                errors_ << "squad play: " << error << '\n';
                return 1;
            }
        }
        if (!options_.driveScript.empty()) {
            std::ifstream in(options_.driveScript, std::ios::binary);
            std::string line;
            // getline comes last, so no further line is read once the window has closed. A refused
            // line sets the status to 1 but the script goes on.
            while (!closed_ && !session_->finished() && std::getline(in, line))
                if (!RunLine(line)) status = 1;
        }
        // Then the frames asked for, or play until the window closes; a replay is over.
        while (!options_.replay && !closed_ && !session_->finished() &&
               (options_.frames == 0 || framesRun_ < options_.frames)) {
            // booted() is tested first because the runtime is asked about only when a run exists.
            // Frames stepped by the script already count: with a limit of 100 and 60 used there,
            // 40 remain.
            if (session_->booted() && !session_->runtime().failed() && !session_->runtime().quitRequested()) {
                session_->StepFrames(1);
            } else {
                // Nothing runs (no boot yet, or the run ended): the window still answers.
                IdleFrame();
            }
        }
        if (session_->booted() && session_->runtime().failed()) {
            errors_ << "squad play: the run stopped: " << session_->runtime().fatalError() << '\n';
            status = 1;
        }
        if (!options_.screenshot.empty()) {
            std::string why;
            if (!Screenshot(options_.screenshot, &why)) {
                errors_ << "squad play: " << why << '\n';
                status = 1;
            }
        }
        // The digest of a recording or a replay is the state before the quit hooks.
        session_->Close(&errors_, "squad play");
        // Null when no run was ever booted; the parts still hear Ending, but there is no runtime
        // to quit.
        engine::Runtime* runtime = session_->booted() ? &session_->runtime() : nullptr;
        for (auto& p : parts_) p->Ending(runtime);
        // Closing the window quits the application: the quit hooks run before the run ends.
        if (runtime && !runtime->quitRequested()) runtime->Quit();
        // Held keys and buttons are let go while the run still exists, ahead of EndRun.
        input_.ReleaseAll();
        session_->EndRun();
        return status;
    }

    // ---- WindowControl (the window's drive commands) ---------------------------------------

    DesktopInput& input() override { return input_; }
    // Worked out from the current size on each call, so it follows a resized window.
    UiToWindow uiMap() const override { return UiMapFor(window_.width(), window_.height()); }
    bool Screenshot(const std::string& path, std::string* error) override {
        // A back buffer's content is undefined after a swap, so the picture is drawn afresh and
        // read with no Present in between. The game is not stepped, and the frame count stays as
        // it was.
        Draw();
        return WritePng(path, window_.ReadPixels(), error);
    }
    engine::Vector2 windowSize() const override {
        return {static_cast<float>(window_.width()), static_cast<float>(window_.height())};
    }
    bool mouseCaptured() const override { return window_.mouseCaptured(); }
    bool focused() const override { return focused_; }
    std::uint32_t windowId() const override { return SDL_GetWindowID(window_.handle()); }
    DevOverlay& overlay() override { return overlay_; }
    const std::vector<std::string>& notices() const override { return urls_.said(); }

private:
    // One script line through the drive session; its answer on standard output. False when
    // the command was refused or failed.
    // With `error`, the answer is not printed and a failure's message goes there instead.
    bool RunLine(const std::string& line, std::string* error = nullptr) {
        auto answer = session_->Handle(line);
        // A line without an answer counts as success and prints nothing.
        if (!answer) return true;
        // The command may have booted a run. The parts hear of it here, before its first frame and
        // before the answer is printed.
        NoticeNewRun();
        bool ok = (*answer)["ok"].get<bool>();
        if (error) {
            if (!ok) *error = (*answer)["error"].get<std::string>();
            return ok;
        }
        out_ << AnswerLine(*answer) << '\n';
        out_.flush();
        return ok;
    }

    void NoticeNewRun() {
        // Called after each answered command and again at the top of each frame; the count makes
        // repeated calls for the same run do nothing.
        if (session_->runsStarted() == runsSeen_) return;
        runsSeen_ = session_->runsStarted();
        // Keys still held from the run before must not carry over into the new one.
        input_.ReleaseAll();
        urls_.RunStarted();
        if (session_->booted())
            for (auto& p : parts_) p->RunStarted(session_->runtime());
    }

    // One frame of a run: events, input, the runtime's frame, drawing, showing.
    void Frame(engine::Runtime& runtime) {
        auto frameStart = std::chrono::steady_clock::now();
        NoticeNewRun();
        PollEvents(&runtime);
        // Closing during the poll drops this frame: it is neither stepped nor counted.
        if (closed_) return;
        input_.SetCaptured(window_.mouseCaptured());
        // A replay's input lines set the touch kit as the recorded frames had it.
        if (!Replaying()) input_.BeforeFrame();
        for (auto& p : parts_) p->BeforeFrame(runtime);
        // Times the runtime's step alone; frameStart above covers the whole frame, including the
        // wait in Present.
        auto start = std::chrono::steady_clock::now();
        runtime.Step();
        simulationSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        input_.AfterFrame();
        // All four conditions must hold, so opening the overlay or losing focus gives the mouse
        // back by the end of the frame.
        window_.SetMouseCaptured(focused_ && !Replaying() && input_.WantsCapture() && !overlay_.shown());
        urls_.Poll(Now());
        Draw();
        for (auto& p : parts_) p->AfterFrame(runtime);
        window_.Present();
        // Recorded after Present so the frame time is complete. The overlay for this frame has
        // already been drawn, so these numbers can show in the next one at the earliest.
        if (view_)
            overlay_.Record({std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count(),
                             simulationSeconds_, view_->worldStats().drawCalls, view_->worldStats().instances,
                             view_->uiDrawCalls()});
        ++framesRun_;
        // Setting closed_ also stops the script loop, so the frame limit can end a script before
        // its last line.
        if (options_.frames > 0 && framesRun_ >= options_.frames) closed_ = true;
        // The game's own quit (a menu's exit button) closes the window.
        if (engine::Application::isQuitRequested() || runtime.quitRequested()) closed_ = true;
    }

    void IdleFrame() {
        // With no runtime passed, a change of focus still releases the input but pauses and
        // records nothing.
        PollEvents(nullptr);
        Draw();
        window_.Present();
        ++framesRun_;
        if (options_.frames > 0 && framesRun_ >= options_.frames) closed_ = true;
    }

    // True for a session opened with --replay, and also while the drive session itself reports
    // that it is replaying.
    bool Replaying() const { return options_.replay || (session_ && session_->replaying); }

    void PollEvents(engine::Runtime* runtime) {
        // Taken once, so one batch of events shares the same mapping.
        const UiToWindow map = uiMap();
        window_.PollEvents([&](const SDL_Event& e) {
            if (e.type == SDL_QUIT) closed_ = true;
            // Handled before the replay check, so the overlay can be opened during a replay too.
            // Key repeats are ignored, or holding F1 would make it flicker.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) overlay_.Toggle();
            if (Replaying()) {
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) closed_ = true;
                // Focus is still tracked, but without pausing: the recording carries its own
                // `pause` and `resume`, and a second one would change the outcome.
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                return;
            }
            if (e.type == SDL_WINDOWEVENT) {
                // The test of focused_ lets a repeated focus event pass without pausing twice.
                // Input is released and the mouse freed even when there is no runtime to pause.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
                    focused_ = false;
                    input_.ReleaseAll();
                    window_.SetMouseCaptured(false);
                    if (runtime && !runtime->quitRequested()) {
                        // Written as the command that does the same, where it happened.
                        session_->RecordOutside({{"cmd", "pause"}});
                        runtime->SetApplicationPaused(true);
                        input_.PauseMission();
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
                    focused_ = true;
                    if (runtime && !runtime->quitRequested()) {
                        session_->RecordOutside({{"cmd", "resume"}});
                        runtime->SetApplicationPaused(false);
                    }
                }
            }
            // The overlay's own windows take the mouse when it is over them.
            if (!window_.mouseCaptured() && ImGui::GetIO().WantCaptureMouse &&
                (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEMOTION))
                return;
            // The overlay holds back presses and motion only. Button releases and keys still
            // arrive here, so a button pressed in the game and let go over the overlay does not
            // stay held.
            input_.Handle(e, map);
        });
    }

    void Draw() {
        window_.BeginFrame();
        // Made on the first draw rather than in the constructor, because the window is not open
        // until Run opens it.
        if (!view_) view_ = std::make_unique<SceneView>();
        if (session_->booted()) {
            // The game goes to ImGui's background list and the notices to the foreground list,
            // which places the overlay's windows between them.
            view_->Draw(window_.width(), window_.height(), *ImGui::GetBackgroundDrawList(), input_.pressedWidget());
            DrawStoreNotice();
            urls_.Draw(*ImGui::GetForegroundDrawList(), window_.width(), Now());
            overlay_.Draw();
        } else {
            glViewport(0, 0, window_.width(), window_.height());
            glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        window_.RenderOverlay();
    }

    // Seconds since the session was made, on a steady clock that changes of the system time do not
    // disturb.
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(); }

    // "Progress not saved" while the store cannot keep what the game writes.
    void DrawStoreNotice() {
        // The counter starts at 0, so the first draw of a booted run asks at once. Between
        // questions the stored text is shown again, which keeps the notice steady.
        if (frameOfStatus_-- <= 0) {
            frameOfStatus_ = kStoreStatusEveryFrames;
            engine::PrefsStatus status = engine::PlayerPrefs::Status();
            storeNotice_ = status.AllSaved() ? std::string() : "Progress not saved: " + status.Text();
        }
        if (storeNotice_.empty()) return;
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        ImVec2 size = ImGui::CalcTextSize(storeNotice_.c_str());
        // Centred at the top: in a window 1280 wide, a text of 200 starts at 540 and its box runs
        // from 532 to 748.
        float x = (static_cast<float>(window_.width()) - size.x) / 2;
        list.AddRectFilled({x - 8, 4}, {x + size.x + 8, size.y + 12}, IM_COL32(150, 30, 30, 230), 4);
        list.AddText({x, 8}, IM_COL32(255, 255, 255, 255), storeNotice_.c_str());
    }

    // Held by reference, so the caller's options must outlive the session. It is declared first
    // because urls_ below reads it while being initialised.
    const PlayOptions& options_;
    std::ostream& out_;
    std::ostream& errors_;
    std::vector<std::unique_ptr<SessionPart>> parts_;
    Window window_;
    // Declared after window_, so it is destroyed first, while the window still exists.
    std::unique_ptr<SceneView> view_;
    DevOverlay overlay_;
    UrlOpener urls_{options_.openUrls};
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    DesktopInput input_;
    std::unique_ptr<DriveSession> session_;
    std::uint64_t runsSeen_ = 0;
    long framesRun_ = 0;
    bool closed_ = false;
    bool focused_ = true;
    double simulationSeconds_ = 0;
    int frameOfStatus_ = 0;
    std::string storeNotice_;
};

int RunPlay(const PlayOptions& options, const DriveOptions& drive, std::ostream& out, std::ostream& errors,
            std::vector<std::unique_ptr<SessionPart>> parts) {
    // The session lives on the stack, inside the lifetime of `options` and both streams, and its
    // window goes with it on return.
    PlaySession session(options, out, errors, std::move(parts));
    return session.Run(drive);
}

}  // namespace squad::desktop
