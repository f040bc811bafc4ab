// The ranking panel: each opening shows one list (one value per name in each points list, one
// row per value), the tabs switch the pages, the mark and the rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/ranking_manager.h"
#include "frontend/sample_item.h"
#include "frontend/tab_group.h"
#include "platform/ui/ui_query.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/scene_widgets.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// Builds the ranking panel under a canvas once per test and lets tests open and close it. Open and
// Close each run a frame after the switch, so the panel's own frame work is finished before a test
// reads the lists or the rows.
class RankingTest : public RuntimeFixture {
protected:
    void SetUp() override {
        PanelsContent content;
        // Each size of 3 expected below comes from these three players, and "Ann" is expected in
        // the top row because she stands first here.
        content.rankingPlayers = {{"Ann", "a", "gold"}, {"Bob", "b", "silver"}, {"Cid", "c", "bronze"}};
        canvas = SceneWidgets::AddCanvas("Canvas")->transform();
        ranking = BuildRankingPanel(canvas, content);
        StepFrames(1);
    }
    void Open() {
        ranking->gameObject()->SetActive(true);
        StepFrames(1);
    }
    void Close() {
        ranking->gameObject()->SetActive(false);
        StepFrames(1);
    }
    // Collects the rows in child order, which the tests read as top to bottom. Children without a
    // SampleItem are skipped, so anything else under the content panel does not count as a row.
    std::vector<SampleItem*> Rows() const {
        std::vector<SampleItem*> rows;
        for (int i = 0; i < ranking->contentPanel->childCount(); ++i)
            if (auto* row = ranking->contentPanel->GetChild(i)->gameObject()->GetComponent<SampleItem>())
                rows.push_back(row);
        return rows;
    }
    Transform* canvas = nullptr;
    RankingManager* ranking = nullptr;
};

TEST_F(RankingTest, EveryOpeningShowsOneListOfTheRightSize) {
    // One opening would not show leftovers: if values or rows were added instead of replaced, the
    // sizes would grow to 6 and 9 on the second and third.
    for (int opening = 1; opening <= 3; ++opening) {
        Open();
        for (const auto* list :
             {&ranking->talentsPointsList, &ranking->killsPointsList, &ranking->headshotsPointsList}) {
            EXPECT_EQ(list->size(), 3u) << "opening " << opening;
            // Ascending order matters to the tab test, which takes back() as the highest value.
            EXPECT_TRUE(std::is_sorted(list->begin(), list->end()));
        }
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 3u) << "opening " << opening;
        EXPECT_EQ(rows[0]->nameLabel->text, "Ann");
        const int points = std::stoi(rows[0]->pointsLabel->text);
        EXPECT_GE(points, 1001);
        EXPECT_LT(points, 3000);
        // The panel has to close here, or the next Open would set an active object active and
        // start nothing.
        Close();
    }
}

TEST_F(RankingTest, PointsAreDrawnInEachListsRange) {
    Open();
    struct Range {
        const std::vector<int>* list;
        int from, to;
    };
    // The ranges are half open and do not overlap: talents run from 1000 to 1999, kills from 2002
    // to 3999, head shots from 4002 to 5999.
    for (const Range& r : {Range{&ranking->talentsPointsList, 1000, 2000}, Range{&ranking->killsPointsList, 2002, 4000},
                           Range{&ranking->headshotsPointsList, 4002, 6000}})
        for (int v : *r.list) {
            EXPECT_GE(v, r.from);
            EXPECT_LT(v, r.to);
        }
    // The last draw is the last player's head-shot value.
    EXPECT_NE(
        std::find(ranking->headshotsPointsList.begin(), ranking->headshotsPointsList.end(), ranking->randomNumber),
        ranking->headshotsPointsList.end());
}

TEST_F(RankingTest, ATabShowsItsPageAndMarkAndRebuildsTheRows) {
    Open();
    auto r = ui::Press("KillsTab");
    ASSERT_TRUE(r.delivered) << r.reason();
    // The pages and rows are read only after this frame, which gives the tab switch time to
    // replace the old rows.
    StepFrames(1);
    EXPECT_TRUE(TestRun::LogContains("Tab Index : 1"));
    EXPECT_EQ(ranking->shownTab(), RankingManager::Kills);
    EXPECT_TRUE(ui::Find("KillsPage"));
    EXPECT_FALSE(ui::Find("TalentsPage"));
    EXPECT_TRUE(ui::Find("KillsTab/Selected"));
    EXPECT_FALSE(ui::Find("TalentsTab/Selected"));
    EXPECT_EQ(Rows().size(), 3u);
    // The list is sorted upwards, so its last value is the highest, and the first row has to carry
    // it.
    const int killsTop = ranking->killsPointsList.back();
    EXPECT_EQ(Rows()[0]->item.points, killsTop);
    // The tab chosen stays chosen when the panel opens again.
    Close();
    Open();
    EXPECT_EQ(ranking->shownTab(), RankingManager::Kills);
    EXPECT_EQ(Rows().size(), 3u);
}

}  // namespace

// The rows stand one under the other inside the list, the first at its top, on every tab.
TEST_F(RankingTest, RowsStackTopDownInsideTheList) {
    Open();
    for (int tab : {0, 1}) {
        if (tab == 1) {
            ASSERT_TRUE(ui::Press("KillsTab").delivered);
            StepFrames(1);
        }
        // Fetched anew for each tab, because switching rebuilds the rows and pointers from the
        // previous round may be gone.
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 3u);
        auto list = ui::RectOnScreen(*ranking->contentPanel->gameObject());
        ASSERT_TRUE(list);
        // Screen y grows upwards, so the limit starts at the list's top edge and moves to each
        // row's lower edge in turn. A row may not reach above the limit, apart from 0.01 for
        // rounding, nor below the list.
        float above = list->yMax;
        for (const SampleItem* row : rows) {
            auto r = ui::RectOnScreen(*row->gameObject());
            ASSERT_TRUE(r);
            EXPECT_LE(r->yMax, above + 0.01f) << row->nameLabel->text << " lies over the row above it";
            EXPECT_GE(r->yMin, list->yMin);
            above = r->yMin;
        }
    }
}
