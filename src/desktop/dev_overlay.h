// The developer overlay (F1): frame time and the simulation's share of it, draw calls, the
// scene tree with the selected object's components, and the log's newest lines.
#pragma once

#include <array>
#include <string>

namespace squad::desktop {

struct FrameFigures {
    double frameSeconds = 0;       // the whole frame, events to shown
    double simulationSeconds = 0;  // the runtime's frame alone
    int worldDrawCalls = 0;
    int worldInstances = 0;
    int uiDrawCalls = 0;
};

class DevOverlay {
public:
    void Toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    void Record(const FrameFigures& f);
    // Builds the overlay's ImGui windows for this frame (nothing when hidden).
    void Draw();

private:
    static constexpr int kFrames = 120;
    bool shown_ = false;
    std::array<FrameFigures, kFrames> recent_{};
    int next_ = 0, count_ = 0;
    std::string selected_;  // the path of the object picked in the tree
};

}  // namespace squad::desktop
