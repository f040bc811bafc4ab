// A weapon purchase killed at each of its writes: whatever moment the process dies, the
// store holds either the old balance without the weapon or the new balance with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "frontend/item_selection_manager.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "scenes/main_menu/menu_panels.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"
#include "platform/prefs/prefs_test_dir.h"

namespace {

using engine::PlayerPrefs;
using engine::SqlitePrefsStore;

constexpr int kCash = 5000;
constexpr int kCompleted = 0;

// The child: opens the shop on the disk store, shows the second weapon and buys it, with the
// process set to die after `writes` further writes. Exits 0 when the purchase ran through.
[[noreturn]] void BuyInChild(const std::filesystem::path& dir, int writes) {
    {
        TestRun run;
        PlayerPrefs::SetStore(SqlitePrefsStore::Open(dir));
        ItemSelectionManager* shop = BuildItemSelectionPanel(nullptr, "Not enough cash");
        run.StepFrames(1);
        while (shop->counter != 1) shop->OnNextItemClick();
        GameConfiguration::setTotalCash(kCash);
        SqlitePrefsStore::CrashAfterWritesForTest(writes);
        shop->purchaseBtn->Click();
        SqlitePrefsStore::CrashAfterWritesForTest(0);
    }
    _exit(kCompleted);
}

TEST(PurchaseKill, EveryKillPointLeavesAllOrNothing) {
    int completedAt = 0;
    int sawBefore = 0, sawAfter = 0;
    for (int writes = 1; writes <= 20 && completedAt == 0; ++writes) {
        SCOPED_TRACE("killed after write " + std::to_string(writes));
        engine::PrefsTestDir dir;
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) BuyInChild(dir.path(), writes);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        ASSERT_TRUE(code == kCompleted || code == SqlitePrefsStore::kCrashExitCode) << code;
        if (code == kCompleted) completedAt = writes;

        auto store = SqlitePrefsStore::Open(dir.path());
        const int cash = store->GetInt(GameConfiguration::CashKey, -1);
        const int owned = store->GetInt("PLUSER", 0);
        if (cash == kCash && owned == 0) ++sawBefore;
        else if (cash == kCash - 500 && owned == 1) ++sawAfter;
        else ADD_FAILURE() << "cash " << cash << ", PLUSER " << owned;
    }
    ASSERT_GT(completedAt, 0) << "the purchase never ran through";
    // Kills fell both before the purchase landed and after it.
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

}  // namespace
