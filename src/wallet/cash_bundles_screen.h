// The cash screen: one free 1000 ever, 1000 for one rewarded video, 3000 for every third.
// One screen per run; it survives scene loads. The top bar's cash button opens it
// (ShowCashBundleScreen); the three-video count lives in memory only.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class CashBundlesScreen : public engine::Behaviour {
public:
    static constexpr int kFreeClaim = 1000;
    static constexpr int kOneVideo = 1000;
    static constexpr int kThreeVideos = 3000;

    engine::Ref<engine::GameObject> _UIRoot;
    engine::Ref<engine::Button> _ClaimFreeBtn;
    engine::Ref<engine::Button> _3VideosBtn;
    int videosCount = 0;

    static inline engine::ClassState<engine::Ref<CashBundlesScreen>> _instance{};
    static CashBundlesScreen* Instance();

    // What the top bar lends the screen: its transform (the screen sits just before it in
    // their parent's order, so the bar is drawn over it) and its coin-figure refresh.
    static inline engine::ClassState<engine::Ref<engine::Transform>> topBarTransform{};
    static inline engine::ClassState<std::function<void()>> refreshTopBarCoins{};

    void Awake() override;
    void Start() override;

    void ShowCashBundleScreen();
    void HideCashBundleScreen();
    void ShowIcon();
    void CheckScene();
    void ClaimFreeBtnClick();
    void WatchVideoCoinsBtnClick();
    void ThreeVideosBtnClick();

    void WatchVideoCoinsCallback(const std::string& adState, const std::string& adTag);
    void ThreeVideosCallback(const std::string& adState, const std::string& adTag);
};
