// The reward count-up of a reward panel: each time the panel shows, every figure on it
// counts up from zero to the amount it was showing, the last one with a typewriter tick.
//
// The start waits on game time (the panel puts the time scale back to 1 first); the ticks
// run on real time, so a count-up that has begun finishes even if the game freezes again.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class CoinAnimate : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Text>> texts;
    bool last = false;

    void OnEnable() override;

    engine::Routine ForAllBox(engine::Ref<engine::Text> text, int cash, bool lst);
    engine::Routine Reward_Animation(int amount, engine::Ref<engine::Text> text, int amountAddInTemp, bool last,
                                     float time, float delayTime);

    // The step for an amount: coarser for larger rewards so each takes about as long.
    static int RewardStep(int cash);
};
