// The hub of the main menu scene: it owns the menu's panels and opens and closes them from
// the menu's buttons, keeps the daily-reward lock and the preview cameras, pays the menu's
// video gift, sets the chosen graphics quality and finally shows the loading screen and
// loads the gameplay scene of the chosen environment. Every other front-end screen reaches
// it through the class-wide `instance`.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"

class MainMenuController : public engine::Behaviour {
public:
    static constexpr const char* kRewardedComplete = "incentivized_result_complete";
    static constexpr float kRewardBannerSeconds = 2.5f;
    static constexpr float kLoadingSeconds = 2.0f;
    static constexpr int kVideoGift = 100;
    static constexpr int kDailyRewardLevels = 3;  // the reward opens above this many levels
    static constexpr float kMenuMusicVolume = 0.5f;
    static constexpr int kEnvironmentCount = 6;
    static constexpr const char* kMusicOn = "Music ON";
    static constexpr const char* kMusicOff = "Music OFF";

    // Scene data, in declared order.
    std::vector<engine::Ref<engine::Camera>> otherCams;
    engine::Ref<engine::Image> lowQualityImage, mediumQualityImage, highQualityImage;
    engine::Ref<engine::GameObject> dailyRewardPanel;
    engine::Ref<engine::GameObject> graphicsQualityPanel;
    engine::Ref<engine::GameObject> ExitPanel, SettingsPanel, MainMenuPanel, PrivacyPanel, RateUsPanel, MoreGamesPanel,
        LevelSelectionPanel, ItemSelectionPanel, LoadingScreenObj;
    engine::Ref<engine::GameObject> LockDailyReward;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::GameObject> rankingPanel, talentPanel, gunSelectionPanel, teamSelectionPanel;
    engine::Ref<engine::Button> StartBtn, privacyBtn, rateUsBtn, exitBtn, exitYesBtn, exitNoBtn, settingCloseBtn,
        privacyYesBtn, privacyNoBtn, rateYesBtn, rateNoBtn, moreGameYesBtn, moreGameNoBtn, DailyRewardBtn, rankingBtn,
        talentBtn;
    // The first visit's privacy notice, drawn over the main panel (closed by the back key).
    engine::Ref<engine::GameObject> privacyNotice;
    // The grenade and medikit screen that the weapon shop's play leads to before the mission.
    engine::Ref<engine::GameObject> GernadeMedicPanel;
    engine::Ref<engine::Text> musicOnOffText;  // the music button's caption
    std::string privacyLink;
    std::string moreGamesLink;
    bool DelPrefs = false;
    bool testDailyreward = false;
    int currentEnvironment = 0;
    int levels = 0;

    static inline engine::ClassState<engine::Ref<MainMenuController>> instance{};
    static inline engine::ClassState<bool> CamsAreoff{false};
    static inline engine::ClassState<bool> isFromMainMenu{false};

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void OnButtonClickSound();
    void TopBarBtnsStatus(bool state);
    void OnStartBtnClick();
    void ShowLevelSelection(bool val);
    void ShowItemSelectionPanel(bool val);
    void GoToGunSelection();
    void GoToTeamSelection();
    void BackFromTeamSelection();
    void OnTalentsBtnClick();
    void OnRankingBtnClick();
    void OnSettingsBtnClick();
    void OnPrivacyBtnClick();
    void OnPrivacyYesClick(engine::GameObject* panel);
    void OnRateUsBtnClick();
    void OnRateYesClick(engine::GameObject* panel);
    void OnMoreGamesBtnClick();
    void OnMoreGamesYesClick(engine::GameObject* panel);
    void OnAllNoButtonClick(engine::GameObject* panel);
    void OnExitBtnClick();
    void OnExitYes();
    void OpenDailyRewardDialogue();
    void OnWatchVideoBtnClick();
    void AwardPanelFalse();
    void SetLowQuality();
    void SetMediumQuality();
    void SetHighQuality();
    void CheckForMusic();
    // The main panel's "Music" button: switches the music off or on and shows which.
    void OnMusicBtnClick();
    void HideIcon();
    void ShowLoadingScreen();
    void LoadScene();
    // The device's back key: closes the panel on top, or asks the exit question on the main panel.
    void OnBackKey();

    // The rewarded video's answer for the menu's gift; pays only for a video watched to the end.
    void WatchVideoCallback(const std::string& adState, const std::string& adTag);
    // The gameplay scene of environment e (0-based).
    static std::string GameplaySceneOf(int environment);
    // The environment to load for the stored choice of `environment`: a locked environment
    // gives way to the first one, and a locked level of it to its furthest open level (both
    // stored, as the mission reads the choice from the store).
    static int OpenChoiceOf(int environment);

private:
    void HideIcons();
    void RestoreIcons();
    void SetQuality(int choice);  // 0 low, 1 medium, 2 high
    void ShowMusicSwitch();
    int cashAtVideoClick_ = 0;
};
