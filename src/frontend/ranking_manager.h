// The ranking panel of the main menu: players with points under three tabs (talents, kills,
// head shots). The ranking is decorative: its points are drawn at random each time the panel
// opens.
//
// Each opening draws one value per player name into each points list and the open tab's rows
// are rebuilt from scratch, so the panel shows the current list once however often it opens
// (the lists are cleared before drawing, the old rows removed before the new are added).
#pragma once

#include <string>
#include <vector>

#include "frontend/item.h"
#include "platform/engine.h"

class RankingManager : public engine::Behaviour {
public:
    enum Tab { Talents = 0, Kills = 1, Headshots = 2 };

    // Scene data.
    std::vector<Item> itemList;
    engine::Ref<engine::Transform> contentPanel;
    engine::Template ItemObject;  // the row template, carrying a SampleItem
    std::vector<int> talentsPointsList, killsPointsList, headshotsPointsList;
    std::vector<std::string> playerNamesList;
    int randomNumber = 0;
    Item item;

    void OnEnable() override;

    void RefreshDisplay(int index);
    void AddItems(int id);

    // The list a tab orders its rows by; talents for an index outside the three tabs.
    const std::vector<int>& PointsOf(int tab) const;
    int shownTab() const { return shownTab_; }

private:
    void DrawPoints();
    void ClearRows();
    void StackRow(engine::GameObject& row, std::size_t index) const;
    int shownTab_ = Talents;
};
