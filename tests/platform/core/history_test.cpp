// Whole-run records stay bounded: the newest entries are kept in order, the oldest go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/history.h"
#include "platform/device/application.h"
#include "platform/engine.h"

using namespace engine;

TEST(History, KeepsTheNewestEntriesInOrderWithinItsLimit) {
    std::vector<int> h;
    for (int i = 1; i <= 1000; ++i) {
        AppendToHistory(h, i, 8);
        ASSERT_LE(h.size(), 8u);
        ASSERT_EQ(h.back(), i);
        if (i >= 4)  // the newest half of the limit is always there, oldest first
            ASSERT_EQ(std::vector<int>(h.end() - 4, h.end()), (std::vector<int>{i - 3, i - 2, i - 1, i}));
    }
}

// A run that opens addresses for ever (a player tapping "Rate" after every mission) keeps a
// bounded record of them, the newest last.
TEST(History, OpenedAddressesOfALongRunStayBounded) {
    Runtime rt;
    for (int i = 0; i < 3 * static_cast<int>(kHistoryLimit); ++i)
        Application::OpenURL("https://squad.invalid/" + std::to_string(i));
    EXPECT_LE(Application::OpenedURLs().size(), kHistoryLimit);
    EXPECT_GE(Application::OpenedURLs().size(), kHistoryLimit / 2);
    EXPECT_EQ(Application::OpenedURLs().back(), "https://squad.invalid/" + std::to_string(3 * kHistoryLimit - 1));
}
