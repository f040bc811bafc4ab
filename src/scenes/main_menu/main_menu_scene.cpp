// Building the main menu scene.
#include "scenes/main_menu/main_menu_scene.h"

#include <iterator>

#include "frontend/daily_rewards_hook.h"
#include "frontend/gernade_medic_selection.h"
#include "frontend/item_selection_manager.h"
#include "frontend/level_manager.h"
#include "frontend/main_menu_controller.h"
#include "frontend/mode_selection.h"
#include "frontend/new_level_selection.h"
#include "frontend/new_privacy_policy.h"
#include "frontend/ranking_manager.h"
#include "frontend/settings_panel.h"
#include "frontend/talents_manager.h"
#include "frontend/team_selection.h"
#include "frontend/top_bar_gameplay.h"
#include "platform/audio/audio.h"
#include "platform/device/quality_settings.h"
#include "platform/render/camera.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"
#include "scenes/content/main_menu_content.h"
#include "scenes/main_menu/menu_panels.h"
#include "scenes/main_menu/progression_panels.h"
#include "scenes/objective/objective_level_list.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/scene_widgets.h"
#include "wallet/cash_bundles_screen.h"
#include "wallet/cash_plus_button.h"

using namespace engine;

namespace {

const SceneWidgets widgets{{.widget = {160, 30}, .text = {360, 40}, .labelInset = {10, 4}}};

using MenuRef = Ref<MainMenuController>;
using MenuAction = void (MainMenuController::*)();

// "MenuController" first: in one frame its back-key check must see the panels as they were
// before their own back-key handlers close them. Then "Main Camera" with the menu's music
// and the two preview cameras.
MainMenuController* BuildController() {
    auto* menu = GameObject::Create("MenuController")->AddComponent<MainMenuController>();
    menu->privacyLink = Settings::Current().privacyUrl;
    menu->moreGamesLink = Settings::Current().developerPageUrl;

    GameObject* mainCamera = GameObject::Create("Main Camera");
    mainCamera->setTag(Camera::kMainCameraTag);
    mainCamera->AddComponent<Camera>();
    auto* cameraMusic = mainCamera->AddComponent<AudioSource>();
    cameraMusic->playOnAwake = false;
    cameraMusic->loop = true;
    cameraMusic->clip = AudioClips::Get("Music_MainMenu");
    for (int i = 1; i <= 2; ++i) {
        GameObject* cam = GameObject::Create("PreviewCamera_" + std::to_string(i));
        cam->transform()->setLocalPosition({i == 1 ? -3.0f : 3.0f, 1.5f, -6.0f});
        menu->otherCams.push_back(cam->AddComponent<Camera>());
    }
    return menu;
}

// "MainMenuPanel": the buttons the controller holds, those it only answers, the daily
// reward's button with its lock, and the cash label.
void BuildMainPanel(MainMenuController* menu, Transform* canvas) {
    GameObject* mainPanel = widgets.AddPanel("MainMenuPanel", canvas, true);
    menu->MainMenuPanel = mainPanel;
    Transform* mp = mainPanel->transform();
    struct Held {
        const char* name;
        Vector2 at;
        const char* label;
        Ref<Button> MainMenuController::*field;
    };
    for (const Held& b : {Held{"StartBtn", {0, 60}, "Play", &MainMenuController::StartBtn},
                          Held{"privacyBtn", {-300, -200}, "Privacy", &MainMenuController::privacyBtn},
                          Held{"rateUsBtn", {-120, -200}, "Rate Us", &MainMenuController::rateUsBtn},
                          Held{"exitBtn", {300, 200}, "Exit", &MainMenuController::exitBtn},
                          Held{"rankingBtn", {60, -200}, "Ranking", &MainMenuController::rankingBtn},
                          Held{"talentBtn", {240, -200}, "Talents", &MainMenuController::talentBtn}})
        menu->*b.field = widgets.AddButton(b.name, mp, b.at, b.label);
    struct Answered {
        const char* name;
        Vector2 at;
        const char* label;
        MenuAction action;
    };
    for (const Answered& b :
         {Answered{"settingsBtn", {300, 160}, "Settings", &MainMenuController::OnSettingsBtnClick},
          Answered{"moreGamesBtn", {300, 120}, "More Games", &MainMenuController::OnMoreGamesBtnClick},
          Answered{"WatchVideoBtn", {-300, 160}, "Free Cash", &MainMenuController::OnWatchVideoBtnClick},
          Answered{"TeamBtn", {0, 10}, "Team", &MainMenuController::GoToTeamSelection},
          Answered{"GunShopBtn", {0, -40}, "Weapons", &MainMenuController::GoToGunSelection},
          Answered{"MusicCheckBtn", {300, 80}, "Music", &MainMenuController::OnMusicBtnClick}})
        OnTap(widgets.AddButton(b.name, mp, b.at, b.label), menu, b.action);
    menu->musicOnOffText = mp->Find("MusicCheckBtn")->GetChild(0)->gameObject()->GetComponent<Text>();
    menu->DailyRewardBtn = widgets.AddButton("DailyRewardBtn", mp, {-300, 120}, "Daily Reward");
    OnTap(menu->DailyRewardBtn.get(), menu, &MainMenuController::OpenDailyRewardDialogue);
    // At the button's right end, clear of its caption.
    GameObject* lock = widgets.Widget("LockDailyReward", menu->DailyRewardBtn->transform(), {64, 0}, {26, 26});
    lock->AddComponent<Image>();
    menu->LockDailyReward = lock;
    cashPlusButton* cashLabel = BuildCashLabel(mp, "CashText");
    // Above Play, clear of the centre column's buttons.
    cashLabel->GetComponent<UiRect>()->anchoredPosition = {0, 120};
    // The label's offers, and the cash screen's door until the top bar carries it.
    OnTap(widgets.AddButton("zWatchVideoBtn", mp, {-300, 80}, "+100 Video"), cashLabel, &cashPlusButton::zWatchVideo);
    OnTap(widgets.AddButton("zCashBundlesBtn", mp, {-300, 40}, "Cash Bundles"), cashLabel,
          &cashPlusButton::zCashBundles);
}

// The level selection (before the shop: see the panel builders' note), the shop it opens and
// the mode choice over the level selection, so every start asks story or infinite.
void BuildLevelsAndShop(MainMenuController* menu, Transform* canvas, const MainMenuContent& content) {
    const MenuRef m(menu);
    NewLevelSelection* levels = BuildLevelSelectionPanel(canvas, nullptr);
    ItemSelectionManager* shop = BuildItemSelectionPanel(canvas, content.notEnoughCash);
    GameObject* levelPanel = levels->gameObject();
    GameObject* shopPanel = shop->gameObject();
    levels->GunSelection = shopPanel;
    menu->LevelSelectionPanel = levelPanel;
    menu->ItemSelectionPanel = shopPanel;
    menu->gunSelectionPanel = shopPanel;
    // Closed until the player starts (or a mission's Next brings the menu back on it); the
    // controller hides the shop itself when it wakes.
    levelPanel->SetActive(false);

    // The objective levels' list sits over the level selection, under the mode panel.
    LevelManager* objectiveList = BuildObjectiveLevelList(levelPanel->transform());
    GameObject* modePanel = widgets.AddPanel("ModePanel", levelPanel->transform(), false, {500, 300});
    auto* mode = modePanel->AddComponent<ModeSelection>();
    mode->objectiveLevelsPanel = objectiveList->gameObject();
    const Ref<ModeSelection> mr(mode);
    widgets.AddText("ModeTitle", modePanel->transform(), {0, 110}, "Select Mode");
    OnTap(widgets.AddButton("StoryModeBtn", modePanel->transform(), {0, 40}, "Story Mode"), mode,
          &ModeSelection::ShowLevelSelection);
    OnTap(widgets.AddButton("InfiniteModeBtn", modePanel->transform(), {0, -10}, "Infinite Mode"), mode,
          &ModeSelection::ShowGunSelection);
    OnTap(widgets.AddButton("ObjectiveModeBtn", modePanel->transform(), {0, -50}, "Objective Levels"), mode,
          &ModeSelection::ShowObjectiveLevels);
    widgets.AddButton("ModeBackBtn", modePanel->transform(), {0, -100}, "Back")->onClick.AddListener([mr, m] {
        if (mr) mr->GoToMenu();
        if (m) m->ShowLevelSelection(false);
    });
    menu->StartBtn->onClick.AddListener([mode = Ref<GameObject>(modePanel)] {
        if (mode) mode->SetActive(true);
    });
}

// The menu's settings are the run's kept settings panel (its close button hides it, so the
// menu binds none); the preview cameras go off while it shows. "graphicsQualityPanel", whose
// three buttons choose engine levels 0, 1 and 2 and carry the quality table's names, stays for
// the back key and the menu's quality actions; the settings panel has its own quality buttons.
void BuildSettings(MainMenuController* menu, Transform* canvas) {
    SettingsPanel* settings = BuildSettingsPanel();
    menu->SettingsPanel = settings->_UIRoot;
    settings->otherCams = menu->otherCams;
    GameObject* quality = widgets.AddPanel("graphicsQualityPanel", canvas, false, {500, 240});
    menu->graphicsQualityPanel = quality;
    struct Level {
        const char* name;
        float x;
        Ref<Image> MainMenuController::*image;
        MenuAction choose;
    };
    const Level levels[] = {
        {"LowQualityBtn", -150, &MainMenuController::lowQualityImage, &MainMenuController::SetLowQuality},
        {"MediumQualityBtn", 0, &MainMenuController::mediumQualityImage, &MainMenuController::SetMediumQuality},
        {"HighQualityBtn", 150, &MainMenuController::highQualityImage, &MainMenuController::SetHighQuality},
    };
    const auto& qualityNames = QualitySettings::names();
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        Button* b = widgets.AddButton(levels[i].name, quality->transform(), {levels[i].x, 0}, qualityNames.at(i));
        menu->*levels[i].image = b->GetComponent<Image>();
        OnTap(b, menu, levels[i].choose);
    }
}

// The four yes/no questions, each a panel with its message and the buttons the controller
// holds; the exit question's yes quits.
void BuildQuestions(MainMenuController* menu, Transform* canvas, const MainMenuContent& content) {
    struct Question {
        const char* panel;
        const std::string* message;
        const char* yes;
        const char* no;
        Ref<GameObject> MainMenuController::*panelField;
        Ref<Button> MainMenuController::*yesField;
        Ref<Button> MainMenuController::*noField;
    };
    using C = MainMenuController;
    const Question questions[] = {
        {"PrivacyPanel", &content.privacyQuestion, "privacyYesBtn", "privacyNoBtn", &C::PrivacyPanel, &C::privacyYesBtn,
         &C::privacyNoBtn},
        {"RateUsPanel", &content.rateUsQuestion, "rateYesBtn", "rateNoBtn", &C::RateUsPanel, &C::rateYesBtn,
         &C::rateNoBtn},
        {"MoreGamesPanel", &content.moreGamesQuestion, "moreGameYesBtn", "moreGameNoBtn", &C::MoreGamesPanel,
         &C::moreGameYesBtn, &C::moreGameNoBtn},
        {"ExitPanel", &content.exitQuestion, "exitYesBtn", "exitNoBtn", &C::ExitPanel, &C::exitYesBtn, &C::exitNoBtn},
    };
    for (const Question& q : questions) {
        GameObject* panel = widgets.AddPanel(q.panel, canvas, false, {420, 220});
        widgets.AddText("Message", panel->transform(), {0, 50}, *q.message, {380, 80});
        menu->*q.panelField = panel;
        menu->*q.yesField = widgets.AddButton(q.yes, panel->transform(), {-90, -60}, "Yes");
        menu->*q.noField = widgets.AddButton(q.no, panel->transform(), {90, -60}, "No");
    }
    OnTap(menu->exitYesBtn.get(), menu, &MainMenuController::OnExitYes);
}

// The team and talents screens, which the main panel's Team and Talents buttons open.
void BuildProgressionScreens(MainMenuController* menu, Transform* canvas) {
    GameObject* team = BuildTeamSelectionPanel(canvas)->gameObject();
    menu->teamSelectionPanel = team;
    OnTap(team->transform()->Find("TeamBackBtn")->gameObject()->GetComponent<Button>(), menu,
          &MainMenuController::BackFromTeamSelection);
    menu->talentPanel = BuildTalentsPanel(canvas)->gameObject();
}

void BuildDailyRewards(MainMenuController* menu, Transform* canvas, const MainMenuContent& content) {
    GameObject* panel = widgets.AddPanel("dailyRewardPanel", canvas, true);
    menu->dailyRewardPanel = panel;
    // The kit's dialog must stay the panel's first child: the menu opens and locks it by place.
    GameObject* dialog = widgets.AddPanel("DailyRewardDialog", panel->transform(), true, {640, 400});
    widgets.AddText("DailyTitle", dialog->transform(), {0, 170}, content.dailyRewardTitle);
    auto* kit = dialog->AddComponent<dailyrewards::DailyRewards>();
    kit->prizes = content.dailyPrizes;
    for (std::size_t i = 0; i < content.dailyPrizes.size(); ++i) {
        float x = -270.0f + 90.0f * static_cast<float>(i);
        GameObject* day = widgets.Widget("Day_" + std::to_string(i + 1), dialog->transform(), {x, 40}, {84, 100});
        day->AddComponent<Image>();
        kit->dayTexts.push_back(day->AddComponent<Text>());
        GameObject* mark = widgets.Widget("Claimed", day->transform(), {0, -30}, {40, 40});
        mark->AddComponent<Image>();
        kit->claimedMarks.push_back(mark);
    }
    kit->statusText = widgets.AddText("DailyStatusText", dialog->transform(), {0, -80}, "");
    kit->claimButton = widgets.AddButton("ClaimBtn", dialog->transform(), {-90, -150}, "Claim");
    kit->closeButton = widgets.AddButton("DailyCloseBtn", dialog->transform(), {90, -150}, "Close");
    kit->closeTarget = panel;
    // The bar went away for the calendar; it comes back with the menu.
    kit->closeButton->onClick.AddListener([] {
        if (auto* bar = TopBarGameplay::Instance()) bar->ShowTopBar();
    });
    kit->onClaim = &DailyRewardsHook::OnClaim;
    // Closed until the player opens it (and locked below four levels).
    panel->SetActive(false);
}

// The reward banner, the first-run privacy notice and the loading screen.
void BuildNotices(MainMenuController* menu, Transform* canvas, const MainMenuContent& content) {
    GameObject* reward = widgets.AddPanel("RewardPanel", canvas, false, {400, 80});
    widgets.AddText("RewardText", reward->transform(), {0, 0}, content.rewardBanner);
    menu->RewardPanel = reward;

    GameObject* notice = widgets.AddPanel("PrivacyNotice", canvas, true, {600, 300});
    auto* privacy = notice->AddComponent<NewPrivacyPolicy>();
    menu->privacyNotice = notice;
    widgets.AddText("PrivacyNoticeText", notice->transform(), {0, 60}, content.privacyNotice, {560, 120});
    OnTap(widgets.AddButton("PrivacyPolicyBtn", notice->transform(), {-100, -100}, "Privacy Policy"), privacy,
          &NewPrivacyPolicy::OpenPrivacyLink);
    widgets.AddButton("PrivacyNoticeOkBtn", notice->transform(), {100, -100}, "OK")
        ->onClick.AddListener([n = Ref<GameObject>(notice)] {
            if (n) n->SetActive(false);
        });

    GameObject* loadingScreen = widgets.AddPanel("LoadingScreenObj", canvas, true);
    BuildLoading(loadingScreen, content);
    widgets.AddText("LoadingText", loadingScreen->transform(), {0, -160}, content.loadingText);
    menu->LoadingScreenObj = loadingScreen;
    loadingScreen->SetActive(false);
}

// The ranking and the grenade and medikit screen (between the weapon shop and the mission).
void BuildSidePanels(MainMenuController* menu, Transform* canvas) {
    const PanelsContent content = LoadPanelsContent();
    RankingManager* ranking = BuildRankingPanel(canvas, content);
    GameObject* rankingPanel = ranking->gameObject();
    menu->rankingPanel = rankingPanel;
    widgets.AddButton("RankingCloseBtn", rankingPanel->transform(), {-300, 200}, "Back")
        ->onClick.AddListener([p = Ref<GameObject>(rankingPanel), m = MenuRef(menu)] {
            if (m) m->OnAllNoButtonClick(p.get());
        });
    menu->GernadeMedicPanel = BuildGernadeMedicPanel(canvas, content, true)->gameObject();
}

}  // namespace

void BuildMainMenuScene() {
    const MainMenuContent content = LoadMainMenuContent();
    // The bar first: the menu controller shows it when it wakes.
    BuildTopBar();
    MainMenuController* menu = BuildController();
    Transform* canvas = SceneWidgets::AddCanvas("Canvas")->transform();
    BuildMainPanel(menu, canvas);
    BuildLevelsAndShop(menu, canvas, content);
    BuildSettings(menu, canvas);
    BuildQuestions(menu, canvas, content);
    BuildProgressionScreens(menu, canvas);
    BuildSidePanels(menu, canvas);
    BuildDailyRewards(menu, canvas, content);
    BuildNotices(menu, canvas, content);
}
