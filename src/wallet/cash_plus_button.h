// A cash label: a text that shows the stored balance ("Cash"), registered in one class-wide
// list so that a change of balance can make every label count up to the new figure.
//
// Every label rewrites itself from the store each frame, so a change made anywhere shows
// within a frame. While a label's count-up runs, that per-frame rewrite leaves it alone: the
// count-up owns the figure until it ends on the balance it was started for.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class cashPlusButton : public engine::Behaviour {
public:
    enum class type_ { none };

    // Scene data, in declared order.
    engine::Ref<engine::Text> cashText;
    std::string message_to_show;
    engine::Ref<engine::GameObject> popup_confirmation;
    type_ buttonType = type_::none;

    static inline engine::ClassState<std::vector<engine::Ref<cashPlusButton>>> instances{};

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;

    static void refreshSt(bool val);
    static void addInList(cashPlusButton* obj);
    void refreshCash(bool val);
    static int getCash();
    engine::Routine incWithAnim(int prevCash, int newCash);
    void zCashBundles();
    // The label's video: 100 cash for a rewarded video at RewardedLocation2, confirmed on the
    // cash-bundle screen's panel with `message_to_show` ("100 cash!" when the scene sets none).
    void zWatchVideo();
    void WatchVideoCallback(const std::string& adState, const std::string& adTag);
    void giveReward();
    static constexpr int kVideoCash = 100;
    void panelOff();

    bool countingUp() const { return countUp_.running(); }

    // The label's figure: the number followed by one blank.
    static std::string Format(int cash) { return std::to_string(cash) + " "; }

private:
    static void refreshAll(bool val, bool perFrame);
    engine::RoutineHandle countUp_;
};
