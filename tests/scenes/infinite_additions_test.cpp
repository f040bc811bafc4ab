// The gameplay scene's additions in the built "GamePlay_1": the level's pickups, doors and
// rocket launcher in the story mode, the infinite mode's spawner in place of the wave
// manager.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "mission/automate_level_manager.h"
#include "mission/bullets_all_pickup.h"
#include "mission/custom_character_controller.h"
#include "mission/missile_add_force.h"
#include "mission/pickup_coins.h"
#include "mission/rocket_launcher.h"
#include "mission/small_behaviours.h"
#include "mission_scene_support.h"
#include "platform/anim/anim.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/physics/physics.h"
#include "scenes/gameplay/additions.h"

namespace {

using namespace engine;
using namespace mission_test;

// Boots the gameplay scene from the full build list and compares what stands in it with what the
// content loaders return, so most expected counts follow the content. Settings that shape the
// scene (an owned weapon, the infinite mode) are stored first, then the scene boots, then frames
// are stepped before the results are read. The story tests go through one shared boot helper,
// while the infinite mode test boots the scene by name.
class GameplayAdditionsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each test gets its own run.
    TestRun run{BuildList()};

    void BootStory() { BootStoryInPlay(run); }
    // Stands the player on `point` (the drive tool's "move the player").
    void StandOn(GameObject* point) {
        GameObject* player = GameObject::FindWithTag("Player");
        // A failed assert here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(player, nullptr);
        player->transform()->setPosition(point->transform()->position());
        // Moving the player collects nothing by itself: the pickup has to act within these three
        // frames, as callers check the result straight afterwards.
        run.StepFrames(3);
    }
};

TEST_F(GameplayAdditionsTest, TheLevelCarriesItsPickupsDoorsAndLauncher) {
    BootStory();
    const LevelObjectsContent content = LoadLevelObjectsContent();
    // One row per family of objects named by prefix and index, which is why each prefix ends in a
    // space.
    struct Kind {
        const char* prefix;
        const char* tag;
        std::size_t expected;
        std::function<bool(GameObject&)> carries;
    };
    const Kind kinds[] = {
        {"HealthKit ", "pickuphealthkit", content.healthKits.size(),
         [](GameObject& g) { return g.GetComponent<fps::HealthPickup>() != nullptr; }},
        {"Coins ", "pickupcoins", content.coins.size(),
         [](GameObject& g) {
             auto* c = g.GetComponent<PickupCoins>();
             return c && c->pickupSound;
         }},
        {"Bullets ", "pickupbullets", content.bullets.size(),
         [](GameObject& g) {
             auto* b = g.GetComponent<BulletsAllpickup>();
             return b && b->pickupSound;
         }},
        {"Door ", "Door", content.doors.size(),
         [](GameObject& g) {
             // A door must start with its animator present but disabled.
             auto* a = g.GetComponent<Animator>();
             return a && !a->enabled() && g.GetComponent<BoxCollider>();
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.prefix);
        // With an empty content list the loop below would pass without checking anything.
        ASSERT_GT(k.expected, 0u);
        // Indices run from zero: three coin entries mean "Coins 0" to "Coins 2".
        for (std::size_t i = 0; i < k.expected; ++i) {
            GameObject* g = Find(k.prefix + std::to_string(i));
            ASSERT_NE(g, nullptr);
            EXPECT_TRUE(g->CompareTag(k.tag));
            EXPECT_TRUE(k.carries(*g));
        }
    }
    // A set, so several pickups of one weapon count once; the comparison below then demands
    // exactly weapons 5 and 9.
    std::set<int> pickupWeapons;
    for (auto* p : FindObjectsOfType<fps::WeaponPickup>()) {
        pickupWeapons.insert(p->weaponNumber);
        EXPECT_TRUE(p->pickupSound) << "weapon pickup " << p->weaponNumber << " has no sound";
    }
    auto* controller = CustomCharacterController::instance->get();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->flagCapturedSound);
    EXPECT_TRUE(controller->flagCapturedSound->clip);
    EXPECT_EQ(pickupWeapons, (std::set<int>{5, 9}));

    // The argument takes in inactive objects, as in Unity; no weapon has been switched to here, so
    // the launcher need not be active.
    auto* launcher = FindObjectOfType<RocketLauncher>(true);
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->rocketLauncherWeaponBehaviour->weaponNumber, content.rocketLauncher.weaponNumber);
    EXPECT_TRUE(launcher->fireButton && launcher->dummyFireButton && launcher->AutoFireBtn && launcher->spawnPoint);
    ASSERT_TRUE(static_cast<bool>(launcher->missile));
    // The checks need a live copy of the missile. No frame is stepped after this, so it cannot fly
    // or explode before they are done.
    GameObject* missile = Instantiate(launcher->missile, {0, 50, 0}, Quaternion::identity());
    ASSERT_NE(missile, nullptr);
    auto* blastSound = missile->GetComponent<AudioSource>();
    ASSERT_NE(blastSound, nullptr);
    EXPECT_TRUE(blastSound->clip);
    EXPECT_NE(missile->GetComponent<EnableDisableAudio>(), nullptr);
}

TEST_F(GameplayAdditionsTest, ACoinPickupPaysAtOnceAndShowsItsNote) {
    BootStory();
    const int before = GameConfiguration::GetIntegerKeyValue(GameConfiguration::CashKey);
    GameObject* coins = Find("Coins 0");
    ASSERT_NE(coins, nullptr);
    // Read before the player steps on the coins, because the object is gone afterwards.
    const int amount = coins->GetComponent<PickupCoins>()->CoinstoAdd;
    StandOn(coins);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(GameConfiguration::CashKey), before + amount);
    EXPECT_EQ(TextOf("CollectedText"), "Coin Added+1");
    EXPECT_EQ(Find("Coins 0"), nullptr);
}

TEST_F(GameplayAdditionsTest, TheLauncherSendsOneMissilePerReloadAndHidesAutoFire) {
    // Stored before the boot, so the scene already starts with weapon 17 owned.
    GameConfiguration::SetIntegerKeyValue(std::string(GameConfiguration::WeaponCode(17)), 1);
    BootStory();
    auto* controller = CustomCharacterController::instance->get();
    ASSERT_NE(controller, nullptr);
    controller->SwitchUnlockedWeapons(17);
    run.StepSeconds(1.0);
    auto* launcher = FindObjectOfType<RocketLauncher>();
    ASSERT_NE(launcher, nullptr) << "the launcher was not selected";
    EXPECT_FALSE(Shown("AutoShootBtn"));

    // One frame down and one frame up, so that two calls count as two separate presses.
    auto press = [&] {
        touch::TouchInput::Press("Fire");
        run.StepFrames(1);
        touch::TouchInput::Release("Fire");
        run.StepFrames(1);
    };
    press();
    EXPECT_EQ(launcher->missilesLaunched, 1);
    EXPECT_TRUE(Shown("DummyFireBtn"));
    // The missile leaves along the barrel, so its blast lands far from the player.
    auto* missile = FindObjectOfType<MissileAddForce>();
    ASSERT_NE(missile, nullptr);
    const Vector3 aim = fps::FPSPlayer::Current()->aimOrigin->forward();
    // For unit vectors, a dot product above 0.99 means the directions differ by less than about 8
    // degrees.
    EXPECT_GT(Vector3::Dot(missile->transform()->forward(), aim), 0.99f);
    // Must stay shorter than the reload, or the next press would rightly launch a second missile.
    run.StepSeconds(0.5);
    press();
    EXPECT_EQ(launcher->missilesLaunched, 1);
    // Used as a duration. Added to the half second already waited, it carries the run past the end
    // of the reload, so the third press launches missile number two.
    run.StepSeconds(launcher->nextFireTime);
    EXPECT_FALSE(Shown("DummyFireBtn"));
    press();
    EXPECT_EQ(launcher->missilesLaunched, 2);

    EXPECT_FALSE(fps::FPSPlayer::Current()->dead);

    controller->SwitchUnlockedWeapons(1);
    run.StepSeconds(1.0);
    EXPECT_TRUE(Shown("AutoShootBtn"));
}

TEST_F(GameplayAdditionsTest, TheInfiniteModeReplacesTheWaveManager) {
    // The mode has to be stored before the scene boots, since it decides whether the wave manager
    // or the spawner is present.
    GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, "Yes");
    GameConfiguration::SetIntegerKeyValue(PrefKey::SelectedGun, 1);
    ASSERT_TRUE(run.runtime().BootScene("GamePlay_1")) << run.runtime().fatalError();
    run.StepFrames(2);
    EXPECT_EQ(MyNPCWaveManager::instance->get(), nullptr);
    EXPECT_TRUE(Shown("Environment"));
    auto* spawner = FindObjectOfType<AutomateLevelManager>();
    ASSERT_NE(spawner, nullptr);
    const InfiniteContent content = LoadInfiniteContent();
    EXPECT_EQ(spawner->remainingEnemies, content.levels[0].enemies);
    std::size_t flags = 0;
    // The tag comparison adds 1 for a flag and 0 for other minimap items, so the sum is the number
    // of flags.
    for (auto* item : FindObjectsOfType<minimap::MinimapItem>()) flags += item->gameObject()->CompareTag("Flag");
    EXPECT_EQ(flags, content.flags.size());
    EXPECT_NE(Find("previousEnemyKillsText"), nullptr);
    // Nobody fights before the first wait is over.
    EXPECT_EQ(LiveEnemies().size(), 0u);
    // The limit is the content's own wait plus ten seconds of slack, so changing the wait does not
    // break the test.
    ASSERT_TRUE(StepUntil(
        run, [] { return !LiveEnemies().empty(); }, content.timeBeforeStartSpawning + 10.0));
    ASSERT_TRUE(StepUntil(
        run, [] { return Shown("ObjectivePanel"); }, 8.0));
    ASSERT_TRUE(Tap("ObjectiveOkBtn"));
    // The caption starts at zero even though the spawner holds the first level's full enemy count.
    EXPECT_EQ(TextOf("RemainingText"), "0");
}

}  // namespace
