// The frame-rate readout: "FPS :" and the last frame's rate, rewritten twice a second, or
// "Pause" while the game is frozen. Its waits run in game time, so a paused game keeps
// showing "Pause" until play resumes.
//
// `label` is the readout; each frame it is written into `text`, a text widget placed at
// `recc` over the game, which is what the front ends draw (headless runs read `label`).
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class fps3 : public engine::Behaviour {
public:
    // The rectangle in screen points from the top left corner, as the readout is laid out.
    struct Rect {
        float x = 5, y = 40, width = 100, height = 25;
    };

    std::string label;
    float count = 0;
    Rect recc;
    engine::Ref<engine::Text> text;  // where the readout is drawn (its style: the text's)
    int depth = 0;                   // the overlay's drawing depth

    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine Measure();
};
