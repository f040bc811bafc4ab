// Reward count-ups: one pair of routines per figure.
#include "wallet/coin_animate.h"

#include <optional>
#include <string>

#include "services/tark_sound_manager.h"
#include "wallet/figure_text.h"

using namespace engine;

int CoinAnimate::RewardStep(int cash) {
    if (cash < 1000) return cash / 30;
    if (cash <= 2999) return cash / 50;
    if (cash >= 3001 && cash <= 4999) return cash / 100;
    return cash / 100 + 300;  // exactly 3000, and 5000 or more
}

void CoinAnimate::OnEnable() {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Time::setTimeScale(1.0f);
        Ref<Text> box = texts[i];
        if (!box) continue;
        // A box that does not hold a whole number has no amount to count to: leave it be.
        std::optional<int> cash = ParseFigure(box->text);
        if (!cash) {
            Log::Warning("CoinAnimate: box " + std::to_string(i) + " holds no whole number: \"" + box->text + "\"");
            continue;
        }
        last = i + 1 == texts.size();
        StartCoroutine(ForAllBox(box, *cash, last));
    }
}

Routine CoinAnimate::ForAllBox(Ref<Text> text, int cash, bool lst) {
    co_await WaitForSeconds(1.5);
    int step = RewardStep(cash);
    // Amounts under 30 would step by 0 and never reach the amount; count them by ones.
    if (cash > 0 && step < 1) step = 1;
    StartCoroutine(Reward_Animation(cash, text, step, lst, 0.01f, 0.8f));
}

Routine CoinAnimate::Reward_Animation(int amount, Ref<Text> text, int amountAddInTemp, bool last, float time,
                                      float delayTime) {
    if (!text) co_return;
    text->text = "";
    co_await WaitForSecondsRealtime(delayTime);
    if (amountAddInTemp <= 0) {
        // Nothing to count up to (a zero or negative amount): show it as it is.
        if (text) text->text = std::to_string(amount);
        co_return;
    }
    int running = 0;
    while (text) {
        if (running > amount) {
            text->text = std::to_string(amount);
            co_return;
        }
        running += amountAddInTemp;
        text->text = std::to_string(running);
        if (last && TarkSoundManager::Instance() && TarkSoundManager::isSoundON())
            TarkSoundManager::Instance()->PlaySound("typewriter-key");
        co_await WaitForSecondsRealtime(time);
    }
}
