// The stat bars of the menu's screens (weapon shop, team): each physics step a bar closes a
// share of the gap to its value and, once that close, takes the value itself.
#pragma once

#include <cmath>

#include "platform/ui/widgets.h"

namespace stat_bar {

inline constexpr float kEase = 0.05f;
inline constexpr float kSettled = 1e-4f;

// One step of `filler` toward `value`; answers the new fill.
inline float Step(engine::Image& filler, float value) {
    float fill = filler.fillAmount();
    fill = fill + kEase * (value - fill);
    // In single precision the 5% step stalls a few units short of the value, where a figure
    // read from the bar would stay one below it for ever (79 for 0.8).
    if (std::fabs(value - fill) < kSettled) fill = value;
    filler.setFillAmount(fill);
    return filler.fillAmount();
}

}  // namespace stat_bar
