// The main menu controller: panels, buttons, the daily-reward lock, the video gift, the
// quality choice and the hand-over to the gameplay scene.
//
// The ads manager, the analytics manager, the top bar and the cross-promotion client are
// optional services; where this menu would call one that is not part of the build, the
// call site says so.
#include "frontend/main_menu_controller.h"

#include "ads/tark_ads_manager.h"
#include "analytics/tark_analytics_manager.h"
#include "crosspromo/cross_promo_client_controller.h"
#include "frontend/generic_popup.h"
#include "frontend/item_selection_manager.h"
#include "frontend/mode_selection.h"
#include "frontend/settings_panel.h"
#include "frontend/top_bar_gameplay.h"
#include "mission/game_controller.h"
#include "mission/game_stat.h"
#include "platform/device/application.h"
#include "platform/device/cursor.h"
#include "platform/device/quality_settings.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/settings/settings.h"
#include "services/tark_sound_manager.h"
#include "state/cash_sum.h"
#include "state/game_configuration.h"
#include "wallet/cash_bundles_screen.h"

using namespace engine;

namespace {

// Runs the main menu. Awake wires the buttons and picks the first panel; the handlers switch
// panels, keep the promotion icons and top bar in step with them, and pass choices on through
// PlayerPrefs. Update settles the daily-reward lock, the menu cameras and the back key on each
// frame, so what a handler sets in those lasts only while Update agrees. The road to a mission is
// ShowLoadingScreen, then after a delay LoadScene, which outside the objective levels has
// OpenChoiceOf check the stored environment and level first.
constexpr Color kUnchosenTint{0.5f, 0.5f, 0.5f, 1.0f};

// Asks for activeInHierarchy, so a panel switched on beneath a hidden parent does not count as
// showing, and neither does a missing one.
bool Showing(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

void Bind(const Ref<Button>& button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

}  // namespace

void MainMenuController::Awake() {
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
    if (auto* ads = TarkAdsManager::Instance()) ads->hideBanner();
    // The time scale is global and outlives a scene, so a menu reached from a slowed or stopped
    // game must set it back.
    Time::setTimeScale(1.0f);
    instance = Ref<MainMenuController>(this);
    HideIcons();
    CrossPromoShowIcons(ScreeName::MainMenu);
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->ShowTopBar();
        bar->ShowExitBtn();
    }

    Bind(StartBtn, [this] { OnStartBtnClick(); });
    // The panel is looked up at the click, not while wiring, so a panel assigned later is still
    // the one that closes.
    Bind(privacyNoBtn, [this] { OnAllNoButtonClick(PrivacyPanel.get()); });
    Bind(rateNoBtn, [this] { OnAllNoButtonClick(RateUsPanel.get()); });
    Bind(moreGameNoBtn, [this] { OnAllNoButtonClick(MoreGamesPanel.get()); });
    Bind(settingCloseBtn, [this] { OnAllNoButtonClick(SettingsPanel.get()); });
    Bind(exitNoBtn, [this] { OnAllNoButtonClick(ExitPanel.get()); });
    Bind(exitBtn, [this] { OnExitBtnClick(); });
    Bind(privacyBtn, [this] { OnPrivacyBtnClick(); });
    Bind(rankingBtn, [this] { OnRankingBtnClick(); });
    Bind(talentBtn, [this] { OnTalentsBtnClick(); });
    Bind(rateUsBtn, [this] { OnRateUsBtnClick(); });
    Bind(privacyYesBtn, [this] { OnPrivacyYesClick(PrivacyPanel.get()); });
    Bind(rateYesBtn, [this] { OnRateYesClick(RateUsPanel.get()); });
    Bind(moreGameYesBtn, [this] { OnMoreGamesYesClick(MoreGamesPanel.get()); });

    if (TopBarGameplay* bar = TopBarGameplay::Instance()) bar->RefreshTotalCoinsTxt();
    // A value of 1 opens the menu straight at the level selection, without switching the main
    // panel on.
    if (GameStat::DummyVar.get() == 1) {
        Show(LevelSelectionPanel, true);
        Show(ItemSelectionPanel, false);
    } else {
        Show(ItemSelectionPanel, false);
        Show(MainMenuPanel, true);
    }
    if (TarkSoundManager* sound = TarkSoundManager::Instance()) {
        sound->PlayBGMusic("Music_MainMenu");
        // Set after the music has been started, on the same source that plays it.
        if (sound->_audioSourceMusic) sound->_audioSourceMusic->setVolume(kMenuMusicVolume);
    }
    ShowMusicSwitch();
}

void MainMenuController::OnEnable() {
    Time::setTimeScale(1.0f);
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::MainMenu);
    TopBarBtnsStatus(true);
    // Written only when the key is missing, so a value already stored survives each return to the
    // menu.
    if (!PlayerPrefs::HasKey(PrefKey::CutScenePlay)) PlayerPrefs::SetInt(PrefKey::CutScenePlay, 0);
}

void MainMenuController::Update() {
    currentEnvironment = 0;
    // With testDailyreward set, levels keeps the value given by hand, which lets the lock be tried
    // without playing.
    if (!testDailyreward) levels = GameConfiguration::UnlockedLevelCount(0);
    // The comparison is strict: a count equal to kDailyRewardLevels is still locked.
    if (levels > kDailyRewardLevels) {
        if (DailyRewardBtn) DailyRewardBtn->setInteractable(true);
        Show(LockDailyReward, false);
    } else {
        Show(LockDailyReward, true);
        if (DailyRewardBtn) DailyRewardBtn->setInteractable(false);
        if (dailyRewardPanel) {
            // Repeated on each frame while locked, so a reward panel opened by any road is closed
            // again at the next Update.
            dailyRewardPanel->SetActive(false);
            if (dailyRewardPanel->transform()->childCount() > 0)
                dailyRewardPanel->transform()->GetChild(0)->gameObject()->SetActive(false);
        }
    }

    if (Input::GetKeyDown(KeyCode::Escape)) OnBackKey();

    // Brings the cameras back once the exit question closes, so no closing handler has to. It
    // stands after the back key: OnExitBtnClick switches the cameras off and shows ExitPanel, and
    // this test then already sees the panel in the same frame.
    if (!Showing(ExitPanel) && !CamsAreoff.get())
        for (const Ref<Camera>& cam : otherCams)
            if (cam) cam->gameObject()->SetActive(true);

    // Empties the whole store on each frame for as long as the flag is set, not just once.
    if (DelPrefs) PlayerPrefs::DeleteAll();

    // Never on Android here: the touch kit's cursor lock is released every frame.
    touch::TouchInput::SetCursorLocked(false);
}

void MainMenuController::OnBackKey() {
    // The panels that open over the main panel leave it showing underneath: the back key
    // closes the one drawn on top (the later sibling), so the exit question never opens
    // hidden beneath it.
    const Ref<GameObject> over[] = {ExitPanel,   SettingsPanel,      graphicsQualityPanel, PrivacyPanel,
                                    RateUsPanel, MoreGamesPanel,     dailyRewardPanel,     rankingPanel,
                                    talentPanel, teamSelectionPanel, privacyNotice};
    GameObject* top = nullptr;
    for (const Ref<GameObject>& panel : over) {
        if (!Showing(panel)) continue;
        // A later panel wins only over one with the same parent, as sibling indexes say nothing
        // across parents. With settings at index 4 and the quality panel at 7, quality closes
        // first; between different parents the earlier one in the list holds.
        if (!top || (panel->transform()->parent() == top->transform()->parent() &&
                     panel->transform()->GetSiblingIndex() > top->transform()->GetSiblingIndex()))
            top = panel.get();
    }
    // The second test matters: with no panel showing, top is null and would equal an unassigned
    // teamSelectionPanel.
    if (top == teamSelectionPanel.get() && top) {
        BackFromTeamSelection();
    } else if (top == graphicsQualityPanel.get() && top) {
        // Closes without RestoreIcons, unlike the panels that go through OnAllNoButtonClick.
        OnButtonClickSound();
        top->SetActive(false);
    } else if (top) {
        // The level and weapon selections are left out here, since the exit question belongs to
        // the bare main panel; the shop reads the back key itself.
        OnAllNoButtonClick(top);
    } else if (Showing(MainMenuPanel) && !Showing(LevelSelectionPanel) && !Showing(ItemSelectionPanel)) {
        OnExitBtnClick();
    }
}

void MainMenuController::OnButtonClickSound() {
    if (TarkSoundManager* sound = TarkSoundManager::Instance()) sound->PlayBtnClickSound();
}

void MainMenuController::TopBarBtnsStatus(bool state) {
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->MoreGameBtnStatus(state);
        bar->SettingBtnStatus(state);
        bar->WatchVideoBtnStatus(state);
    }
}

void MainMenuController::HideIcons() {
    CrossPromoHideIcons();
}

// The counterpart of HideIcons, though it goes through the cash screen: without one, the icons
// stay hidden.
void MainMenuController::RestoreIcons() {
    if (auto* screen = CashBundlesScreen::Instance()) screen->ShowIcon();
}

void MainMenuController::HideIcon() { HideIcons(); }

// Leaves the main panel for the level selection. The screen flag, the top bar and the icons belong
// to the main panel, so they are taken down with it.
void MainMenuController::OnStartBtnClick() {
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::None);
    TopBarBtnsStatus(false);
    OnButtonClickSound();
    HideIcons();
    Show(MainMenuPanel, false);
    Show(LevelSelectionPanel, true);
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(TarkAnalyticsEvent::PlayBtn);
}

void MainMenuController::ShowLevelSelection(bool val) { Show(LevelSelectionPanel, val); }

void MainMenuController::ShowItemSelectionPanel(bool val) {
    // The shop sets its instance in its own Awake, so there may be none before its first opening;
    // its OnEnable then switches the camera on.
    if (ItemSelectionManager* shop = ItemSelectionManager::instance.get().get()) Show(shop->itemViewCamera, val);
    Show(ItemSelectionPanel, val);
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(TarkAnalyticsEvent::WeaponSelect);
}

void MainMenuController::GoToGunSelection() {
    // Records the road into the shop. On the way out it decides whether Back restores the top
    // bar's buttons and whether Select falls back to the story mission.
    isFromMainMenu = true;
    TopBarBtnsStatus(false);
    Show(gunSelectionPanel, true);
    OnButtonClickSound();
}

// Takes away the icons, the screen flag and one top bar button; BackFromTeamSelection puts back
// the same three, so a change here needs its match there.
void MainMenuController::GoToTeamSelection() {
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::None);
    HideIcons();
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) bar->MoreGameBtnStatus(false);
    Show(teamSelectionPanel, true);
    OnButtonClickSound();
}

void MainMenuController::BackFromTeamSelection() {
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::MainMenu);
    RestoreIcons();
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) bar->MoreGameBtnStatus(true);
    Show(teamSelectionPanel, false);
    OnButtonClickSound();
}

void MainMenuController::OnTalentsBtnClick() {
    GameConfiguration::SetScreenFlags(GameConfiguration::Screen::None);
    HideIcons();
    OnButtonClickSound();
    Show(talentPanel, true);
}

void MainMenuController::OnRankingBtnClick() {
    OnButtonClickSound();
    Show(rankingPanel, true);
}

// The member SettingsPanel hides the class of the same name, so the class is reached with a
// leading :: and the member through this.
void MainMenuController::OnSettingsBtnClick() {
    OnButtonClickSound();
    HideIcons();
    // The kept settings panel of the run (the field names its shown object).
    if (::SettingsPanel* settings = ::SettingsPanel::Instance())
        settings->Show();
    else
        Show(this->SettingsPanel, true);
    if (auto* ads = TarkAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::SettingsBtn);
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(TarkAnalyticsEvent::SettingsBtn);
}

void MainMenuController::OnPrivacyBtnClick() {
    OnButtonClickSound();
    HideIcons();
    Show(PrivacyPanel, true);
}

void MainMenuController::OnPrivacyYesClick(GameObject* panel) {
    OnButtonClickSound();
    // An address the system may not be handed is refused (and logged) by OpenURL; the
    // dialog closes all the same.
    Application::OpenURL(privacyLink);
    if (panel) panel->SetActive(false);
    RestoreIcons();
}

void MainMenuController::OnRateUsBtnClick() {
    OnButtonClickSound();
    HideIcons();
    Show(RateUsPanel, true);
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(TarkAnalyticsEvent::RateUsBtn);
}

void MainMenuController::OnRateYesClick(GameObject* panel) {
    OnButtonClickSound();
    // The two parts are joined with nothing between them, so storeUrl must end exactly where the
    // application's identifier begins.
    Application::OpenURL(Settings::Current().storeUrl + Application::identifier());
    if (panel) panel->SetActive(false);
    RestoreIcons();
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(TarkAnalyticsEvent::RateUsYes);
}

void MainMenuController::OnMoreGamesBtnClick() {
    OnButtonClickSound();
    Show(MoreGamesPanel, true);
    if (auto* analytics = TarkAnalyticsManager::Instance()) analytics->LogEvent(TarkAnalyticsEvent::MoreGamesBtn);
    HideIcons();
}

void MainMenuController::OnMoreGamesYesClick(GameObject* panel) {
    OnButtonClickSound();
    Application::OpenURL(moreGamesLink);
    if (panel) panel->SetActive(false);
    RestoreIcons();
}

// The common way to close a dialog, used by the No and close buttons and by the back key. A null
// panel still clicks and restores the icons.
void MainMenuController::OnAllNoButtonClick(GameObject* panel) {
    OnButtonClickSound();
    if (panel) panel->SetActive(false);
    RestoreIcons();
}

void MainMenuController::OnExitBtnClick() {
    OnButtonClickSound();
    // The cameras stay off only while ExitPanel is showing, because Update switches them on again
    // otherwise.
    for (const Ref<Camera>& cam : otherCams)
        if (cam) cam->gameObject()->SetActive(false);
    HideIcons();
    Show(ExitPanel, true);
}

void MainMenuController::OnExitYes() {
    Log::Info("Working");
    OnButtonClickSound();
    Application::Quit();
}

void MainMenuController::OpenDailyRewardDialogue() {
    HideIcons();
    if (dailyRewardPanel) {
        dailyRewardPanel->SetActive(true);
        // Update switches off both the panel and its first child while the reward is locked, so
        // both have to be switched on here.
        if (dailyRewardPanel->transform()->childCount() > 0)
            dailyRewardPanel->transform()->GetChild(0)->gameObject()->SetActive(true);
    }
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) bar->HideTopBar();
}

void MainMenuController::OnWatchVideoBtnClick() {
    OnButtonClickSound();
    // Taken before the video starts, since WatchVideoCallback works from this figure and not from
    // the cash at its end.
    cashAtVideoClick_ = GameConfiguration::getTotalCash();
    if (auto* ads = TarkAdsManager::Instance())
        ads->ShowRewardedVideo(PlaceholderName::MainMenuRewarded,
                               TarkAdsManager::Bind(this, &MainMenuController::WatchVideoCallback));
}

void MainMenuController::WatchVideoCallback(const std::string& adState, const std::string& adTag) {
    (void)adTag;
    if (adState != kRewardedComplete) return;
    Log::Info("test0 : Rewarded Video Successful");
    // The cash remembered at the click, not re-read: what arrived meanwhile is overwritten.
    GameConfiguration::setTotalCash(CashSum(cashAtVideoClick_, kVideoGift));
    Show(RewardPanel, true);
    Invoke(
        "AwardPanelFalse", [this] { AwardPanelFalse(); }, kRewardBannerSeconds);
    // Comes after the cash is stored, so the top bar shows the new total.
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) bar->RefreshTotalCoinsTxt();
}

void MainMenuController::AwardPanelFalse() { Show(RewardPanel, false); }

// Takes 0, 1 or 2 for low, medium or high. The chosen picture turns white and the other two grey,
// and the panel closes.
void MainMenuController::SetQuality(int choice) {
    const Ref<Image> images[3] = {lowQualityImage, mediumQualityImage, highQualityImage};
    for (int i = 0; i < 3; ++i)
        if (images[i]) images[i]->color = i == choice ? Color::white() : kUnchosenTint;
    // Stored one higher than the engine's level: medium is 1 for QualitySettings but 2 in the
    // store, so whoever reads the key must subtract 1.
    PlayerPrefs::SetInt(PrefKey::QualityLevel, choice + 1);
    QualitySettings::SetQualityLevel(choice);
    OnButtonClickSound();
    Show(graphicsQualityPanel, false);
}

void MainMenuController::SetLowQuality() { SetQuality(0); }
void MainMenuController::SetMediumQuality() { SetQuality(1); }
void MainMenuController::SetHighQuality() { SetQuality(2); }

// Works on the audio source of the main camera, not on the sound manager's music, and does nothing
// if either camera or source is missing.
void MainMenuController::CheckForMusic() {
    Camera* cam = Camera::main();
    AudioSource* player = cam ? cam->GetComponent<AudioSource>() : nullptr;
    if (!player) return;
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::MusicKey) != 0)
        player->Play();
    else
        player->Stop();
}

void MainMenuController::OnMusicBtnClick() {
    // The main panel's music switch: until the settings panel has its own, this one is it.
    if (TarkSoundManager* sound = TarkSoundManager::Instance()) {
        // The setting changes only when a sound manager exists. The click and the label follow in
        // any case, and the label shows the setting as it really stands.
        if (TarkSoundManager::isMusicON()) {
            TarkSoundManager::setMusicValue(0);
            sound->StopBgMusic();
        } else {
            TarkSoundManager::setMusicValue(1);
            sound->PlayBGMusic("Music_MainMenu");
            if (sound->_audioSourceMusic) sound->_audioSourceMusic->setVolume(kMenuMusicVolume);
        }
    }
    OnButtonClickSound();
    ShowMusicSwitch();
}

void MainMenuController::ShowMusicSwitch() {
    if (musicOnOffText) musicOnOffText->text = TarkSoundManager::isMusicON() ? kMusicOn : kMusicOff;
}

void MainMenuController::ShowLoadingScreen() {
    Log::Info("loading ");
    HideIcons();
    CrossPromoShowIcons(ScreeName::Loading);
    Show(LoadingScreenObj, true);
    // The delay leaves the loading screen up for kLoadingSeconds before the scene change begins.
    Invoke(
        "LoadScene", [this] { LoadScene(); }, kLoadingSeconds);
}

// Environments count from 0 in the store and from 1 in scene names, so 0 gives GamePlay_1.
std::string MainMenuController::GameplaySceneOf(int environment) {
    return "GamePlay_" + std::to_string(environment + 1);
}

void MainMenuController::LoadScene() {
    // The objective levels have a single scene, so neither the stored environment nor its locks
    // are looked at.
    if (ModeSelection::objectiveLevels) {
        SceneManager::LoadScene(kObjectiveSceneName);
        return;
    }
    int e = PlayerPrefs::GetInt(GameConfiguration::SelectedEnvironmentKey, 0);
    // The stored value is outside input: one that names no environment would leave the
    // loading screen up for good, so it falls back to the first environment.
    if (e < 0 || e >= kEnvironmentCount) {
        Log::Warning("MainMenuController: stored SelectedEnvironment " + std::to_string(e) +
                     " names no environment; loading " + GameplaySceneOf(0));
        e = 0;
    }
    // Comes after the range check, because OpenChoiceOf builds store keys from the number it is
    // given.
    e = OpenChoiceOf(e);
    SceneManager::LoadScene(GameplaySceneOf(e));
}

int MainMenuController::OpenChoiceOf(int environment) {
    // Every road to a mission passes here, and not every road passes the level selection's
    // locks (a locked environment tapped, then Back, Weapons and Play): what is loaded is
    // always open. The first environment is always open with its first level.
    if (GameConfiguration::UnlockedLevelCount(0) < 1)
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::CompleteLevelKey(0), 1);
    // An environment without an open level gives way to the first, which the step above has just
    // guaranteed one. The change is stored too, so the mission reads the same environment as the
    // scene loaded.
    if (GameConfiguration::UnlockedLevelCount(environment) < 1) {
        Log::Warning("MainMenuController: environment " + std::to_string(environment + 1) + " is locked; loading " +
                     GameplaySceneOf(0));
        environment = 0;
        GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedEnvironmentKey, environment);
    }
    // Read after the possible fallback, so it belongs to the environment really loaded and is at
    // least 1, which keeps furthest from going below 0.
    const int open = GameConfiguration::UnlockedLevelCount(environment);
    const std::string levelKey = GameConfiguration::LevelNumKey(environment);
    const int level = GameConfiguration::GetIntegerKeyValue(levelKey);
    // The level is 0-based and open is a count, so a level equal to open is already locked. With 3
    // open, a stored 5 is logged as level 6 and becomes 2, the third level.
    if (level < 0 || level >= open) {
        const int furthest = open - 1;
        Log::Warning("MainMenuController: level " + std::to_string(level + 1) + " of environment " +
                     std::to_string(environment + 1) + " is locked; playing level " + std::to_string(furthest + 1));
        // A negative level goes to the first level instead of the furthest.
        GameConfiguration::SetIntegerKeyValue(levelKey, level < 0 ? 0 : furthest);
    }
    return environment;
}
