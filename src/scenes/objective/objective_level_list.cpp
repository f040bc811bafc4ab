// Building the objective levels' list. See objective_level_list.h.
#include "scenes/objective/objective_level_list.h"

#include "frontend/level_manager.h"
#include "scenes/content/objective_content.h"
#include "scenes/scene_widgets.h"

using namespace engine;

namespace {
// Builds a menu panel with one button per level of the loaded campaign, so the list grows with the
// content and not with the code. The panel and its LevelManager come first, then the texts and
// sprites, then the grid of level buttons with their hidden markers, and last the three bottom
// buttons. Taps on the level buttons are wired here, while the bottom buttons are only handed to
// the LevelManager as references.
const SceneWidgets widgets{{.widget = {160, 40}, .text = {160, 40}, .image = {160, 40}}};
constexpr int kPerRow = 5;
}  // namespace

LevelManager* BuildObjectiveLevelList(Transform* parent) {
    WakeScope scope;
    const ObjectiveContent campaign = LoadObjectiveContent();
    GameObject* panel = widgets.AddPanel("ObjectiveLevelsPanel", parent, true);
    auto* list = panel->AddComponent<LevelManager>();
    Transform* p = panel->transform();
    widgets.AddText("ObjectiveLevelsTitle", p, {0, 200}, "Objective Levels", {300, 40});
    list->CashTxt = widgets.AddText("ObjectiveCashTxt", p, {300, 200}, "0", {140, 30});
    list->LockedImage = Sprite("level_locked");
    list->UnlockedImage = Sprite("level_unlocked");
    for (std::size_t i = 0; i < campaign.levels.size(); ++i) {
        const int row = static_cast<int>(i) / kPerRow, column = static_cast<int>(i) % kPerRow;
        // Five buttons to a row: level 7 has i = 6, so row 1 and column 1, which puts it at (-120,
        // 10).
        const Vector2 at{-240.0f + 120.0f * static_cast<float>(column), 100.0f - 90.0f * static_cast<float>(row)};
        Button* b =
            widgets.AddButton("ObjectiveLevel_" + std::to_string(i + 1), p, at, std::to_string(i + 1), {90, 70});
        // The list reads the number label as the button's first child, the marker as its second.
        GameObject* marker =
            widgets.AddImage("Marker", b->transform(), {0, -30}, "level_marker", {70, 8})->gameObject();
        // The marker lies inside the button's own area, so it is kept out of tap detection.
        marker->GetComponent<Image>()->raycastTarget = false;
        marker->SetActive(false);
        const int val = static_cast<int>(i) + 1;
        OnTap(b, list, [val](LevelManager& m) { m.LevelClicked(val); });
        list->Levels.emplace_back(b);
    }
    list->backBtn = widgets.AddButton("ObjectiveBackBtn", p, {-300, -200}, "Back");
    list->selectBtn = widgets.AddButton("ObjectiveSelectBtn", p, {300, -200}, "Select");
    list->unlockLevelBtn = widgets.AddButton("ObjectiveUnlockBtn", p, {0, -200}, "Watch video: next level", {240, 40});
    panel->SetActive(false);
    return list;
}
