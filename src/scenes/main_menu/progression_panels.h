// Builders for the main menu's two progression screens, each under `parent` (the menu's
// canvas), hidden, its content read and checked (resources/content/talents.json, team.json;
// a wrong file throws engine::ContentError naming the file, the entry and the problem).
#pragma once

#include "platform/engine.h"

class TalentsManager;
class TeamSelection;

// "talentPanel" carrying TalentsManager: the cards "TalentCard_1" to "TalentCard_6" (children
// "Highlight", "Name", "Level", "Lock"), the texts "upgradePriceText", "upgradeValue",
// "mainCombatValue", the cash label "TalentsCashText", the buttons "upgradeBtn" and
// "TalentCloseBtn" (BackToMainMenu), and last, over the rest, the result popup
// "UnlockedPopup" (hidden; it covers the screen and a tap anywhere on it closes it) with
// "popupUnlock", "popupTitle", "popupMsg", "popupItem", "popupItemCuurentValue",
// "popupItemNextValue", "popupCurrentCombatValue", "popupNextCombatValue", "popupCurrentLvl",
// "popupNextLvl". The roulette ticks on "TalentsRouletteSound".
TalentsManager* BuildTalentsPanel(engine::Transform* parent);

// "teamSelectionPanel" carrying TeamSelection: the entry buttons "TeamEntry_1" to "TeamEntry_3"
// (children "SelectedIndicator", "Equipped"), the models "TeamModel_<name>" under "teamView",
// the texts "memberName", "memberPrice", the bars "healthFiller", "damageFiller",
// "fireRateFiller", "accuracyFiller", the cash label "TeamCashText", and the buttons
// "TeamSelectBtn" (equip), "TeamPurchaseBtn" (buy) and "TeamBackBtn", which the caller wires.
TeamSelection* BuildTeamSelectionPanel(engine::Transform* parent);
