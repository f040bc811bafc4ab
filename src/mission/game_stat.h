// The gameplay scene's outcome controller: the won and lost mission, the level's fixed
// reward, level unlocking, the complete and fail panels with their stats, the rewarded
// extras (double reward, a weapon to try next mission), the four-step cycle of extra
// screens between completions, pause and resume, and leaving the scene.
//
// Depends on the engine core, the UI model, the audio listener, the first-person kit's
// player and weapon components, the game-state facade, the sound manager and the wave
// manager. One per gameplay scene, on the enemy counter's object, reached through
// `instance`: callers test with `if (auto* gs = GameStat::instance->get())`.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace engine::fps {
class FPSPlayer;
class WeaponBehavior;
}  // namespace engine::fps

class GameStat : public engine::Behaviour {
public:
    static inline engine::ClassState<engine::Ref<GameStat>> instance{};

    engine::Ref<engine::GameObject> headShotImage;
    engine::Ref<engine::GameObject> zoomImage;
    engine::Ref<engine::GameObject> miniMapCanvas, playerCanvas;
    engine::Ref<engine::Image> playerCrossHairImage;
    engine::Ref<engine::GameObject> gernadeMedicKitPanel;
    std::vector<engine::Ref<engine::GameObject>> fireBtns;
    engine::Ref<engine::GameObject> PausePanel, FailPanel, FailPanelInifiniteMode, CompletePanel, StatsPanel,
        weaponSelectionPanel, giftPanel;
    engine::Ref<engine::GameObject> talentsBar, talentsBarForPause;
    engine::Ref<engine::Text> health, moreCoins, moreBullets, rapidReload, rapidFire, morePower;
    engine::Ref<engine::GameObject> healthObject, moreCoinsObject, moreBulletsObject, rapidReloadObject,
        rapidFireObject, morePowerObject;
    int SelectedLevel = 0;
    engine::Ref<engine::Text> KillReward, CollectedText;
    std::vector<int> RewardOfLevels;
    engine::Ref<engine::Text> RewardText;
    static inline engine::ClassState<int> DummyVar{0};
    engine::Ref<engine::GameObject> RateUsPanel;
    engine::Ref<engine::GameObject> moreCoinsBtn;
    engine::Ref<engine::Text> moreCoinsText;
    // Position in the between-completions cycle (1..4, then 0); kept for the whole run.
    static inline engine::ClassState<int> levelCompleteCounter{0};
    std::vector<engine::Sprite> weaponSrpites;
    int randomNumberForWeapon = 0;
    engine::Ref<engine::Image> tryWeaponImage, watchVideoImage;
    engine::Ref<engine::GameObject> tryWeaponBtn;
    engine::Ref<engine::Button> doubleRewardedVideoBtn;
    engine::Ref<engine::Image> crossImage;
    engine::Ref<engine::fps::FPSPlayer> fPSPlayer;
    engine::Ref<engine::fps::WeaponBehavior> weaponBehavior;
    std::string FailDueTo;
    int coinsLvl = 0;
    int percentageCoins = 0;
    bool isPause = false;
    engine::Ref<engine::GameObject> LoadingPanel;

    // The state a rewarded video reports when the reward was earned.
    static constexpr const char* kRewardEarned = "incentivized_result_complete";

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    bool SingleTon();
    void CompleteFun();
    void CheckConditions();
    void LevelCompletePanelActive();
    void Complete1();
    void FailFun(const std::string& Failtype);
    void Fail1();
    engine::Routine EnableStatsPanelCR();
    void WatchVideoForDoubleReward();
    // The rewarded video's callback for the double reward; pays only for kRewardEarned.
    void DoubleRewardCallback(const std::string& adState, const std::string& adTag);
    void MoreCoins();
    void WatchVideoForTryWeapon();
    // The rewarded video's callback for the try-weapon offer; lends randomNumberForWeapon
    // only for kRewardEarned.
    void TryWeaponCallback(const std::string& adState, const std::string& adTag);
    void GaveTryWeapon(int index);
    void CheckTalents();
    void DisableTalentsBar();
    void CheckAutoShoot();
    void FireBtnDisable(bool state);
    void PauseFun();
    void ResumeFun();
    void SetTimeScaleToZero();
    void Next();
    void Restart();
    void Home();
    engine::Routine DisableHeadShot();
    void WeaponSelectionPanel();

    // The fixed reward of the level in play (the table read at the clamped level index;
    // 0 when the table is empty).
    int RewardOfSelectedLevel() const;

private:
    engine::Routine MoreCoinsCR();
    void HandBackTriedWeapon();
    void PayDueBonusBeforeLeaving();
    bool moreCoinsPaid_ = false;
    bool moreCoinsDue_ = false;  // the complete panel owes the more-coins bonus
    int wonLevel_ = -1;          // the level index this scene won, before it moved on
};
