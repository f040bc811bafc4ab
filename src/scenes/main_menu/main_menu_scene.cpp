// Building the main menu scene.
#include "scenes/main_menu/main_menu_scene.h"

#include <tuple>

#include "frontend/daily_rewards_hook.h"
#include "frontend/item_selection_manager.h"
#include "frontend/loading.h"
#include "frontend/main_menu_controller.h"
#include "frontend/mode_selection.h"
#include "frontend/new_level_selection.h"
#include "frontend/new_privacy_policy.h"
#include "platform/audio/audio.h"
#include "platform/device/quality_settings.h"
#include "platform/render/camera.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"
#include "scenes/content/main_menu_content.h"
#include "scenes/main_menu/menu_panels.h"
#include "scenes/scene_widgets.h"

using namespace engine;

namespace {

// ---- widgets ----

const SceneWidgets widgets{{.widget = {160, 30}, .text = {360, 40}, .labelInset = {10, 4}}};

// A question panel with a message and its yes/no buttons.
GameObject* AddQuestion(const std::string& name, Transform* parent, const std::string& message,
                        const std::string& yesName, const std::string& noName, Button** yes, Button** no) {
    GameObject* panel = widgets.AddPanel(name, parent, false, {420, 220});
    widgets.AddText("Message", panel->transform(), {0, 50}, message, {380, 80});
    if (yes) *yes = widgets.AddButton(yesName, panel->transform(), {-90, -60}, "Yes");
    if (no) *no = widgets.AddButton(noName, panel->transform(), {90, -60}, "No");
    return panel;
}

using MenuRef = Ref<MainMenuController>;

void AddLoading(Loading* loading, GameObject* screen, const MainMenuContent& content) {
    loading->loadingImageComponent =
        widgets.Widget("LoadingBackground", screen->transform(), {0, 0}, {800, 480})->AddComponent<Image>();
    loading->TextforTips = widgets.AddText("TipsText", screen->transform(), {0, -200}, "", {700, 40});
    widgets.AddText("LoadingText", screen->transform(), {0, -160}, content.loadingText);
    for (const std::string& bg : content.loadingBackgrounds) loading->loadingBackGrounds.emplace_back(bg);
    loading->AllTips = content.tips;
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
    kit->onClaim = &DailyRewardsHook::OnClaim;
    // Closed until the player opens it (and locked below four levels).
    panel->SetActive(false);
}

}  // namespace

void BuildMainMenuScene() {
    const MainMenuContent content = LoadMainMenuContent();

    // The controller first: in one frame its back-key check must see the panels as they were
    // before their own back-key handlers close them.
    GameObject* controllerObject = GameObject::Create("MenuController");
    auto* menu = controllerObject->AddComponent<MainMenuController>();
    const MenuRef m(menu);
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

    GameObject* canvasObject = SceneWidgets::AddCanvas("Canvas");
    Transform* canvas = canvasObject->transform();

    // Main panel.
    GameObject* mainPanel = widgets.AddPanel("MainMenuPanel", canvas, true);
    menu->MainMenuPanel = mainPanel;
    Transform* mp = mainPanel->transform();
    menu->StartBtn = widgets.AddButton("StartBtn", mp, {0, 60}, "Play");
    menu->privacyBtn = widgets.AddButton("privacyBtn", mp, {-300, -200}, "Privacy");
    menu->rateUsBtn = widgets.AddButton("rateUsBtn", mp, {-120, -200}, "Rate Us");
    menu->exitBtn = widgets.AddButton("exitBtn", mp, {300, 200}, "Exit");
    menu->rankingBtn = widgets.AddButton("rankingBtn", mp, {60, -200}, "Ranking");
    menu->talentBtn = widgets.AddButton("talentBtn", mp, {240, -200}, "Talents");
    OnTap(widgets.AddButton("settingsBtn", mp, {300, 160}, "Settings"), menu, &MainMenuController::OnSettingsBtnClick);
    OnTap(widgets.AddButton("moreGamesBtn", mp, {300, 120}, "More Games"), menu, &MainMenuController::OnMoreGamesBtnClick);
    OnTap(widgets.AddButton("WatchVideoBtn", mp, {-300, 160}, "Free Cash"), menu, &MainMenuController::OnWatchVideoBtnClick);
    OnTap(widgets.AddButton("TeamBtn", mp, {0, 10}, "Team"), menu, &MainMenuController::GoToTeamSelection);
    OnTap(widgets.AddButton("GunShopBtn", mp, {0, -40}, "Weapons"), menu, &MainMenuController::GoToGunSelection);
    OnTap(widgets.AddButton("MusicCheckBtn", mp, {300, 80}, "Music"), menu, &MainMenuController::CheckForMusic);
    menu->DailyRewardBtn = widgets.AddButton("DailyRewardBtn", mp, {-300, 120}, "Daily Reward");
    OnTap(menu->DailyRewardBtn.get(), menu, &MainMenuController::OpenDailyRewardDialogue);
    GameObject* lock = widgets.Widget("LockDailyReward", menu->DailyRewardBtn->transform(), {0, 0}, {40, 40});
    lock->AddComponent<Image>();
    menu->LockDailyReward = lock;
    BuildCashLabel(mp, "CashText");

    // Level selection (before the shop: see the builders' note), then the shop it opens.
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

    // The mode choice sits over the level selection, so every start asks story or infinite.
    GameObject* modePanel = widgets.AddPanel("ModePanel", levelPanel->transform(), false, {500, 300});
    auto* mode = modePanel->AddComponent<ModeSelection>();
    const Ref<ModeSelection> mr(mode);
    widgets.AddText("ModeTitle", modePanel->transform(), {0, 110}, "Select Mode");
    widgets.AddButton("StoryModeBtn", modePanel->transform(), {0, 40}, "Story Mode")->onClick.AddListener([mr] {
        if (mr) mr->ShowLevelSelection();
    });
    widgets.AddButton("InfiniteModeBtn", modePanel->transform(), {0, -10}, "Infinite Mode")->onClick.AddListener([mr] {
        if (mr) mr->ShowGunSelection();
    });
    widgets.AddButton("ModeBackBtn", modePanel->transform(), {0, -90}, "Back")->onClick.AddListener([mr, m] {
        if (mr) mr->GoToMenu();
        if (m) m->ShowLevelSelection(false);
    });
    menu->StartBtn->onClick.AddListener([mode = Ref<GameObject>(modePanel)] {
        if (mode) mode->SetActive(true);
    });

    // Settings and graphics quality.
    GameObject* settings = widgets.AddPanel("SettingsPanel", canvas, false, {500, 360});
    menu->SettingsPanel = settings;
    menu->settingCloseBtn = widgets.AddButton("settingCloseBtn", settings->transform(), {200, 150}, "Close");
    GameObject* quality = widgets.AddPanel("graphicsQualityPanel", canvas, false, {500, 240});
    menu->graphicsQualityPanel = quality;
    widgets.AddButton("GraphicsBtn", settings->transform(), {0, 40}, "Graphics")
        ->onClick.AddListener([q = Ref<GameObject>(quality), m] {
            if (m) m->OnButtonClickSound();
            if (q) q->SetActive(true);
        });
    // The three buttons choose engine levels 0, 1 and 2 and carry the quality table's names.
    const auto& qualityNames = QualitySettings::names();
    Button* low = widgets.AddButton("LowQualityBtn", quality->transform(), {-150, 0}, qualityNames.at(0));
    Button* medium = widgets.AddButton("MediumQualityBtn", quality->transform(), {0, 0}, qualityNames.at(1));
    Button* high = widgets.AddButton("HighQualityBtn", quality->transform(), {150, 0}, qualityNames.at(2));
    menu->lowQualityImage = low->GetComponent<Image>();
    menu->mediumQualityImage = medium->GetComponent<Image>();
    menu->highQualityImage = high->GetComponent<Image>();
    OnTap(low, menu, &MainMenuController::SetLowQuality);
    OnTap(medium, menu, &MainMenuController::SetMediumQuality);
    OnTap(high, menu, &MainMenuController::SetHighQuality);

    // Questions.
    Button *yes = nullptr, *no = nullptr;
    menu->PrivacyPanel = AddQuestion("PrivacyPanel", canvas, content.privacyQuestion, "privacyYesBtn", "privacyNoBtn", &yes, &no);
    menu->privacyYesBtn = yes;
    menu->privacyNoBtn = no;
    menu->RateUsPanel = AddQuestion("RateUsPanel", canvas, content.rateUsQuestion, "rateYesBtn", "rateNoBtn", &yes, &no);
    menu->rateYesBtn = yes;
    menu->rateNoBtn = no;
    menu->MoreGamesPanel =
        AddQuestion("MoreGamesPanel", canvas, content.moreGamesQuestion, "moreGameYesBtn", "moreGameNoBtn", &yes, &no);
    menu->moreGameYesBtn = yes;
    menu->moreGameNoBtn = no;
    menu->ExitPanel = AddQuestion("ExitPanel", canvas, content.exitQuestion, "exitYesBtn", "exitNoBtn", &yes, &no);
    menu->exitYesBtn = yes;
    menu->exitNoBtn = no;
    OnTap(yes, menu, &MainMenuController::OnExitYes);

    // Screens whose own logic comes later: the menu opens and closes them by name.
    GameObject* team = widgets.AddPanel("teamSelectionPanel", canvas, false);
    menu->teamSelectionPanel = team;
    OnTap(widgets.AddButton("TeamBackBtn", team->transform(), {-300, 200}, "Back"), menu,
          &MainMenuController::BackFromTeamSelection);
    for (auto [name, close, field] : {std::tuple{"talentPanel", "TalentCloseBtn", &MainMenuController::talentPanel},
                                      std::tuple{"rankingPanel", "RankingCloseBtn", &MainMenuController::rankingPanel}}) {
        GameObject* panel = widgets.AddPanel(name, canvas, false);
        menu->*field = panel;
        widgets.AddButton(close, panel->transform(), {-300, 200}, "Back")
            ->onClick.AddListener([p = Ref<GameObject>(panel), m] {
                if (m) m->OnAllNoButtonClick(p.get());
            });
    }

    BuildDailyRewards(menu, canvas, content);

    GameObject* reward = widgets.AddPanel("RewardPanel", canvas, false, {400, 80});
    widgets.AddText("RewardText", reward->transform(), {0, 0}, content.rewardBanner);
    menu->RewardPanel = reward;

    GameObject* notice = widgets.AddPanel("PrivacyNotice", canvas, true, {600, 300});
    auto* privacy = notice->AddComponent<NewPrivacyPolicy>();
    widgets.AddText("PrivacyNoticeText", notice->transform(), {0, 60}, content.privacyNotice, {560, 120});
    widgets.AddButton("PrivacyPolicyBtn", notice->transform(), {-100, -100}, "Privacy Policy")
        ->onClick.AddListener([p = Ref<NewPrivacyPolicy>(privacy)] {
            if (p) p->OpenPrivacyLink();
        });
    widgets.AddButton("PrivacyNoticeOkBtn", notice->transform(), {100, -100}, "OK")
        ->onClick.AddListener([n = Ref<GameObject>(notice)] {
            if (n) n->SetActive(false);
        });

    GameObject* loadingScreen = widgets.AddPanel("LoadingScreenObj", canvas, true);
    AddLoading(loadingScreen->AddComponent<Loading>(), loadingScreen, content);
    menu->LoadingScreenObj = loadingScreen;
    loadingScreen->SetActive(false);
}
