// Building the side panels and the shared chrome. See panels_builders.h.
#include "scenes/panels/panels_builders.h"

#include <iterator>

#include "frontend/fps3.h"
#include "frontend/game_play_panel.h"
#include "frontend/gernade_medic_selection.h"
#include "frontend/ranking_manager.h"
#include "frontend/sample_item.h"
#include "frontend/settings_panel.h"
#include "frontend/tab_group.h"
#include "frontend/top_bar_gameplay.h"
#include "mission/game_stat.h"
#include "platform/device/quality_settings.h"
#include "platform/kits/fps/player.h"
#include "platform/settings/settings.h"
#include "scenes/scene_widgets.h"

using namespace engine;

namespace {

// Assembles the side panels and overlays in code: a builder creates a root object, attaches the
// game component that runs it, then adds children, storing them in that component's fields and
// routing button taps to its methods. The component is attached before the buttons because the tap
// handlers need it as their target. Panels start hidden and are shown later by game code. Objects
// come from the shared `widgets`, whose style gives an unsized button 160 x 30 and its label 150 x
// 26. The in-mission shop reuses the menu's shop builder and only adds the way in from the pause
// panel.
const SceneWidgets widgets{{.widget = {160, 30}, .text = {360, 40}, .labelInset = {10, 4}}};

// Above the cash screen (20), under the shared popup (100); the settings under the bar.
constexpr int kSettingsOrder = 25;
constexpr int kTopBarOrder = 30;

// T is deduced from both the target and the action, so the two must name the same class or the
// call does not compile. The tap goes through OnTap, which holds the target by Ref, so a press
// after the target is gone does nothing.
template <class T>
void Wire(Button* button, T* target, void (T::*action)()) {
    OnTap(button, target, action);
}

// Sets no range, value or listener. The caller stores the slider in its component first and
// attaches the listener after, so the field is already set when a change is reported.
Slider* AddSlider(const std::string& name, Transform* parent, Vector2 at) {
    GameObject* g = widgets.Widget(name, parent, at, {300, 24});
    g->AddComponent<Image>();
    return g->AddComponent<Slider>();
}

// A switch: a button whose picture is the switch's state and whose caption reads "ON"/"OFF".
struct Switch {
    Button* button;
    Image* image;
    Text* caption;
};
// The image handed back is the button's own face, so changing its sprite changes the look of the
// whole switch. The caption is a child of the button and moves and hides with it: centred 120 to
// the right and 60 wide, it spans 90 to 150, clear of the button's edge at 80. "ON" is just the
// starting text.
Switch AddSwitch(const std::string& name, const std::string& captionName, Transform* parent, Vector2 at,
                 const std::string& title) {
    Button* b = widgets.AddButton(name, parent, at, title);
    Text* caption = widgets.AddText(captionName, b->transform(), {120, 0}, "ON", {60, 30});
    return {b, b->GetComponent<Image>(), caption};
}

}  // namespace

// Both items are laid out on the same spots: the models at (-200, 40), the specs at (160, 80) and
// the counts at (-200, -80). They overlap unless one item's set is hidden, while the description
// and price texts are single objects shared by both.
GernadeMedicSelection* BuildGernadeMedicPanel(Transform* parent, const PanelsContent& content, bool withNext) {
    WakeScope scope;
    GameObject* panel = widgets.AddPanel("GernadeMedicPanel", parent, false);
    Transform* t = panel->transform();
    auto* shop = panel->AddComponent<GernadeMedicSelection>();
    shop->gernadePrice = content.grenadePrice;
    shop->medicKitPrice = content.medicKitPrice;
    shop->gernadeDescriptionString = content.grenadeDescription;
    shop->medicDescriptionString = content.medicKitDescription;

    widgets.AddText("GernadeMedicTitle", t, {0, 180}, "Grenades & Medikits");
    shop->gernadeModel = widgets.AddImage("gernadeModel", t, {-200, 40}, "grenade", {160, 160})->gameObject();
    shop->medicKitModel = widgets.AddImage("medicKitModel", t, {-200, 40}, "medikit", {160, 160})->gameObject();
    shop->gernadeSpecs = widgets.Widget("gernadeSpecs", t, {160, 80}, {360, 80});
    shop->medicKitSpecs = widgets.Widget("medicKitSpecs", t, {160, 80}, {360, 80});
    shop->descriptionText = widgets.AddText("descriptionText", t, {160, 20}, "", {360, 80});
    shop->itemPriceText = widgets.AddText("itemPriceText", t, {160, -40}, "", {160, 30});
    // The box is not stored in the shop, only the text inside it, so the box itself can be reached
    // only by name or as the text's parent.
    GameObject* grenadeCount = widgets.Widget("GernadeCount", t, {-200, -80}, {160, 30});
    shop->totalGernadeText = widgets.AddText("totalGernadeText", grenadeCount->transform(), {0, 0}, "0", {160, 30});
    GameObject* medicCount = widgets.Widget("MedicKitCount", t, {-200, -80}, {160, 30});
    shop->totalMedicKitsText = widgets.AddText("totalMedicKitsText", medicCount->transform(), {0, 0}, "0", {160, 30});

    // The arrows and the buy button stay clear of the shared popup's box (400 x 200 at the
    // centre), which confirms a purchase for 3 seconds: the next purchase needs no wait.
    Button* right = widgets.AddButton("rightArrow", t, {360, 40}, ">", {50, 50});
    shop->rightArrow = right->gameObject();
    Wire(right, shop, &GernadeMedicSelection::RightArrow);
    Button* left = widgets.AddButton("leftArrow", t, {-360, 40}, "<", {50, 50});
    shop->leftArrow = left->gameObject();
    Wire(left, shop, &GernadeMedicSelection::LeftArrow);
    // At y -140 and 30 high, the button covers -155 to -125, below the popup's lower edge at -100.
    // Moving it up by more than 25 would put it under the popup.
    Wire(widgets.AddButton("GernadeBuyBtn", t, {160, -140}, "Buy"), shop, &GernadeMedicSelection::BuyItem);
    Wire(widgets.AddButton("GernadeBackBtn", t, {-300, -190}, "Back"), shop, &GernadeMedicSelection::Back);
    // Without `withNext` the object is not created at all, rather than hidden, so a lookup by name
    // finds nothing in the mission's panel.
    if (withNext) Wire(widgets.AddButton("GernadeNextBtn", t, {300, -190}, "Next"), shop, &GernadeMedicSelection::Next);
    return shop;
}

// `stat.PausePanel` has to be set before this call, as the opening button is added under it.
// Without a pause panel the shop is still built and stored in `stat`, but gets no button to open
// it.
void BuildInMissionGernadePanel(Transform* canvas, GameStat& stat, const PanelsContent& content) {
    GernadeMedicSelection* shop = BuildGernadeMedicPanel(canvas, content, false);
    stat.gernadeMedicKitPanel = shop->gameObject();
    if (!stat.PausePanel) return;
    // From the pause panel: the game stays frozen while the player shops; the panel's Back
    // lets it run again.
    widgets.AddButton("GrenadeMedicBtn", stat.PausePanel->transform(), {0, -120}, "Grenades & Medikits", {200, 30})
        ->onClick.AddListener([s = Ref<GameStat>(&stat)] {
            // The listener lives with the button and may outlast the GameStat, hence the Ref and
            // this check. Both panels are looked up at the time of the tap, so a panel replaced
            // after building is still the one switched.
            if (!s) return;
            s->isPause = false;
            if (s->PausePanel) s->PausePanel->SetActive(false);
            if (s->gernadeMedicKitPanel) s->gernadeMedicKitPanel->SetActive(true);
        });
}

// The check for a live panel comes before anything is created, so a repeated call leaves no second
// canvas behind and hands back the same panel, with its current state.
SettingsPanel* BuildSettingsPanel() {
    if (SettingsPanel* live = SettingsPanel::Instance()) return live;
    WakeScope scope;
    GameObject* canvas = SceneWidgets::AddCanvas("SettingsPanel", nullptr, kSettingsOrder);
    auto* settings = canvas->AddComponent<SettingsPanel>();
    // Only this child is hidden. SettingsPanel sits on the canvas above it, so its object stays
    // active while the window is closed.
    GameObject* ui = widgets.AddPanel("_UIRoot", canvas->transform(), false, {520, 380});
    ui->AddComponent<SettingsPanelRoot>()->panel = Ref<SettingsPanel>(settings);
    Transform* t = ui->transform();
    settings->_UIRoot = ui;
    settings->onSprite = Sprite("switch_on");
    settings->offSprite = Sprite("switch_off");
    widgets.AddText("SettingsTitle", t, {0, 150}, "Settings");

    const Switch sound = AddSwitch("Sound", "soundsOnOffText", t, {-60, 90}, "Sound");
    settings->Sound = sound.button;
    settings->soundImage = sound.image;
    settings->soundsOnOffText = sound.caption;
    Wire(sound.button, settings, &SettingsPanel::OnSoundBtnClick);
    const Switch music = AddSwitch("Music", "musicOnOffText", t, {-60, 40}, "Music");
    settings->Music = music.button;
    settings->musicImage = music.image;
    settings->musicOnOffText = music.caption;
    Wire(music.button, settings, &SettingsPanel::OnMusicBtnClick);

    widgets.AddText("SensitivityText", t, {0, -5}, "Sensitivity", {200, 30});
    Slider* slider = AddSlider("smoothMouse", t, {0, -35});
    settings->smoothMouse = slider;
    // The new value is dropped here: ChangeSensitivity takes no argument.
    slider->onValueChanged.AddListener([s = Ref<SettingsPanel>(settings)](float) {
        if (s) s->ChangeSensitivity();
    });

    // One row ties a button's name and place to the field that receives its picture and the method
    // its tap calls, through pointers to members of SettingsPanel.
    struct Quality {
        const char* name;
        float x;
        Ref<Image> SettingsPanel::*image;
        void (SettingsPanel::*choose)();
    };
    // The row order must follow QualitySettings::names(), because the captions are taken from
    // there by index. A new level needs a row here and a name at the same position there.
    const Quality qualities[] = {
        {"lowQualityImage", -150, &SettingsPanel::lowQualityImage, &SettingsPanel::SetLowQuality},
        {"mediumQualityImage", 0, &SettingsPanel::mediumQualityImage, &SettingsPanel::SetMediumQuality},
        {"highQualityImage", 150, &SettingsPanel::highQualityImage, &SettingsPanel::SetHighQuality},
    };
    const auto& names = QualitySettings::names();
    for (std::size_t i = 0; i < std::size(qualities); ++i) {
        Button* b = widgets.AddButton(qualities[i].name, t, {qualities[i].x, -95}, names.at(i), {130, 30});
        // The member pointer is read from the row first and then applied to `settings`, so row 0
        // fills settings->lowQualityImage with the face of its button.
        settings->*qualities[i].image = b->GetComponent<Image>();
        Wire(b, settings, qualities[i].choose);
    }
    Wire(widgets.AddButton("settingCloseBtn", t, {0, -150}, "Close"), settings, &SettingsPanel::Hide);
    return settings;
}

// Unlike BuildSettingsPanel, this does not look for a live bar first and builds a full set of
// objects on each call. The pointer returned may therefore belong to a bar that removes itself on
// waking.
TopBarGameplay* BuildTopBar() {
    WakeScope scope;
    GameObject* canvas = SceneWidgets::AddCanvas("TopBarGameplay", nullptr, kTopBarOrder);
    auto* bar = canvas->AddComponent<TopBarGameplay>();
    bar->_MoreGamesLink = Settings::Current().developerPageUrl;
    // No backdrop: only the bar's own buttons catch taps, so the screens under the strip stay
    // pressable beside them.
    GameObject* ui = widgets.Widget("_UIRoot", canvas->transform(), {0, 226}, {800, 28});
    // The strip is centred at y 226 and 28 high, so it covers 212 to 240, flush with the top edge
    // of the 480-high canvas.
    Transform* t = ui->transform();
    bar->_UIRoot = ui;
    bar->_TextCoinsTOtal = widgets.AddText("_TextCoinsTOtal", t, {-260, 0}, "0", {120, 24});
    struct Btn {
        const char* name;
        float x;
        const char* label;
        Ref<GameObject> TopBarGameplay::*field;
        void (TopBarGameplay::*action)();
    };
    // The centres are 60 apart and the buttons 56 wide, which leaves gaps of 4: the first ends at
    // -27 and the second starts at -23. A wider button needs a wider step.
    const Btn buttons[] = {
        {"_SettingBtn", -55, "Settings", &TopBarGameplay::_SettingBtn, &TopBarGameplay::OpenSettingPanel},
        {"_MoreGamesBtn", 5, "More", &TopBarGameplay::_MoreGamesBtn, &TopBarGameplay::OpenMoreGames},
        {"_WatchvideoBtn", 65, "Video", &TopBarGameplay::_WatchvideoBtn, &TopBarGameplay::RewardedVideoCoins},
        {"CashPlusBtn", 125, "+Cash", nullptr, &TopBarGameplay::CashPlusBtnClick},
        {"_ExitBtn", 185, "Exit", &TopBarGameplay::_ExitBtn, &TopBarGameplay::ExitBtnClick},
    };
    for (const Btn& b : buttons) {
        Button* button = widgets.AddButton(b.name, t, {b.x, 0}, b.label, {56, 24});
        // A null member pointer marks a button the bar keeps no field for, as with CashPlusBtn. It
        // is still wired below.
        if (b.field) bar->*b.field = button->gameObject();
        Wire(button, bar, b.action);
    }
    // The question hangs from the canvas, not from the strip, so hiding `_UIRoot` does not hide
    // it.
    GameObject* exitPanel = widgets.AddPanel("_ExitPanel", canvas->transform(), false, {420, 220});
    bar->_ExitPanel = exitPanel;
    widgets.AddText("TopBarExitText", exitPanel->transform(), {0, 50}, "Do you want to exit?", {380, 60});
    Wire(widgets.AddButton("TopBarExitYesBtn", exitPanel->transform(), {-90, -60}, "Yes"), bar,
         &TopBarGameplay::OnExitYes);
    Wire(widgets.AddButton("TopBarExitNoBtn", exitPanel->transform(), {90, -60}, "No"), bar, &TopBarGameplay::OnExitNO);
    return bar;
}

RankingManager* BuildRankingPanel(Transform* parent, const PanelsContent& content) {
    WakeScope scope;
    GameObject* panel = widgets.AddPanel("rankingPanel", parent, false);
    Transform* t = panel->transform();
    auto* ranking = panel->AddComponent<RankingManager>();
    auto* group = panel->AddComponent<TabGroup>();
    group->rankingManager = Ref<RankingManager>(ranking);
    // Both lists grow together, so one index means the same player in each. Keep the two pushes
    // paired.
    for (const RankingPlayerContent& p : content.rankingPlayers) {
        ranking->itemList.push_back({p.name, Sprite(p.icon), Sprite(p.rank), 0});
        ranking->playerNamesList.push_back(p.name);
    }

    GameObject* strip = widgets.Widget("RankingTabs", t, {0, 150}, {600, 40});
    // The columns are the tab button's name, the caption (used again as the page's title) and the
    // page's name.
    const char* tabs[][3] = {{"TalentsTab", "Talents", "TalentsPage"},
                             {"KillsTab", "Kills", "KillsPage"},
                             {"HeadshotsTab", "Head Shots", "HeadshotsPage"}};
    for (std::size_t i = 0; i < std::size(tabs); ++i) {
        Button* b = widgets.AddButton(tabs[i][0], strip->transform(), {-180.0f + 180.0f * static_cast<float>(i), 0},
                                      tabs[i][1]);
        // The selection mark is the tab's first child, ahead of its caption.
        GameObject* mark =
            widgets.AddImage("Selected", b->transform(), {0, -18}, "tab_selected", {140, 4})->gameObject();
        // AddButton has already added the "Label" child, so the mark is created second and has to
        // be moved to the front.
        mark->transform()->SetSiblingIndex(0);
        mark->SetActive(i == 0);
        auto* tab = b->gameObject()->AddComponent<TabButton>();
        tab->tabGroup = Ref<TabGroup>(group);
        OnTap(b, tab, &TabButton::OnClick);
        GameObject* page = widgets.Widget(tabs[i][2], t, {0, 120}, {600, 20});
        widgets.AddText("PageTitle", page->transform(), {0, 0}, tabs[i][1], {300, 20});
        page->SetActive(i == 0);
        // Pages are added in the order the tabs are created under the strip, so entry i is the
        // page of tab i. Tab 0 starts selected and page 0 shown by the same `i == 0` test.
        group->objectsToSwap.emplace_back(page);
    }

    GameObject* list = widgets.Widget("RankingContent", t, {0, -40}, {600, 280});
    ranking->contentPanel = Ref<Transform>(list->transform());
    // The template holds a function that builds a fresh row at each call. The row is made with no
    // parent, so whoever asks for it has to place it under the container.
    ranking->ItemObject =
        Template{"RankingRow", [] {
                     GameObject* row = widgets.Widget("RankingRow", nullptr, {0, 0}, {560, 30});
                     auto* sample = row->AddComponent<SampleItem>();
                     sample->iconImage = widgets.AddImage("iconImage", row->transform(), {-250, 0}, "", {26, 26});
                     sample->iconRank = widgets.AddImage("iconRank", row->transform(), {-215, 0}, "", {26, 26});
                     sample->nameLabel = widgets.AddText("nameLabel", row->transform(), {-60, 0}, "", {240, 26});
                     sample->pointsLabel = widgets.AddText("pointsLabel", row->transform(), {200, 0}, "", {120, 26});
                     return row;
                 }};
    return ranking;
}

// The title object takes the panel's name, but the other children have the same names in every
// panel built here, so look them up under the right panel when several exist.
GamePlayPanel* BuildGamePlayPanel(Transform* parent, const std::string& name, const std::string& title,
                                  GamePlayPanelButtons buttons, fps::LookController* look) {
    WakeScope scope;
    GameObject* panel = widgets.AddPanel(name, parent, false);
    Transform* t = panel->transform();
    widgets.AddText(name + "Title", t, {0, 190}, title);
    auto* p = panel->AddComponent<GamePlayPanel>();
    p->ONSprite = Sprite("switch_on");
    p->OFFSprite = Sprite("switch_off");
    // `look` may be null, in which case the Ref is empty.
    p->TouchPadFar = Ref<fps::LookController>(look);
    p->RewardsTxt = widgets.AddText("RewardsTxt", t, {0, 150}, "", {300, 30});
    p->enemykillsTxt = widgets.AddText("enemykillsTxt", t, {0, 120}, "", {300, 30});
    p->headshotCountTxt = widgets.AddText("headshotCountTxt", t, {0, 90}, "", {300, 30});

    const Switch sound = AddSwitch("SoundImg", "soundsOnOffText", t, {-220, 30}, "Sound");
    p->SoundImg = sound.image;
    p->soundsOnOffText = sound.caption;
    Wire(sound.button, p, &GamePlayPanel::OnSoundBtnClick);
    const Switch music = AddSwitch("MusicImg", "musicOnOffText", t, {-220, -20}, "Music");
    p->MusicImg = music.image;
    p->musicOnOffText = music.caption;
    Wire(music.button, p, &GamePlayPanel::OnMusicBtnClick);
    Slider* slider = AddSlider("SmoothMouseSlider", t, {150, 5});
    p->SmoothMouseSlider = slider;
    slider->onValueChanged.AddListener([ref = Ref<GamePlayPanel>(p)](float) {
        if (ref) ref->ChangetouchSmoothValue();
    });

    // Home, resume and next are bound by the panel itself when it first runs.
    p->HomeBtn = widgets.AddButton("HomeBtn", t, {-240, -180}, "Home");
    Button* replay = widgets.AddButton("ReplayBtn", t, {-80, -180}, "Replay");
    p->ReplayBtn = replay;
    Wire(replay, p, &GamePlayPanel::OnReplayBtnCLick);
    // The four places along the bottom are fixed, 160 apart and 160 wide, so the buttons meet edge
    // to edge. One left out leaves its place empty, and its field is not assigned.
    if (buttons.resume) p->resumeBtn = widgets.AddButton("resumeBtn", t, {80, -180}, "Resume");
    if (buttons.next) p->nextBtn = widgets.AddButton("nextBtn", t, {240, -180}, "Next");
    return p;
}

fps3* BuildFps3(Transform* canvas) {
    WakeScope scope;
    const fps3::Rect r;
    // The readout's rectangle is laid out from the top left corner; the canvas's origin is
    // its centre with y up (800 x 480).
    const Vector2 centre{r.x + r.width / 2 - 400, 240 - (r.y + r.height / 2)};
    // A 100 x 20 rectangle at (0, 0) would get the centre (0 + 50 - 400, 240 - (0 + 10)) = (-350,
    // 230), which puts its top left corner on the canvas's corner (-400, 240).
    Text* text = widgets.AddText("fps3", canvas, centre, "", {r.width, r.height});
    auto* readout = text->gameObject()->AddComponent<fps3>();
    readout->text = Ref<Text>(text);
    return readout;
}
