// The talents and team screens' scene content. See progression_panels.h.
#include "scenes/main_menu/progression_panels.h"

#include "frontend/item_rotation_script.h"
#include "frontend/talents_manager.h"
#include "frontend/team_selection.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"
#include "scenes/content/progression_content.h"
#include "scenes/main_menu/menu_panels.h"
#include "scenes/scene_widgets.h"
#include "wallet/cash_plus_button.h"

using namespace engine;

namespace {

// Two builders turn content files into screens that start hidden. Each loads its content first,
// then adds the panel with its manager component, fills the manager's public fields and lists with
// the widgets it makes, and switches the panel off before returning the manager. An entry's
// position in the content file is also its index in the manager's itemsList, so file order decides
// both layout and numbering. The talents screen has its taps wired here, while the team screen
// gets only its entry taps here.
const SceneWidgets widgets{{.widget = {160, 40}, .text = {160, 40}, .image = {160, 40}}};

// The caption each card starts with. The talent's real name is not drawn here but handed over in
// itemsUnlockedNames, for the manager to use.
constexpr const char* kLockedName = "LOCKED";

// Makes one card per talent and pushes one ItemsList entry for it, so card k+1 on screen is entry
// k in the list. The entry carries both the content values and the card's own widgets, which lets
// the manager update a card without searching for it by name.
void BuildCards(TalentsManager* talents, const TalentsContent& content) {
    for (std::size_t k = 0; k < content.talents.size(); ++k) {
        const TalentContent& c = content.talents[k];
        // Fills rows of three from the top left. The division is done on whole numbers before the
        // cast, which keeps a row level: k = 4 gives column 1 and row 1, so x = 0 and y = -20.
        const Vector2 at{-250.0f + 250.0f * static_cast<float>(k % 3), 110.0f - 130.0f * static_cast<float>(k / 3)};
        GameObject* card = widgets.Widget("TalentCard_" + std::to_string(k + 1), talents->transform(), at, {220, 110});
        card->AddComponent<Image>(Sprite("talent_card"));
        TalentsManager::ItemsList item;
        item.itemsUnlockedNames = c.name;
        item.itemsPopupName = c.popupName;
        item.itemsUnlockedMsg = c.message;
        item.itemsUnlockedSprite = Sprite(c.picture);
        item.itemsLvlValue = c.levelValues;
        item.itemsCombatLvl = c.combatPoints;
        // As large as the card and added before the texts and the lock, so those are drawn over
        // it. It starts switched off.
        Image* highlight = widgets.AddImage("Highlight", card->transform(), {0, 0}, "talent_highlight", {220, 110});
        highlight->raycastTarget = false;
        highlight->gameObject()->SetActive(false);
        item.highlightImages = highlight;
        item.itemsUnlockedText = widgets.AddText("Name", card->transform(), {0, 25}, kLockedName, {200, 30});
        item.itemsLvlText = widgets.AddText("Level", card->transform(), {0, -20}, "Lvl 0", {200, 30});
        Image* lock = widgets.AddImage("Lock", card->transform(), {80, 30}, "talent_lock", {36, 36});
        lock->raycastTarget = false;
        item.itemsLockedImages = lock;
        // The entry is moved into the list, so item must not be read after this line.
        talents->itemsList.push_back(std::move(item));
    }
}

// The result popup: a backdrop over the whole screen, so the tap that closes it can land
// anywhere and reaches nothing beneath.
void BuildResultPopup(TalentsManager* talents, Transform* panel) {
    // The popup is itself the button, with an empty label, and its picture ignores raycasts so
    // that it does not take the closing tap.
    Button* popup = widgets.AddButton("UnlockedPopup", panel, {0, 0}, "", {800, 480});
    OnTap(popup, talents, &TalentsManager::UnlockedPopupDisable);
    Transform* p = popup->transform();
    talents->unlockedPopup = popup->gameObject();
    talents->popupUnlock = widgets.AddImage("popupUnlock", p, {-200, 20}, "", {345, 345});
    talents->popupUnlock->raycastTarget = false;
    struct Line {
        const char* name;
        Vector2 at;
        Ref<Text> TalentsManager::*field;
    };
    using T = TalentsManager;
    // Each row ties an object name and a position to the manager field that receives the text, so
    // a new line needs only a new row. Current values stand at x = 80 and next values at x = 240,
    // and the two of a pair share the same y.
    for (const Line& l :
         {Line{"popupTitle", {150, 190}, &T::popupTitle}, Line{"popupMsg", {150, 150}, &T::popupMsg},
          Line{"popupItem", {150, 100}, &T::popupItem},
          Line{"popupItemCuurentValue", {80, 50}, &T::popupItemCuurentValue},
          Line{"popupItemNextValue", {240, 50}, &T::popupItemNextValue},
          Line{"popupCurrentCombatValue", {80, 0}, &T::popupCurrentCombatValue},
          Line{"popupNextCombatValue", {240, 0}, &T::popupNextCombatValue},
          Line{"popupCurrentLvl", {80, -50}, &T::popupCurrentLvl}, Line{"popupNextLvl", {240, -50}, &T::popupNextLvl}})
        talents->*l.field = widgets.AddText(l.name, p, l.at, "", {300, 36});
    widgets.AddText("popupHint", p, {0, -200}, "Tap anywhere to continue", {400, 30});
    popup->gameObject()->SetActive(false);
}

}  // namespace

// The content is read before any object is created, so a wrong file throws without leaving a
// half-built panel under the parent.
TalentsManager* BuildTalentsPanel(Transform* parent) {
    WakeScope scope;
    const TalentsContent content = LoadTalentsContent();
    GameObject* panel = widgets.AddPanel("talentPanel", parent, true);
    auto* talents = panel->AddComponent<TalentsManager>();
    Transform* t = panel->transform();
    talents->upgradePrices = content.prices;
    BuildCards(talents, content);

    widgets.AddText("CombatCaption", t, {-250, -110}, "Combat", {160, 30});
    talents->mainCombatValue = widgets.AddText("mainCombatValue", t, {-250, -140}, "0", {160, 30});
    talents->upgradeValue = widgets.AddText("upgradeValue", t, {0, -120}, "", {260, 30});
    talents->upgradePriceText = widgets.AddText("upgradePriceText", t, {250, -120}, "", {160, 30});
    talents->upgradeBtn = widgets.AddButton("upgradeBtn", t, {250, -170}, "Upgrade");
    OnTap(talents->upgradeBtn.get(), talents, &TalentsManager::UpgradeBtnClick);
    OnTap(widgets.AddButton("TalentCloseBtn", t, {-300, 200}, "Back"), talents, &TalentsManager::BackToMainMenu);
    // The label's builder takes no position, so it is placed afterwards through its UiRect.
    BuildCashLabel(t, "TalentsCashText")->gameObject()->GetComponent<UiRect>()->anchoredPosition = {300, 200};

    GameObject* tick = GameObject::Create("TalentsRouletteSound", t);
    auto* source = tick->AddComponent<AudioSource>();
    // Keeps the source silent on waking; the tick should sound only when it is asked for.
    source->playOnAwake = false;
    talents->audioSource = source;
    // The clip is shared by name: it is registered only when the lookup finds nothing, so building
    // the panel again reuses the first one.
    talents->audioClip = AudioClips::Get("talent-tick");
    if (!talents->audioClip) talents->audioClip = AudioClips::Register("talent-tick", 0.05);

    // Has to stay the last child added to the panel, since a later one would be drawn over the
    // popup and could take its taps.
    BuildResultPopup(talents, t);
    panel->SetActive(false);
    return talents;
}

// Fills two lists in step, selectedIndicator and itemsList, and returns the screen with its equip,
// buy and back buttons not yet wired.
TeamSelection* BuildTeamSelectionPanel(Transform* parent) {
    WakeScope scope;
    const std::vector<TeamMemberContent> members = LoadTeamContent();
    GameObject* panel = widgets.AddPanel("teamSelectionPanel", parent, true);
    auto* team = panel->AddComponent<TeamSelection>();
    Transform* t = panel->transform();

    // The models and the entry buttons hang under separate parents, so an entry's model is reached
    // through itemsList and not through its button.
    GameObject* view = widgets.Widget("teamView", t, {120, 60}, {360, 260});
    Transform* list = widgets.Widget("TeamEntries", t, {0, -170}, {600, 80})->transform();
    for (std::size_t i = 0; i < members.size(); ++i) {
        const TeamMemberContent& c = members[i];
        const int n = static_cast<int>(i);
        // Entries run left to right, 200 apart: three members stand at x = -200, 0 and 200. Object
        // names count from 1, while the index passed on a tap counts from 0.
        Button* b = widgets.AddButton("TeamEntry_" + std::to_string(i + 1), list,
                                      {-200.0f + 200.0f * static_cast<float>(i), 0}, c.name);
        Image* indicator = widgets.AddImage("SelectedIndicator", b->transform(), {0, 0}, "entry_selected");
        indicator->raycastTarget = false;
        Image* equipped = widgets.AddImage("Equipped", b->transform(), {60, 15}, "team_equipped", {30, 30});
        equipped->raycastTarget = false;
        // Pushed once per member, like the itemsList entry below, so one index selects the
        // matching indicator and entry. Skipping a member in only one of the lists would shift the
        // rest.
        team->selectedIndicator.emplace_back(indicator->gameObject());
        // The index is captured by value because the listener outlives this pass of the loop.
        OnTap(b, team, [n](TeamSelection& s) { s.SelectTeamMember(n); });

        GameObject* model = GameObject::Create("TeamModel_" + c.name, view->transform());
        model->AddComponent<ItemRotationScript>();
        TeamSelection::ItemsList entry;
        entry.memberName = c.name;
        entry.teamMembers = model;
        entry.memberPrice = c.price;
        entry.healthValue = c.health;
        entry.damageValue = c.damage;
        entry.fireRateValue = c.fireRate;
        entry.accuracyValue = c.accuracy;
        entry.equippedImage = equipped->gameObject();
        team->itemsList.push_back(std::move(entry));
    }

    GameObject* stats = widgets.Widget("teamStats", t, {-250, 60}, {260, 260});
    Transform* st = stats->transform();
    team->memberName = widgets.AddText("memberName", st, {0, 110});
    team->memberPrice = widgets.AddText("memberPrice", st, {0, 75});
    struct Bar {
        const char* filler;
        const char* caption;
        Ref<Image> TeamSelection::*field;
    };
    float y = 30;
    // One row per stat, top to bottom. With y starting at 30 and dropping 35 each time, the bars
    // sit at 30, -5, -40 and -75.
    for (const Bar& bar : {Bar{"healthFiller", "Health", &TeamSelection::healthFiller},
                           Bar{"damageFiller", "Damage", &TeamSelection::damageFiller},
                           Bar{"fireRateFiller", "Fire Rate", &TeamSelection::fireRateFiller},
                           Bar{"accuracyFiller", "Accuracy", &TeamSelection::accuracyFiller}}) {
        // The caption's object name is derived from the bar's, as in "healthFillerCaption".
        widgets.AddText(std::string(bar.filler) + "Caption", st, {-90, y}, bar.caption, {80, 30});
        Image* image = widgets.AddImage(bar.filler, st, {40, y}, "stat_bar", {160, 18});  // thinner than its row
        image->type = Image::Type::Filled;
        // Bars start empty; the member's values go into itemsList and not into the bars.
        image->setFillAmount(0.0f);
        team->*bar.field = image;
        y -= 35;
    }

    // Both are attached by the screen itself the first time it opens.
    team->selectBtn = widgets.AddButton("TeamSelectBtn", t, {300, -100}, "Equip");
    // Shares its position with TeamSelectBtn, so the two are alternatives: with both active, this
    // one, added later, would cover the other.
    team->purchaseBtn = widgets.AddButton("TeamPurchaseBtn", t, {300, -100}, "Buy");
    // Kept in no field, so the caller has to find it by this name to wire it.
    widgets.AddButton("TeamBackBtn", t, {-300, 200}, "Back");
    BuildCashLabel(t, "TeamCashText")->gameObject()->GetComponent<UiRect>()->anchoredPosition = {300, 200};
    panel->SetActive(false);
    return team;
}
