// A loading screen's background picture and tip, chosen at random each time the screen
// first runs in a scene.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class Loading : public engine::Behaviour {
public:
    static inline const std::vector<std::string> kDefaultTips = {
        "Tips for Sniper: Press the aim button to aim and press fire button to shoot",
        "Tips: Bonus Contains many free weapons, Don't forget to claim!",
        "Tips: Options contains many usefull settings, please take a look!",
    };

    // Scene data, in declared order.
    std::vector<engine::Sprite> loadingBackGrounds;
    engine::Ref<engine::Image> loadingImageComponent;
    engine::Ref<engine::Text> TextforTips;
    std::vector<std::string> AllTips = kDefaultTips;

    void Start() override;
};
