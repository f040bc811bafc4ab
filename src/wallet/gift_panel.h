// The gift panel of the first completion of a run: a grenade or a medikit, drawn each time
// the panel opens, granted for a rewarded video; closing it (paid or not) leads on to the
// level-complete panel.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class GiftPanel : public engine::Behaviour {
public:
    engine::Sprite mediKitSprite, grenadeSprite;
    engine::Ref<engine::Image> giftImage;
    int randomNumberForGift = 0;  // 0 = medikit, 1 = grenade

    void OnEnable() override;

    void WatchVideoForGift();
    // The rewarded video's callback; grants only for the earned-reward state.
    void GiftVideoCallback(const std::string& adState, const std::string& adTag);
    void GiveGiftReward(int id);  // id is not used
    // The close button: no gift, straight on to the level-complete panel.
    void CloseGiftPanel();
};
