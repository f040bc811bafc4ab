// The cross-promotion icon: a small animated button that rotates through the promoted apps
// every 5 seconds of real time, placed per screen, with a hide button. Screens call
// ShowIcons(screen) and HideIcons(); a tap opens the store page of the app on show.
//
// The icon stays invisible until the first icon list has arrived; ShowIcons before that only
// prepares placement and scale. HideIcons shrinks the panel to nothing and the rotation goes
// on unseen. The hide button keeps the panel inactive (the rotation goes on) until
// ShowIconsAfterHiddenInterval, which runs kHiddenIntervalSeconds of real time later.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "crosspromo/cross_promotion_server_controller.h"
#include "platform/anim/anim.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"

enum class ScreeName { MainMenu = 0, Loading = 1, GamePlay = 2, ItemSelection = 3 };
enum class StatusOfCrossButtonShow { NO = 0, YES = 1 };
const char* ToString(ScreeName screen);

struct CrossPromoModel {
    ScreeName _screenName = ScreeName::MainMenu;
    StatusOfCrossButtonShow hideButtonShowstatus = StatusOfCrossButtonShow::NO;
    engine::Vector3 iconPosition{};
    engine::Vector2 iconSize{100, 100};
};

class CrossPromoClientController : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "CrossPromoClientController";
    static constexpr const char* kIconAnim = "IconAnim";
    static constexpr double kRotationSeconds = 5.0;
    static constexpr double kHiddenIntervalSeconds = 120.0;

    std::array<CrossPromoModel, 4> _crossPromoModel{};
    int currentIndex = 0;
    std::string currentURL, currentPackage;
    engine::Ref<engine::Button> _crossPromoBtn;
    engine::Ref<engine::Image> _Bagde;
    engine::Ref<engine::GameObject> _CrossPromoPannel;
    engine::Ref<engine::GameObject> _hideButton;
    bool HideFlag = false;

    static inline engine::ClassState<engine::Ref<CrossPromoClientController>> Instance{};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowIcons(ScreeName screen);
    void ShowIcons(int screen);  // a value outside ScreeName keeps the placement
    void HideIcons();
    void OnClick();
    void HideBtnClick();
    void ShowIconsAfterHiddenInterval();

    // What drive and tests read.
    const std::vector<AppDetails>& apps() const { return apps_; }
    int placement() const { return placement_; }  // the last screen placed, -1 before any
    bool visible() const;                          // active, scaled up and holding an icon

private:
    void onCrossPromoIconLoaded(const std::vector<AppDetails>& list);
    engine::Routine Rotation();
    engine::Routine BringBackLater();
    void Log(const std::string& text) const;

    std::vector<AppDetails> apps_;
    std::uint64_t listener_ = 0;
    engine::RoutineHandle rotation_;
    engine::RoutineHandle bringBack_;
    int placement_ = -1;
};

// `CrossPromoClientController.Instance.HideIcons()` / `.ShowIcons(screen)` when the client
// exists: the screens' one way in.
void CrossPromoHideIcons();
void CrossPromoShowIcons(ScreeName screen);
