// One stat of a shop entry as the scene describes it. The shop draws its bars from its own
// arrays, so these records only carry data; their set-up operations do nothing.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

struct ItemStats {
    std::string statName;
    float statValue = 0.0f;
    engine::Ref<engine::Text> statHeadingTxt;
    engine::Ref<engine::Image> statFillerImage;

    void Init() {}
    void SetHeadingTxt() {}
    void SetImageFill() {}
};
