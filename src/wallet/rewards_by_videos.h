// The cash-bundle screen's offers (on the cashBundlesManager's canvas): a free claim once
// ever, a video bundle that pays after every third completed video, a large bundle that pays
// after its first video and then every sixth, and a coins video; the confirmation panel.
// Counters live in the preference store ("ppVids" + offer index), so they survive restarts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class rewardsByVideos : public engine::Behaviour {
public:
    static constexpr const char* kFirstTimeKey = "first_time_198452";
    static constexpr const char* kClaimerKey = "claimer1";

    std::array<int, 3> arrayIntVids{};
    std::vector<engine::Ref<engine::GameObject>> buttons;
    std::string ppVids = "ppVids";
    std::vector<engine::Ref<engine::Text>> texts_;

    void Start() override;

    void functionVideo(int i);
    void watchVideoTime(int i);
    void resumeFromVideo(int i);
    void oneTimeOnly();
    void Refresh();
    std::string CounterKey(int i) const { return ppVids + std::to_string(i); }
};

class IN_APP_GameCont : public engine::Behaviour {
public:
    static constexpr int kCoinsVideo = 100;

    engine::Ref<engine::GameObject> panelConfirmation;
    engine::Ref<engine::GameObject> blackOut;
    engine::Ref<engine::Text> confirmCash;

    void watchVideo();
    void WatchVideoCallback(const std::string& adState, const std::string& adTag);
    void giveReward_ofVideo();
    void giveReward_VIDEOS(int v);
    void popup_dg(const std::string& msg);
    void closeConfirmation();
};
