// Multi-key changes killed at each of their writes: whatever moment the process dies, the
// store holds the change whole or not at all (the weapon without its price, the price
// without the weapon, a prize without its claim or an environment marked done without its
// first level are the faults this catches).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "frontend/daily_rewards_hook.h"
#include "frontend/item_selection_manager.h"
#include "platform/kits/dailyrewards/daily_rewards.h"
#include "platform/prefs/prefs_test_dir.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "scenes/main_menu/menu_panels.h"
#include "state/game_configuration.h"
#include "support/runtime_fixture.h"

namespace {

using engine::PlayerPrefs;
using engine::PrefsStore;
using engine::SqlitePrefsStore;
using engine::dailyrewards::DailyRewards;

// Runs a change in a forked child that is made to die after its first, second, third write and so
// on, then opens the store in the parent and judges what is on disk. Each KillCase supplies the
// starting state, the change and the judge. EveryMultiKeyChangeIsAllOrNothing raises the write
// number until the child finishes normally, so the kills cover the change from its first write on.
// The exit code tells a finished child from a killed one.
constexpr int kCash = 5000;
constexpr int kCompleted = 0;

// Before and After are the two exact states a case allows; a judge returns Torn for anything else.
enum class Outcome { Before, After, Torn };

struct KillCase {
    const char* name;
    // Runs in the child on the disk store: `prepare` writes what the change starts from,
    // `change` is the change killed at each write.
    std::function<void(TestRun&)> prepare;
    std::function<void(TestRun&)> change;
    // Runs in the parent on a newly opened store, so it can rely only on what reached the disk,
    // not on objects the child built.
    std::function<Outcome(PrefsStore&)> judge;
};

// The case functions capture nothing, so prepare passes its object to change through these
// pointers. They are set in the child after the fork; the parent's copies stay null.
ItemSelectionManager* gShop = nullptr;
DailyRewards* gKit = nullptr;

const KillCase kCases[] = {
    {"weapon purchase",
     [](TestRun& run) {
         gShop = BuildItemSelectionPanel(nullptr, "Not enough cash");
         run.StepFrames(1);
         while (gShop->counter != 1) gShop->OnNextItemClick();
         GameConfiguration::setTotalCash(kCash);
     },
     [](TestRun&) { gShop->purchaseBtn->Click(); },
     [](PrefsStore& s) {
         // The default of -1 makes a missing cash key match neither state. The weapon costs 500,
         // so After means 4500 cash and the weapon owned.
         const int cash = s.GetInt(GameConfiguration::CashKey, -1), owned = s.GetInt("PLUSER", 0);
         if (cash == kCash && owned == 0) return Outcome::Before;
         if (cash == kCash - 500 && owned == 1) return Outcome::After;
         return Outcome::Torn;
     }},
    {"daily cash prize",
     [](TestRun&) {
         engine::dailyrewards::RewardClock::SetFixed(1'700'000'000.0);
         engine::WakeScope scope;
         gKit = TestRun::Spawn<DailyRewards>("DailyRewardDialog");
         gKit->prizes = {{"500 Cash", "Cash", 500}, {"SNIPER", "SNIPER", 1}};
         gKit->onClaim = &DailyRewardsHook::OnClaim;
         GameConfiguration::setTotalCash(kCash);
     },
     [](TestRun&) { gKit->Claim(); },
     [](PrefsStore& s) {
         const int cash = s.GetInt(GameConfiguration::CashKey, -1);
         const bool claimed = s.HasKey(DailyRewards::kLastClaimKey);
         if (cash == kCash && !claimed) return Outcome::Before;
         // After needs three things together: 5000 + 500 cash, a stored claim time and the next
         // day moved to index 1.
         if (cash == kCash + 500 && claimed && s.GetInt(DailyRewards::kNextDayKey, 0) == 1) return Outcome::After;
         return Outcome::Torn;
     }},
    {"first opening of the level selection", [](TestRun&) {},
     [](TestRun& run) {
         auto* shop = engine::GameObject::Create("ShopStandIn");
         shop->SetActive(false);
         BuildLevelSelectionPanel(nullptr, shop);
         run.StepFrames(1);
     },
     [](PrefsStore& s) {
         // Nothing is prepared, so both keys are absent and read 0 until the opening writes them;
         // they must become 1 together.
         const int once = s.GetInt(GameConfiguration::OnceEnvironmentKey(0), 0);
         const int levels = s.GetInt(GameConfiguration::CompleteLevelKey(0), 0);
         if (once == 0 && levels == 0) return Outcome::Before;
         if (once == 1 && levels == 1) return Outcome::After;
         return Outcome::Torn;
     }},
};

// Plays one case in the forked child and ends the process there. The inner block destroys the
// TestRun before _exit, which runs no destructors. _exit also skips the exit handlers and buffered
// output inherited from the parent, which would otherwise run or print twice.
[[noreturn]] void RunInChild(const KillCase& c, const std::filesystem::path& dir, int writes) {
    {
        TestRun run;
        PlayerPrefs::SetStore(SqlitePrefsStore::Open(dir));
        c.prepare(run);
        // Armed only after prepare, so the count covers the writes of the change alone.
        SqlitePrefsStore::CrashAfterWritesForTest(writes);
        c.change(run);
        // Disarmed so that writes made while the run is torn down cannot end a child whose change
        // has finished.
        SqlitePrefsStore::CrashAfterWritesForTest(0);
    }
    _exit(kCompleted);
}

TEST(KillAtEachWrite, EveryMultiKeyChangeIsAllOrNothing) {
    for (const KillCase& c : kCases) {
        SCOPED_TRACE(c.name);
        int completedAt = 0, before = 0, after = 0;
        // The first child that finishes ends the loop. A change of four writes, for example, is
        // killed after 1, 2, 3 and 4 and finishes at 5. The limit of 30 keeps a change that does
        // not finish from looping for ever.
        for (int writes = 1; writes <= 30 && completedAt == 0; ++writes) {
            SCOPED_TRACE("killed after write " + std::to_string(writes));
            // A new directory for each attempt, so no attempt starts from what a killed one left
            // behind.
            engine::PrefsTestDir dir;
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) RunInChild(c, dir.path(), writes);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            // Any other exit code means the child failed for its own reasons, and its store would
            // say nothing about the kill.
            ASSERT_TRUE(code == kCompleted || code == SqlitePrefsStore::kCrashExitCode) << code;
            if (code == kCompleted) completedAt = writes;
            // Opened only after waitpid, when the child has ended and can write no more.
            auto store = SqlitePrefsStore::Open(dir.path());
            switch (c.judge(*store)) {
                case Outcome::Before: ++before; break;
                case Outcome::After: ++after; break;
                case Outcome::Torn: ADD_FAILURE() << "the change landed in part"; break;
            }
        }
        ASSERT_GT(completedAt, 0) << "the change never ran through";
        // Kills fell both before the change landed and after it.
        EXPECT_GT(before, 0);
        EXPECT_GT(after, 0);
    }
}

}  // namespace
