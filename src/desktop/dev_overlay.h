// The developer overlay (F1): frame time and the simulation's share of it, draw calls, the
// scene tree with the selected object's components, and the log's newest lines.
//
// Each frame the overlay first writes what it shows into a plain model, then paints that
// model with ImGui; the window's `overlay` command reads the model back, so a script sees
// exactly the text of the last frame drawn.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace squad::desktop {

struct FrameFigures {
    double frameSeconds = 0;       // the whole frame, events to shown
    double simulationSeconds = 0;  // the runtime's frame alone
    int worldDrawCalls = 0;
    int worldInstances = 0;
    int uiDrawCalls = 0;
};

// What the overlay showed in the last frame it was drawn; empty while hidden.
struct OverlayModel {
    std::vector<std::string> figures;   // frame time, simulation share, draw calls
    int treeNodes = 0;                  // objects listed in the scene tree
    std::vector<std::string> treeRoots; // the tree's top level, in scene order
    std::string selected;               // the picked object's path ("" none)
    std::vector<std::string> details;   // its position and state, then one line per component
    std::vector<std::string> log;       // the log's newest lines, oldest first
};

class DevOverlay {
public:
    void Toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    void Record(const FrameFigures& f);
    // Picks an object of the tree by its path, as a click on its row does.
    void Select(std::string path) { selected_ = std::move(path); }
    // Builds the overlay's ImGui windows for this frame (nothing when hidden).
    void Draw();
    const OverlayModel& drawn() const { return drawn_; }

private:
    void BuildModel();

    static constexpr int kFrames = 120;
    bool shown_ = false;
    std::array<FrameFigures, kFrames> recent_{};
    int next_ = 0, count_ = 0;
    std::string selected_;  // the path of the object picked in the tree
    OverlayModel drawn_;
};

}  // namespace squad::desktop
