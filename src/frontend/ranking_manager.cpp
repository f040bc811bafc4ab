// See ranking_manager.h.
#include "frontend/ranking_manager.h"

#include <algorithm>

#include "frontend/sample_item.h"

using namespace engine;

// Builds the ranking from three lists of random points. Opening the panel draws the lists, then
// rebuilds the rows for the tab last shown; choosing a tab through RefreshDisplay rebuilds rows
// from the lists already drawn. DrawPoints must run before AddItems, which makes one row per drawn
// value.
void RankingManager::OnEnable() {
    DrawPoints();
    RefreshDisplay(shownTab_);
}

void RankingManager::DrawPoints() {
    struct Draw {
        std::vector<int>* list;
        int from, to;
    };
    const Draw draws[] = {
        {&talentsPointsList, 1000, 2000}, {&killsPointsList, 2002, 4000}, {&headshotsPointsList, 4002, 6000}};
    for (const Draw& d : draws) d.list->clear();
    for (std::size_t i = 0; i < playerNamesList.size(); ++i) {
        for (const Draw& d : draws) {
            randomNumber = Random::Range(d.from, d.to);
            d.list->push_back(randomNumber);
            // Ascending order is what AddItems relies on when it reads from the back.
            std::sort(d.list->begin(), d.list->end());
        }
    }
}

const std::vector<int>& RankingManager::PointsOf(int tab) const {
    if (tab == Kills) return killsPointsList;
    if (tab == Headshots) return headshotsPointsList;
    return talentsPointsList;
}

void RankingManager::RefreshDisplay(int index) { AddItems(index); }

void RankingManager::ClearRows() {
    if (!contentPanel) return;
    for (int i = contentPanel->childCount() - 1; i >= 0; --i) {
        GameObject* row = contentPanel->GetChild(i)->gameObject();
        // Hidden at once so the list never shows old and new rows together; gone at frame end.
        row->SetActive(false);
        Destroy(row);
    }
}

// The list lays its rows out top down, one under the other, as they were added.
void RankingManager::StackRow(GameObject& row, std::size_t index) const {
    auto* rect = row.GetComponent<UiRect>();
    const auto* list = contentPanel->gameObject()->GetComponent<UiRect>();
    if (!rect || !list) return;
    float top = list->sizeDelta.y / 2;
    // The half centres the row: list height 600 and row height 100 give 250, then 150.
    rect->anchoredPosition.y = top - rect->sizeDelta.y * (static_cast<float>(index) + 0.5f);
}

void RankingManager::AddItems(int id) {
    // Stored before the early return, so the next opening comes back to this tab even if no row
    // could be built.
    shownTab_ = id;
    ClearRows();
    if (!contentPanel || !ItemObject || itemList.empty()) return;
    const std::vector<int>& points = PointsOf(id);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Fewer items than points repeat: with 4 items, row 5 takes item 1. The copy leaves
        // itemList unchanged.
        item = itemList[i % itemList.size()];
        item.points = points[points.size() - 1 - i];  // highest first
        GameObject* row = Instantiate(ItemObject, {}, Quaternion::identity(), contentPanel.get());
        if (auto* sample = row->GetComponent<SampleItem>()) sample->SetUp(item, this);
        // Placed by i, not by sibling index: the cleared rows remain children until the frame
        // ends.
        StackRow(*row, i);
    }
}
