// The menu panels' scene content: objects, widgets, references and button wiring. Each
// builder holds back the wake-up of what it creates until every reference is set, as a
// scene build does, so it can also be called outside one (tests, templates).
#include "scenes/main_menu/menu_panels.h"

#include "frontend/game_play_weapon_selection.h"
#include "frontend/item_rotation_script.h"
#include "frontend/item_selection_manager.h"
#include "frontend/loading.h"
#include "frontend/new_level_selection.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"
#include "scenes/content/menu_content.h"
#include "scenes/scene_widgets.h"
#include "state/game_configuration.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/cash_bundles_screen.h"
#include "wallet/cash_plus_button.h"
#include "wallet/rewards_by_videos.h"

using namespace engine;

namespace {

// These sizes stand in where a call below passes none. A row packed closer than 160 has to give
// its own, as the shop's entries do with 40.
const SceneWidgets widgets{{.widget = {160, 40}, .text = {160, 40}, .image = {160, 40}}};

// The lookup comes first, so a clip already registered under the name is used as it is and
// `seconds` is ignored. The length counts only when nothing is registered yet, which also means
// building a panel twice does not register its clip twice.
AudioClipPtr ClipOrRegister(const std::string& name, double seconds) {
    if (auto clip = AudioClips::Get(name)) return clip;
    return AudioClips::Register(name, seconds);
}

}  // namespace

// `gunSelection` may be null: the main menu builds this panel before the shop exists and sets
// `GunSelection` on the returned component afterwards. The component fills its lists by position,
// so the order of the pushes in both loops is what ties a button to its texts and images.
NewLevelSelection* BuildLevelSelectionPanel(Transform* parent, GameObject* gunSelection) {
    // Declared ahead of the first object so that everything created below falls within its
    // lifetime, which ends on return, when the references are in place.
    WakeScope scope;
    EnvironmentsContent content = LoadEnvironmentsContent();

    GameObject* panel = widgets.Widget("LevelSelectionPanel", parent, {0, 0}, {800, 480});
    auto* sel = panel->AddComponent<NewLevelSelection>();
    sel->GunSelection = gunSelection;

    Transform* envRow = widgets.Widget("EnvironmentButtons", panel->transform(), {0, 180}, {780, 60})->transform();
    // Each pass adds one entry to the unlock thresholds, the descriptions and the highlights, so
    // index e means the same environment in all three and in SetCurrentEnvironment. The content
    // must supply at least kEnvironmentCount environments, since they are read by index.
    for (int e = 0; e < kEnvironmentCount; ++e) {
        const EnvironmentContent& env = content.environments[e];
        sel->levelsToPlayToUnlockNewEnvironment.push_back(env.unlockAt);
        sel->EnvironmentTexts.push_back(env.description);
        // Narrower than their 130 apart, so the six stand side by side within the screen.
        constexpr Vector2 kEnvironment{124, 40};
        // Object names count from 1 while the index passed on counts from 0. The first button
        // stands at -325 and the sixth (e = 5) at -325 + 650 = 325, which keeps the row centred on
        // its parent.
        Button* b = widgets.AddButton("Environment_" + std::to_string(e + 1), envRow, {-325.0f + 130.0f * e, 0},
                                      env.name, kEnvironment);
        GameObject* highlight =
            widgets.AddImage("Selected", b->transform(), {0, 0}, "environment_selected", kEnvironment)->gameObject();
        sel->envirnSelectedImage.emplace_back(highlight);
        OnTap(b, sel, [e](NewLevelSelection& s) { s.SetCurrentEnvironment(e); });
    }

    Transform* grid = widgets.Widget("Levels", panel->transform(), {0, 0}, {780, 260})->transform();
    // One set of buttons is built, for a single environment's worth of levels, and not one set per
    // environment. Every list filled here is indexed by the same i that LevelClicked receives.
    for (int i = 0; i < content.levelsPerEnvironment; ++i) {
        // Five to a row, left to right, then down: i = 7 gives column 2 and row 1, so x = 0 and y
        // = 30. Four rows end at y = -90; a fifth would stand at -150, on top of the description
        // at -155.
        Vector2 at{-300.0f + 150.0f * static_cast<float>(i % 5), 90.0f - 60.0f * static_cast<float>(i / 5)};
        constexpr Vector2 kLevel{140, 40};  // 150 apart: a gap between neighbours
        // The captions start out as those of environment 0. The text objects are kept in
        // `levelsText`, so they can be rewritten without rebuilding the buttons.
        Button* b =
            widgets.AddButton("Level_" + std::to_string(i + 1), grid, at, NewLevelSelection::LevelLabel(0, i), kLevel);
        // No level accepts taps as built, not even the first; this builder leaves opening them to
        // later code.
        b->setInteractable(false);
        sel->LevelButtons.emplace_back(b->gameObject());
        // Relies on the caption being the button's first child. The lock and the glow are added
        // after it and must not be placed ahead of it, or the lookup would land on an image.
        sel->levelsText.emplace_back(b->transform()->GetChild(0)->gameObject()->GetComponent<Text>());
        GameObject* lock = widgets.AddImage("Lock", b->transform(), {0, 0}, "level_lock", kLevel)->gameObject();
        sel->lockedImage.emplace_back(lock->GetComponent<Image>());
        GameObject* glow = widgets.AddImage("Glow", b->transform(), {0, 0}, "level_glow", kLevel)->gameObject();
        glow->SetActive(false);
        sel->LevelGlows.emplace_back(glow);
        OnTap(b, sel, [i](NewLevelSelection& s) { s.LevelClicked(i); });
    }

    // Between the grid and the bottom row, wide enough for a description of two lines.
    sel->EnvironmentInfo = widgets.AddText("EnvironmentInfo", panel->transform(), {0, -155}, "", {600, 50});
    // The field holds the object and not the Button, so the component has to be fetched back from
    // it to attach the tap.
    sel->NextButton = widgets.AddButton("NextButton", panel->transform(), {300, -200}, "Next")->gameObject();
    OnTap(sel->NextButton->GetComponent<Button>(), sel, [](NewLevelSelection& s) { s.GoToGunSelection(); });

    // The environments' row fills the top, under the bar: Back starts the bottom row.
    OnTap(widgets.AddButton("LevelSelectionBackBtn", panel->transform(), {-330, -210}, "Back", {120, 40}), sel,
          [](NewLevelSelection& s) { s.GoToMenu(); });
    OnTap(widgets.AddButton("LevelVideoBtn", panel->transform(), {-170, -210}, "Watch video: one more level"), sel,
          [](NewLevelSelection& s) { s.OnWatchVideoBtnClickLevelUnlock(); });
    OnTap(widgets.AddButton("ModeVideoBtn", panel->transform(), {0, -210}, "Watch video: unlock"), sel,
          [](NewLevelSelection& s) { s.WatchVideoToUnlockMode(); });

    GameObject* reward = widgets.Widget("RewardPanel", panel->transform(), {0, 0}, {400, 120});
    widgets.AddText("Message", reward->transform(), {0, 0}, "Level unlocked!");
    reward->SetActive(false);
    sel->RewardPanel = reward;
    return sel;
}

// Builds one button, one model and one set of figures per shop entry, in content order. The shop
// component holds these as parallel lists, so entry i must be at position i in every one of them.
// `notEnoughCash` is the message of the notice built at the end.
ItemSelectionManager* BuildItemSelectionPanel(Transform* parent, const std::string& notEnoughCash) {
    WakeScope scope;
    std::vector<ShopEntryContent> entries = LoadShopContent();

    // The shop opens over the level selection, which stays active under it: a backdrop of its
    // own keeps the levels from showing (and taking taps) through it.
    GameObject* panel = widgets.Widget("ItemSelectionPanel", parent, {0, 0}, {800, 480});
    panel->AddComponent<Image>();
    auto* shop = panel->AddComponent<ItemSelectionManager>();

    // A plain widget despite its name: no Camera is added to it. It is the parent of the weapon
    // models created in the loop, so it has to exist before them.
    GameObject* camera = widgets.Widget("itemViewCamera", panel->transform(), {120, 40}, {400, 300});
    shop->itemViewCamera = camera;
    GameObject* statsBox = widgets.Widget("hideShowPanel", panel->transform(), {-260, 40}, {260, 300});
    shop->hideShowPanel = statsBox;

    Transform* list = widgets.Widget("Entries", panel->transform(), {0, -170}, {780, 80})->transform();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ShopEntryContent& c = entries[i];
        int n = static_cast<int>(i);
        // Two different numbers go with an entry: n is its position in the shop's lists, while the
        // weapon number is derived from its code. They need not agree, so reordering the content
        // changes the first and not the second.
        int weaponNumber = GameConfiguration::WeaponNumber(c.code);
        // Entries stand 45 apart, so each is narrower than that: a wider one would lie over
        // its left neighbour and take its taps.
        constexpr Vector2 kEntry{40, 40};
        // Seventeen entries fit the 780 wide row: i = 16 stands at -360 + 720 = 360 and ends at
        // 380. An eighteenth would stand at 405, past the row's edge at 390.
        Button* b =
            widgets.AddButton("Entry_" + c.code, list, {-360.0f + 45.0f * static_cast<float>(i), 0}, c.code, kEntry);
        GameObject* indicator =
            widgets.AddImage("SelectedIndicator", b->transform(), {0, 0}, "entry_selected", kEntry)->gameObject();
        GameObject* lock = widgets.AddImage("Lock", b->transform(), {0, 0}, "entry_lock", kEntry)->gameObject();
        GameObject* extra = widgets.Widget("NewGunSpecs", b->transform(), {0, 40});
        shop->selectedIndicator.emplace_back(indicator);
        shop->lockImages.emplace_back(lock);
        shop->newGunSpecs.emplace_back(extra);
        // Both numbers are captured by value, because the loop's variables are gone by the time of
        // a tap. The selection by position is made first, then the weapon number is handed over.
        OnTap(b, shop, [n, weaponNumber](ItemSelectionManager& s) {
            s.NewGunSelectON(n);
            s.SetGunNumbersAccordingToVemra(weaponNumber);
        });

        GameObject* model = GameObject::Create("Gun_" + c.code, camera->transform());
        model->AddComponent<ItemRotationScript>();
        shop->Guns.emplace_back(model);

        ItemAttributes item;
        item.itemName = c.code;
        item.itemIndex = c.itemIndex;
        item.itemObject = model;
        // The index and the price come from the content, so `itemIndex` may differ from the
        // entry's place in `itemsList`.
        item.itemPrice = c.price;
        const std::pair<const char*, float> stats[] = {{"Damage", c.damage},
                                                       {"Accuracy", c.accuracy},
                                                       {"Range", c.range},
                                                       {"Fire Rate", c.fireRate},
                                                       {"Mobility", c.mobility}};
        // The same five figures are stored twice, here as named stats and below in one list per
        // stat. A stat that is added or changed has to be changed in both places to keep them in
        // agreement.
        for (auto& [statName, value] : stats) item.itemsstats.push_back(ItemStats{statName, value, {}, {}});
        // The item is moved into the list and must not be read after this; the lines below take
        // their values from the content entry instead.
        shop->itemsList.push_back(std::move(item));
        shop->ItemDescriptions.push_back(c.description);
        shop->damageValue.push_back(c.damage);
        shop->accuracyValue.push_back(c.accuracy);
        shop->rangeValue.push_back(c.range);
        shop->fireRateValue.push_back(c.fireRate);
        shop->mobilityValue.push_back(c.mobility);
    }

    shop->itemNameTxt = widgets.AddText("itemNameTxt", statsBox->transform(), {0, 130});
    shop->itemDescriptionTxt = widgets.AddText("itemDescriptionTxt", statsBox->transform(), {0, 90});
    struct Bar {
        const char* filler;
        const char* number;
        Ref<Image> ItemSelectionManager::*fillerField;
        Ref<Text> ItemSelectionManager::*numberField;
    };
    // Each row gives the object names of a bar and its figure and the shop fields that will hold
    // them, so one loop can build and assign all of them. The names keep the fields' own spelling.
    const Bar bars[] = {
        {"damageFiller", "damage", &ItemSelectionManager::damageFiller, &ItemSelectionManager::damage},
        {"accurracyFiller", "accurracy", &ItemSelectionManager::accurracyFiller, &ItemSelectionManager::accurracy},
        {"rangeFiller", "range", &ItemSelectionManager::rangeFiller, &ItemSelectionManager::range},
        {"fireRateFiller", "fireRate", &ItemSelectionManager::fireRateFiller, &ItemSelectionManager::fireRate},
        {"mobilityFiller", "mobility", &ItemSelectionManager::mobilityFiller, &ItemSelectionManager::mobility},
    };
    // A row per stat, 30 apart: its name, its bar (thinner than the row) and its figure.
    const char* captions[] = {"Damage", "Accuracy", "Range", "Fire Rate", "Mobility"};
    // With 30 taken off after each pass the rows stand at 40, 10, -20, -50 and -80, all inside the
    // 300 high box.
    float y = 40;
    for (std::size_t i = 0; i < std::size(bars); ++i) {
        const Bar& bar = bars[i];
        widgets.AddText(std::string(bar.number) + "Caption", statsBox->transform(), {-85, y}, captions[i], {86, 22});
        auto* image = widgets.AddImage(bar.filler, statsBox->transform(), {15, y}, "stat_bar", {110, 16});
        // The fill amount affects an image only in the Filled type. At 0 the bar starts out empty,
        // matching the "0" written as its figure.
        image->type = Image::Type::Filled;
        image->setFillAmount(0.0f);
        shop->*bar.fillerField = image;
        shop->*bar.numberField = widgets.AddText(bar.number, statsBox->transform(), {100, y}, "0", {44, 22});
        y -= 30;
    }

    Button* hideShow = widgets.AddButton("HideShowBtn", panel->transform(), {-170, 210}, "");  // clear of Back
    // After this the caption can no longer be found under the name AddButton gave it, which is why
    // the next line reaches it by position.
    hideShow->transform()->GetChild(0)->gameObject()->setName("hideShowTxt");
    shop->hideShowTxt = hideShow->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    // The stats box is left showing by this builder, so the button first offers to hide it.
    shop->hideShowTxt->text = ItemSelectionManager::kHidePanel;
    OnTap(hideShow, shop, [](ItemSelectionManager& s) { s.HideAndShowBtnClick(); });

    // selectBtn is attached by the shop itself when it wakes.
    shop->selectBtn = widgets.AddButton("selectBtn", panel->transform(), {300, -100}, "Play");
    // It shares its place with `selectBtn`, so the two are alternatives, and showing both would
    // stack them. Only this one is wired here; wiring `selectBtn` here as well would make one tap
    // run its action twice.
    shop->purchaseBtn = widgets.AddButton("purchaseBtn", panel->transform(), {300, -100}, "Buy");
    OnTap(shop->purchaseBtn.get(), shop, [](ItemSelectionManager& s) { s.OnPurchaseBtnClick(); });
    GameObject* coins = widgets.Widget("coinsBtn", panel->transform(), {300, -60});
    shop->itemPriceTxt = widgets.AddText("itemPriceTxt", coins->transform(), {0, 0});
    shop->coinsBtn = coins;

    // The arrows stand either side of the weapon's view, inside the screen.
    OnTap(widgets.AddButton("NextItemBtn", panel->transform(), {355, 40}, ">", {50, 60}), shop,
          [](ItemSelectionManager& s) { s.OnNextItemClick(); });
    OnTap(widgets.AddButton("PrevItemBtn", panel->transform(), {-110, 40}, "<", {50, 60}), shop,
          [](ItemSelectionManager& s) { s.OnPrevItemClick(); });
    OnTap(widgets.AddButton("ItemSelectionBackBtn", panel->transform(), {-330, 210}, "Back", {120, 40}), shop,
          [](ItemSelectionManager& s) { s.OnBackBtnCLick(); });
    OnTap(widgets.AddButton("ItemVideoBtn", panel->transform(), {100, -210}, "Watch video: +100"), shop,
          [](ItemSelectionManager& s) { s.OnWatchVideoBtnClick2(); });

    // The sound sits on an object of its own under the panel. With `playOnAwake` off it stays
    // silent when the shop opens and waits to be played.
    GameObject* unlock = GameObject::Create("UnlockedSOund", panel->transform());
    auto* source = unlock->AddComponent<AudioSource>(ClipOrRegister("gun-unlock", 1.0));
    source->playOnAwake = false;
    shop->UnlockedSOund = source;

    GameObject* sorry = widgets.Widget("SorryPanel", panel->transform(), {0, 0}, {420, 200});
    sorry->AddComponent<Image>();
    widgets.AddText("SorryText", sorry->transform(), {0, 40}, notEnoughCash, {380, 60});
    Button* close = widgets.AddButton("SorryCloseBtn", sorry->transform(), {0, -60}, "OK");
    // The listener keeps Refs and checks each one, so hiding the notice and telling the shop do
    // not depend on each other: if one of the two is gone, the other is still handled.
    close->onClick.AddListener([notice = Ref<GameObject>(sorry), s = Ref<ItemSelectionManager>(shop)] {
        if (notice) notice->SetActive(false);
        if (s) s->CloseSorryPanel();
    });
    sorry->SetActive(false);
    shop->sorryPanel = sorry;
    return shop;
}

// The text and the component that uses it share one object. The label is placed at its parent's
// centre, and a caller that wants it elsewhere moves it afterwards, as the main menu does.
cashPlusButton* BuildCashLabel(Transform* parent, const std::string& name) {
    WakeScope scope;
    GameObject* g = widgets.Widget(name, parent, {0, 0});
    auto* text = g->AddComponent<Text>();
    auto* label = g->AddComponent<cashPlusButton>();
    label->cashText = text;
    return label;
}

// The manager sits on a root object that stays active, and only the canvas under it is switched on
// and off. `balanceKey` is stored as given, without a check.
cashBundlesManager* BuildCashBundlesManager(const std::string& balanceKey) {
    WakeScope scope;
    GameObject* root = GameObject::Create("cashBundlesManager");
    auto* manager = root->AddComponent<cashBundlesManager>();
    manager->CASH_STR_ASSIGN = balanceKey;

    GameObject* canvas = SceneWidgets::AddCanvas("CashBundleCanvas", root->transform(), 10);
    GameObject* panel = widgets.AddPanel("CashBundlePanel", canvas->transform(), true);
    Transform* pt = panel->transform();
    auto* offers = panel->AddComponent<rewardsByVideos>();
    auto* inApp = panel->AddComponent<IN_APP_GameCont>();
    // Finds the caption by the name "Label" and does not test the result, so it works only for
    // buttons whose caption has not been renamed.
    auto caption = [](Button* b) { return b->transform()->Find("Label")->gameObject()->GetComponent<Text>(); };
    Button* claim = widgets.AddButton("FreeClaimBtn", pt, {-220, 100}, "CLAIM");
    Button* bundle = widgets.AddButton("VideoBundleBtn", pt, {0, 100}, "WATCH 3 VIDEOS");
    Button* large = widgets.AddButton("LargeBundleBtn", pt, {220, 100}, "BIG BUNDLE");
    // The position in this list is the number functionVideo receives: 0 for the free claim, 1 for
    // the three videos and 2 for the big bundle. Only the first two captions are held, so `texts_`
    // has no entry at index 2.
    offers->buttons = {claim->gameObject(), bundle->gameObject(), large->gameObject()};
    offers->texts_ = {caption(claim), caption(bundle)};
    for (int i = 0; i < 3; ++i)
        OnTap(offers->buttons[static_cast<std::size_t>(i)]->GetComponent<Button>(), offers,
              [i](rewardsByVideos& r) { r.functionVideo(i); });
    // This offer goes to `inApp`, which also owns the confirmation built below, and not to the
    // numbered offers above.
    OnTap(widgets.AddButton("CoinsVideoBtn", pt, {0, 20}, "+100 VIDEO"), inApp, &IN_APP_GameCont::watchVideo);
    // A small close box in the corner, inside the screen.
    OnTap(widgets.AddButton("CloseCashBundleBtn", pt, {360, 170}, "X", {40, 40}), manager,
          &cashBundlesManager::hideCashBundle);
    // Created after the offers and before the confirmation, which places it between them in
    // sibling order. Both start hidden.
    GameObject* blackOut = widgets.AddPanel("blackOut", pt, false);
    GameObject* confirmation = widgets.AddPanel("panelConfirmation", pt, false, {400, 200});
    inApp->blackOut = blackOut;
    inApp->panelConfirmation = confirmation;
    inApp->confirmCash = widgets.AddText("confirmCash", confirmation->transform(), {0, 30}, "", {360, 60});
    OnTap(widgets.AddButton("ConfirmOkBtn", confirmation->transform(), {0, -60}, "OK"), inApp,
          &IN_APP_GameCont::closeConfirmation);
    // The bar is a child of the canvas, beside the panel, and is switched off separately, so
    // turning the canvas on does not bring it up by itself.
    GameObject* topBar = widgets.Widget("TOPBAR", canvas->transform(), {0, 220}, {800, 40});
    topBar->SetActive(false);
    canvas->SetActive(false);
    manager->canvasGameobject = canvas;
    manager->TOPBAR = topBar;

    // The sound is on the root and not on the canvas, so it does not depend on the canvas being
    // shown.
    auto* coin = root->AddComponent<AudioSource>(ClipOrRegister("coin-refresh", 0.6));
    coin->playOnAwake = false;
    manager->coinRefreshSound = coin;
    return manager;
}

// Here the component sits on the canvas itself, which stays active, and only `_UIRoot` starts
// hidden. Deactivating the canvas instead would switch off the component along with its buttons.
CashBundlesScreen* BuildCashBundlesScreen() {
    WakeScope scope;
    GameObject* canvas = SceneWidgets::AddCanvas("CashBundlesScreen", nullptr, 20);
    auto* screen = canvas->AddComponent<CashBundlesScreen>();
    GameObject* ui = widgets.AddPanel("_UIRoot", canvas->transform(), false);
    Transform* t = ui->transform();
    screen->_UIRoot = ui;
    // The free claim and the three videos buttons are kept in fields, so the screen can reach them
    // later; the other two are only wired.
    screen->_ClaimFreeBtn = widgets.AddButton("_ClaimFreeBtn", t, {-220, 0}, "FREE 1000");
    OnTap(screen->_ClaimFreeBtn.get(), screen, &CashBundlesScreen::ClaimFreeBtnClick);
    OnTap(widgets.AddButton("WatchVideoCoinsBtn", t, {0, 0}, "VIDEO: 1000"), screen,
          &CashBundlesScreen::WatchVideoCoinsBtnClick);
    screen->_3VideosBtn = widgets.AddButton("_3VideosBtn", t, {220, 0}, "3 VIDEOS: 3000");
    OnTap(screen->_3VideosBtn.get(), screen, &CashBundlesScreen::ThreeVideosBtnClick);
    OnTap(widgets.AddButton("CloseCashScreenBtn", t, {360, 170}, "X", {40, 40}), screen,
          &CashBundlesScreen::HideCashBundleScreen);
    return screen;
}

// Makes one button per weapon, numbered from 1 as `switchWeapon` expects. The list is indexed from
// 0, so weapon n is at `weaponsBtns[n - 1]`. An empty function is accepted, and taps then do
// nothing.
GamePlayWeaponSelection* BuildWeaponSelectionPanel(Transform* parent, std::function<void(int)> switchWeapon) {
    WakeScope scope;
    GameObject* panel = widgets.Widget("GamePlayWeaponSelection", parent, {0, 0}, {800, 200});
    auto* weapons = panel->AddComponent<GamePlayWeaponSelection>();
    // All listeners share this one function, so any state it carries is common to the buttons, and
    // it lives for as long as a listener holds it.
    auto shared = std::make_shared<std::function<void(int)>>(std::move(switchWeapon));
    for (int n = 1; n <= GameConfiguration::WeaponCount; ++n) {
        // Nine to a row: weapon 1 stands at (-360, 40), weapon 9 at (360, 40), and weapon 10
        // starts the second row at (-360, -40). The n - 1 is what keeps weapon 9 in the first row.
        Vector2 at{-360.0f + 90.0f * static_cast<float>((n - 1) % 9), 40.0f - 80.0f * static_cast<float>((n - 1) / 9)};
        Button* b = widgets.AddButton("Weapon_" + std::to_string(n), panel->transform(), at,
                                      std::string(GameConfiguration::WeaponCode(n)));
        GameObject* lock = widgets.AddImage("Lock", b->transform(), {0, 0}, "weapon_lock")->gameObject();
        // Only the first weapon can be chosen from the start. Opening another takes two changes,
        // making its button interactable and hiding its lock, since neither follows from the
        // other.
        if (n == 1) {
            lock->SetActive(false);
        } else {
            b->setInteractable(false);
        }
        b->onClick.AddListener([shared, n] {
            if (*shared) (*shared)(n);
        });
        weapons->weaponsBtns.emplace_back(b);
    }
    return weapons;
}

// Adds to a screen the caller has already made, which must not be null, and leaves its visibility
// alone. The main menu puts its own loading text on the same screen and hides it after this
// returns.
Loading* BuildLoading(GameObject* screen, const MainMenuContent& content) {
    WakeScope scope;
    auto* loading = screen->AddComponent<Loading>();
    loading->loadingImageComponent =
        widgets.Widget("LoadingBackground", screen->transform(), {0, 0}, {800, 480})->AddComponent<Image>();
    // Left empty here; the tips themselves are handed over in `AllTips` below.
    loading->TextforTips = widgets.AddText("TipsText", screen->transform(), {0, -200}, "", {700, 40});
    for (const std::string& bg : content.loadingBackgrounds) loading->loadingBackGrounds.emplace_back(bg);
    loading->AllTips = content.tips;
    return loading;
}
