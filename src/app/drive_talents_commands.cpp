// The talents and team drive commands. See drive_talents_commands.h.
#include "app/drive_talents_commands.h"

#include "app/drive.h"
#include "frontend/talents_manager.h"
#include "frontend/team_selection.h"
#include "state/game_configuration.h"

namespace squad {
namespace {

using engine::Json;

// The stored figures come first and need no screen. The "screen" part is added only when a
// TalentsManager exists, so a caller must be ready for an answer without that key.
DriveAnswer Talents(DriveSession& s, DriveArgs&) {
    // Starting from an explicit array keeps the answer a JSON list whatever the loop adds.
    Json slots = Json::array();
    for (int k = 0; k < GameConfiguration::TalentSlotCount; ++k)
        slots.push_back({{"slot", k},
                         {"unlocked", GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(k))},
                         {"level", GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemLevelKey(k))}});
    Json out = {{"talents", std::move(slots)},
                {"priceIndex", GameConfiguration::GetIntegerKeyValue(PrefKey::PriceIndex)},
                {"combatValue", GameConfiguration::GetIntegerKeyValue(PrefKey::CombatValue)}};
    if (TalentsManager* t = TalentsManager::instance->get()) {
        // A missing widget does not fail the command: the price becomes null and the two flags
        // that depend on a button or popup become false.
        Json screen = {{"open", t->gameObject()->activeInHierarchy()},
                       {"price", t->upgradePriceText ? Json(t->upgradePriceText->text) : Json(nullptr)},
                       {"upgradeInteractable", t->upgradeBtn && t->upgradeBtn->interactable()},
                       {"rouletteRunning", t->RouletteRunning()},
                       {"lastPick", t->randomNumber},
                       {"resultShown", t->unlockedPopup && t->unlockedPopup->activeSelf()}};
        // The title is given only while the popup is up, since its text could otherwise be left
        // from an earlier result.
        if (t->unlockedPopup && t->unlockedPopup->activeSelf() && t->popupTitle)
            screen["resultTitle"] = t->popupTitle->text;
        out["screen"] = std::move(screen);
    }
    return SettleDriveAnswer(s, std::move(out));
}

// Only the stored "teamMember" is sure to be in the answer. The member list is read from the
// screen's own items, so "members" and "screen" are both absent until a TeamSelection exists.
DriveAnswer Team(DriveSession& s, DriveArgs&) {
    Json out = {{"teamMember", GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_TEAM_MEMBER)}};
    if (TeamSelection* t = TeamSelection::instance->get()) {
        // With no items this still answers an empty list, not null.
        Json members = Json::array();
        for (const TeamSelection::ItemsList& m : t->itemsList)
            members.push_back({{"name", m.memberName}, {"price", m.memberPrice}, {"owned", TeamSelection::Owned(m)}});
        out["members"] = std::move(members);
        out["screen"] = {
            {"open", t->gameObject()->activeInHierarchy()}, {"onShow", t->counter}, {"equipped", t->selectedMember}};
    }
    return SettleDriveAnswer(s, std::move(out));
}

}  // namespace

void AddTalentsDriveCommands(DriveRegistry& registry) {
    registry.Add(
        {"talents", {}, true, "talents: the stored talent levels, upgrades and combat value, and the screen", Talents});
    registry.Add({"team", {}, true, "team: the stored team mate, who is owned, and the screen", Team});
}

}  // namespace squad
