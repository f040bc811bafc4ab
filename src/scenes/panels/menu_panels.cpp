// The menu panels' scene content: objects, widgets, references and button wiring. Each
// builder holds back the wake-up of what it creates until every reference is set, as a
// scene build does, so it can also be called outside one (tests, templates).
#include "scenes/panels/menu_panels.h"

#include "frontend/game_play_weapon_selection.h"
#include "frontend/item_rotation_script.h"
#include "frontend/item_selection_manager.h"
#include "frontend/new_level_selection.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"
#include "scenes/panels/menu_content.h"
#include "state/game_configuration.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/cash_plus_button.h"

using namespace engine;

namespace {

// Creates the menu's screens and fills in the references of the components that run them. Texts,
// buttons and pictures all start from Widget, which gives an object its place and size, by default
// 160 by 40. The level and shop panels first load their content, then create widgets in loops that
// append to several lists of the component at once, so one index means the same entry in each of
// them. Most taps go through Wire to a method of the panel's component, while the weapon panel
// passes a number to a function supplied by the caller.
GameObject* Widget(const std::string& name, Transform* parent, Vector2 position, Vector2 size = {160, 40}) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<UiRect>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

// Returns the Text component, not its object, so callers can store it directly in a reference
// field.
Text* AddText(const std::string& name, Transform* parent, Vector2 position, std::string text = {}) {
    return Widget(name, parent, position)->AddComponent<Text>(std::move(text));
}

// The label is created first and is therefore child 0. Code below fetches it by that index, so
// pictures such as "Lock" may only be added after it.
Button* AddButton(const std::string& name, Transform* parent, Vector2 position, std::string label) {
    GameObject* g = Widget(name, parent, position);
    g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    AddText("Label", g->transform(), {0, 0}, std::move(label));
    return button;
}

GameObject* AddPicture(const std::string& name, Transform* parent, Vector2 position, const std::string& sprite) {
    GameObject* g = Widget(name, parent, position);
    g->AddComponent<Image>(Sprite(sprite));
    return g;
}

// Listeners hold a Ref: a button may be pressed after its screen went away.
template <class T, class F>
void Wire(Button* button, T* target, F call) {
    // The reference is resolved again at each tap, and a target that is gone turns the tap into
    // nothing.
    Ref<T> self = target;
    button->onClick.AddListener([self, call] {
        if (T* t = self.get()) call(*t);
    });
}

// A clip already registered under the name wins, and `seconds` is then ignored. It counts only
// when the name is new.
AudioClipPtr ClipOrRegister(const std::string& name, double seconds) {
    if (auto clip = AudioClips::Get(name)) return clip;
    return AudioClips::Register(name, seconds);
}

}  // namespace

// Builds the panel from the environments file and connects it to `gunSelection`, the screen kept
// for the step after it. One grid of level buttons serves all environments, so there are
// levelsPerEnvironment buttons and not that number times the environments.
NewLevelSelection* BuildLevelSelectionPanel(Transform* parent, GameObject* gunSelection) {
    WakeScope scope;
    EnvironmentsContent content = LoadEnvironmentsContent();

    GameObject* panel = Widget("LevelSelectionPanel", parent, {0, 0}, {800, 480});
    auto* sel = panel->AddComponent<NewLevelSelection>();
    sel->GunSelection = gunSelection;

    Transform* envRow = Widget("EnvironmentButtons", panel->transform(), {0, 180}, {780, 60})->transform();
    for (int e = 0; e < kEnvironmentCount; ++e) {
        const EnvironmentContent& env = content.environments[e];
        // Thresholds, descriptions and highlights are appended once per pass, so index e stands
        // for the same environment in all three lists.
        sel->levelsToPlayToUnlockNewEnvironment.push_back(env.unlockAt);
        sel->EnvironmentTexts.push_back(env.description);
        Button* b = AddButton("Environment_" + std::to_string(e + 1), envRow, {-325.0f + 130.0f * e, 0}, env.name);
        GameObject* highlight = AddPicture("Selected", b->transform(), {0, 0}, "environment_selected");
        sel->envirnSelectedImage.emplace_back(highlight);
        // Passes the zero-based index that the lists above use, though the object's name counts
        // from 1.
        Wire(b, sel, [e](NewLevelSelection& s) { s.SetCurrentEnvironment(e); });
    }

    Transform* grid = Widget("Levels", panel->transform(), {0, 0}, {780, 260})->transform();
    for (int i = 0; i < content.levelsPerEnvironment; ++i) {
        // Five columns, 150 apart, and rows 60 apart: i = 7 gives column 2 and row 1, at (0, 30).
        Vector2 at{-300.0f + 150.0f * static_cast<float>(i % 5), 90.0f - 60.0f * static_cast<float>(i / 5)};
        // The labels start out as those of environment 0.
        Button* b = AddButton("Level_" + std::to_string(i + 1), grid, at, NewLevelSelection::LevelLabel(0, i));
        // Each button starts locked: it takes no taps and its lock picture is left showing, while
        // the glow is switched off.
        b->setInteractable(false);
        sel->LevelButtons.emplace_back(b->gameObject());
        sel->levelsText.emplace_back(b->transform()->GetChild(0)->gameObject()->GetComponent<Text>());
        GameObject* lock = AddPicture("Lock", b->transform(), {0, 0}, "level_lock");
        sel->lockedImage.emplace_back(lock->GetComponent<Image>());
        GameObject* glow = AddPicture("Glow", b->transform(), {0, 0}, "level_glow");
        glow->SetActive(false);
        sel->LevelGlows.emplace_back(glow);
        // Level indices are zero-based here, unlike the objective levels' list, which passes
        // numbers from 1.
        Wire(b, sel, [i](NewLevelSelection& s) { s.LevelClicked(i); });
    }

    sel->EnvironmentInfo = AddText("EnvironmentInfo", panel->transform(), {0, -160});
    sel->NextButton = AddButton("NextButton", panel->transform(), {300, -200}, "Next")->gameObject();
    // NextButton is stored as an object, so its Button has to be fetched again to attach the
    // listener.
    Wire(sel->NextButton->GetComponent<Button>(), sel, [](NewLevelSelection& s) { s.GoToGunSelection(); });

    Wire(AddButton("LevelSelectionBackBtn", panel->transform(), {-340, 210}, "Back"), sel,
         [](NewLevelSelection& s) { s.GoToMenu(); });
    Wire(AddButton("LevelVideoBtn", panel->transform(), {-200, -210}, "Watch video: one more level"), sel,
         [](NewLevelSelection& s) { s.OnWatchVideoBtnClickLevelUnlock(); });
    Wire(AddButton("ModeVideoBtn", panel->transform(), {0, -210}, "Watch video: unlock"), sel,
         [](NewLevelSelection& s) { s.WatchVideoToUnlockMode(); });

    GameObject* reward = Widget("RewardPanel", panel->transform(), {0, 0}, {400, 120});
    AddText("Message", reward->transform(), {0, 0}, "Level unlocked!");
    // Off from the start, so the message does not show when the panel opens.
    reward->SetActive(false);
    sel->RewardPanel = reward;
    return sel;
}

// Builds the shop from the shop file. The loop makes a button, a model and the data for each
// entry, and the part after it makes the single stats box and the buttons that serve whichever
// item is chosen.
ItemSelectionManager* BuildItemSelectionPanel(Transform* parent) {
    WakeScope scope;
    std::vector<ShopEntryContent> entries = LoadShopContent();

    GameObject* panel = Widget("ItemSelectionPanel", parent, {0, 0}, {800, 480});
    auto* shop = panel->AddComponent<ItemSelectionManager>();

    GameObject* camera = Widget("itemViewCamera", panel->transform(), {120, 40}, {400, 300});
    shop->itemViewCamera = camera;
    GameObject* statsBox = Widget("hideShowPanel", panel->transform(), {-260, 40}, {260, 300});
    shop->hideShowPanel = statsBox;

    Transform* list = Widget("Entries", panel->transform(), {0, -170}, {780, 80})->transform();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ShopEntryContent& c = entries[i];
        // Two different numbers: `n` is the place in the shop's list, weaponNumber the place in
        // the catalogue. Only the first entry is bound to weapon 1, so from the second on they
        // need not run in step.
        int n = static_cast<int>(i);
        int weaponNumber = GameConfiguration::WeaponNumber(c.code);
        // Entries stand 45 apart from -360, so the entry with i = 3 is at x = -225.
        Button* b = AddButton("Entry_" + c.code, list, {-360.0f + 45.0f * static_cast<float>(i), 0}, c.code);
        GameObject* indicator = AddPicture("SelectedIndicator", b->transform(), {0, 0}, "entry_selected");
        GameObject* lock = AddPicture("Lock", b->transform(), {0, 0}, "entry_lock");
        GameObject* extra = Widget("NewGunSpecs", b->transform(), {0, 40});
        shop->selectedIndicator.emplace_back(indicator);
        shop->lockImages.emplace_back(lock);
        shop->newGunSpecs.emplace_back(extra);
        // Selects the entry by its place first and then passes on the catalogue number. Both are
        // captured by value, since the loop's variables are gone when the tap comes.
        Wire(b, shop, [n, weaponNumber](ItemSelectionManager& s) {
            s.NewGunSelectON(n);
            s.SetGunNumbersAccordingToVemra(weaponNumber);
        });

        // The model hangs under the view camera object, so switching that object off hides the
        // models with it.
        GameObject* model = GameObject::Create("Gun_" + c.code, camera->transform());
        model->AddComponent<ItemRotationScript>();
        shop->Guns.emplace_back(model);

        ItemAttributes item;
        item.itemName = c.code;
        item.itemIndex = c.itemIndex;
        item.itemObject = model;
        item.itemPrice = c.price;
        const std::pair<const char*, float> stats[] = {{"Damage", c.damage},
                                                       {"Accuracy", c.accuracy},
                                                       {"Range", c.range},
                                                       {"Fire Rate", c.fireRate},
                                                       {"Mobility", c.mobility}};
        // The last two members of ItemStats stay empty here. The bars on screen are reached
        // through the shop's own fields, which are set further down.
        for (auto& [statName, value] : stats) item.itemsstats.push_back(ItemStats{statName, value, {}, {}});
        // `item` is emptied by the move, so the lines after it read from `c`.
        shop->itemsList.push_back(std::move(item));
        shop->ItemDescriptions.push_back(c.description);
        // The same five values are kept a second time, as one list per stat indexed by entry. A
        // new stat has to be added here, to `stats` above and to the table of bars.
        shop->damageValue.push_back(c.damage);
        shop->accuracyValue.push_back(c.accuracy);
        shop->rangeValue.push_back(c.range);
        shop->fireRateValue.push_back(c.fireRate);
        shop->mobilityValue.push_back(c.mobility);
    }

    shop->itemNameTxt = AddText("itemNameTxt", statsBox->transform(), {0, 130});
    shop->itemDescriptionTxt = AddText("itemDescriptionTxt", statsBox->transform(), {0, 90});
    // Ties the names of two objects to the members that refer to them, so one loop can build and
    // assign all the bars.
    struct Bar {
        const char* filler;
        const char* number;
        Ref<Image> ItemSelectionManager::*fillerField;
        Ref<Text> ItemSelectionManager::*numberField;
    };
    const Bar bars[] = {
        {"damageFiller", "damage", &ItemSelectionManager::damageFiller, &ItemSelectionManager::damage},
        {"accurracyFiller", "accurracy", &ItemSelectionManager::accurracyFiller, &ItemSelectionManager::accurracy},
        {"rangeFiller", "range", &ItemSelectionManager::rangeFiller, &ItemSelectionManager::range},
        {"fireRateFiller", "fireRate", &ItemSelectionManager::fireRateFiller, &ItemSelectionManager::fireRate},
        {"mobilityFiller", "mobility", &ItemSelectionManager::mobilityFiller, &ItemSelectionManager::mobility},
    };
    // Each pass moves down by 30, so the five bars are at 40, 10, -20, -50 and -80.
    float y = 40;
    for (const Bar& bar : bars) {
        auto* image = AddPicture(bar.filler, statsBox->transform(), {-40, y}, "stat_bar")->GetComponent<Image>();
        // The fill amount controls how much of a filled image is drawn, so the bar's length can
        // change without resizing it. It starts empty, matching the "0" beside it.
        image->type = Image::Type::Filled;
        image->setFillAmount(0.0f);
        // Writes through the pointer to member, so the table row decides which field of the shop
        // is set.
        shop->*bar.fillerField = image;
        shop->*bar.numberField = AddText(bar.number, statsBox->transform(), {100, y}, "0");
        y -= 30;
    }

    // The label is left blank because its text is set below, after its object has been renamed
    // from "Label" to "hideShowTxt".
    Button* hideShow = AddButton("HideShowBtn", panel->transform(), {-260, 210}, "");
    hideShow->transform()->GetChild(0)->gameObject()->setName("hideShowTxt");
    shop->hideShowTxt = hideShow->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    // The stats box is left switched on, so the caption starts with the text for hiding it.
    shop->hideShowTxt->text = ItemSelectionManager::kHidePanel;
    Wire(hideShow, shop, [](ItemSelectionManager& s) { s.HideAndShowBtnClick(); });

    // selectBtn is attached by the shop itself when it wakes.
    shop->selectBtn = AddButton("selectBtn", panel->transform(), {300, -100}, "Play");
    // Has the same place and size as selectBtn, so while both are on, this later one lies on top.
    shop->purchaseBtn = AddButton("purchaseBtn", panel->transform(), {300, -100}, "Buy");
    Wire(shop->purchaseBtn.get(), shop, [](ItemSelectionManager& s) { s.OnPurchaseBtnClick(); });
    GameObject* coins = Widget("coinsBtn", panel->transform(), {300, -60});
    shop->itemPriceTxt = AddText("itemPriceTxt", coins->transform(), {0, 0});
    shop->coinsBtn = coins;

    Wire(AddButton("NextItemBtn", panel->transform(), {360, 40}, ">"), shop,
         [](ItemSelectionManager& s) { s.OnNextItemClick(); });
    Wire(AddButton("PrevItemBtn", panel->transform(), {-120, 40}, "<"), shop,
         [](ItemSelectionManager& s) { s.OnPrevItemClick(); });
    Wire(AddButton("ItemSelectionBackBtn", panel->transform(), {-340, 210}, "Back"), shop,
         [](ItemSelectionManager& s) { s.OnBackBtnCLick(); });
    Wire(AddButton("ItemVideoBtn", panel->transform(), {100, -210}, "Watch video: +100"), shop,
         [](ItemSelectionManager& s) { s.OnWatchVideoBtnClick2(); });

    GameObject* unlock = GameObject::Create("UnlockedSOund", panel->transform());
    auto* source = unlock->AddComponent<AudioSource>(ClipOrRegister("gun-unlock", 1.0));
    // Without this the unlock sound would play as soon as the shop wakes.
    source->playOnAwake = false;
    shop->UnlockedSOund = source;
    return shop;
}

// Text and cashPlusButton sit on the same object, and the reference between them is set before the
// scope lets them wake.
cashPlusButton* BuildCashLabel(Transform* parent, const std::string& name) {
    WakeScope scope;
    GameObject* g = Widget(name, parent, {0, 0});
    auto* text = g->AddComponent<Text>();
    auto* label = g->AddComponent<cashPlusButton>();
    label->cashText = text;
    return label;
}

// The manager sits on the root, which stays on, while its canvas below starts switched off.
// `balanceKey` is set before waking, so the manager has it from its first step.
cashBundlesManager* BuildCashBundlesManager(const std::string& balanceKey) {
    WakeScope scope;
    GameObject* root = GameObject::Create("cashBundlesManager");
    auto* manager = root->AddComponent<cashBundlesManager>();
    manager->CASH_STR_ASSIGN = balanceKey;

    GameObject* canvas = GameObject::Create("CashBundleCanvas", root->transform());
    // Puts this canvas above those with a lower sorting order.
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    canvas->AddComponent<UiRect>()->sizeDelta = {800, 480};
    Widget("CashBundlePanel", canvas->transform(), {0, 0}, {800, 480});
    GameObject* topBar = Widget("TOPBAR", canvas->transform(), {0, 220}, {800, 40});
    // Switched off on its own as well, so turning the canvas on does not bring the top bar with
    // it.
    topBar->SetActive(false);
    canvas->SetActive(false);
    manager->canvasGameobject = canvas;
    manager->TOPBAR = topBar;

    // The source is on the root and not under the canvas, so it can sound while the canvas is off.
    auto* coin = root->AddComponent<AudioSource>(ClipOrRegister("coin-refresh", 0.6));
    coin->playOnAwake = false;
    manager->coinRefreshSound = coin;
    return manager;
}

// Builds one button per weapon of the catalogue. The panel does not know how weapons are switched:
// it hands the number, counted from 1, to `switchWeapon`.
GamePlayWeaponSelection* BuildWeaponSelectionPanel(Transform* parent, std::function<void(int)> switchWeapon) {
    WakeScope scope;
    GameObject* panel = Widget("GamePlayWeaponSelection", parent, {0, 0}, {800, 200});
    auto* weapons = panel->AddComponent<GamePlayWeaponSelection>();
    // All the listeners share this one function object, so state it holds is common to them, and
    // it lives as long as a listener does.
    auto shared = std::make_shared<std::function<void(int)>>(std::move(switchWeapon));
    for (int n = 1; n <= GameConfiguration::WeaponCount; ++n) {
        // Nine to a row, counted from n - 1: weapon 11 gives column 1 and row 1, at (-270, -40).
        Vector2 at{-360.0f + 90.0f * static_cast<float>((n - 1) % 9), 40.0f - 80.0f * static_cast<float>((n - 1) / 9)};
        Button* b = AddButton("Weapon_" + std::to_string(n), panel->transform(), at,
                              std::string(GameConfiguration::WeaponCode(n)));
        GameObject* lock = AddPicture("Lock", b->transform(), {0, 0}, "weapon_lock");
        // Weapon 1 is open from the start, while the others show a lock and take no taps.
        if (n == 1) {
            lock->SetActive(false);
        } else {
            b->setInteractable(false);
        }
        // Needs no Ref to the panel because it touches only the shared function and its own copy
        // of `n`. An empty function makes the tap do nothing.
        b->onClick.AddListener([shared, n] {
            if (*shared) (*shared)(n);
        });
        // The list counts from zero, so weapon n is found at n - 1.
        weapons->weaponsBtns.emplace_back(b);
    }
    return weapons;
}
