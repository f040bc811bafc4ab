// Coin and ammunition pickups: what they pay, the collected note, the result screen's view
// of coins, and pickups that meet a scene without the pieces they look for.
#include <gtest/gtest.h>

#include "mission/bullets_all_pickup.h"
#include "mission/pickup_coins.h"
#include "platform/kits/fps/world_objects.h"
#include "platform/physics/physics.h"
#include "wave_test_scene.h"

namespace {

// Shares a wave scene and the "collected" note. Tests make pickups with Pickup, let a frame pass
// so that they start, and then call PickUpItem directly in place of a contact.
class PickupsTest : public RuntimeFixture {
protected:
    WaveScene scene;
    engine::Ref<engine::Text> collected;

    // Called by the tests and not from a set-up step, so that a test can store cash first or build
    // a different scene.
    void Build() {
        scene.Build({1, {10}});
        auto* note = engine::GameObject::Create("CollectedText");
        note->SetActive(false);
        // The outcome controller and the fixture point at the same text, so the tests read exactly
        // what a pickup wrote.
        collected = scene.outcome->CollectedText = note->AddComponent<engine::Text>();
        StepFrames(1);
    }
    static int Cash() { return GameConfiguration::GetIntegerKeyValue(GameConfiguration::CashKey); }
    // Looks the player up afresh on each call and follows the result without a check, so it must
    // not be used once the player has been destroyed.
    static engine::fps::WeaponBehavior* InHand() { return engine::fps::FPSPlayer::Current()->weapons->CurrentWeapon(); }

    template <class T>
    T* Pickup(const char* name) {
        auto* g = engine::GameObject::Create(name);
        g->transform()->setPosition({0, 300, 0});
        return g->AddComponent<T>();
    }
};

TEST_F(PickupsTest, AmmunitionFillsToTheMaximumOrAddsItsRounds) {
    struct Case {
        int missing, ammoToAdd;
        const char* note;
        int ammoAfterFromMax;
    };
    // The last column is how far below the maximum the ammunition ends. Missing 10 with 30 offered
    // overshoots, so it is filled up and reported as "Max Ammo". Missing 40 ends 10 short.
    const Case cases[] = {
        {10, 30, "Max Ammo", 0},
        {40, 30, "Ammo Added+30", 10},
        {30, 30, "Ammo Added+30", 0},  // exactly full is not more than the maximum
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        engine::fps::WeaponBehavior* weapon = InHand();
        ASSERT_NE(weapon, nullptr);
        weapon->ammo = weapon->maxAmmo - c.missing;
        // Hides the note again, so that its being active below is the work of this pickup and not
        // of the previous case.
        collected->gameObject()->SetActive(false);
        auto* p = Pickup<BulletsAllpickup>("Ammo");
        p->ammoToAdd = c.ammoToAdd;
        StepFrames(1);
        // Taken while the object still exists. The reference turns false once the object is
        // destroyed, which a raw pointer could not show.
        engine::Ref<engine::GameObject> obj = p->gameObject();
        p->PickUpItem();
        p->PickUpItem();  // a second contact in the same frame pays nothing more
        EXPECT_EQ(weapon->ammo, weapon->maxAmmo - c.ammoAfterFromMax);
        EXPECT_EQ(collected->text, c.note);
        EXPECT_TRUE(collected->gameObject()->activeSelf());
        StepFrames(1);
        EXPECT_FALSE(obj) << "the pickup is removed";
    }
}

TEST_F(PickupsTest, ThreeCoinsPayAtOnceAndTheResultShowsThemWithoutPayingAgain) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 1000);
    Build();
    for (int i = 0; i < 3; ++i) {
        auto* coin = Pickup<PickupCoins>("Coin");
        StepFrames(1);
        coin->PickUpItem();
        // The object lives on until the frame ends, so a second contact is possible and must not
        // pay again.
        coin->PickUpItem();
    }
    StepFrames(1);
    // Three coins at 50 each on top of 1000 make 1150. Six paid calls would have made 1300.
    EXPECT_EQ(Cash(), 1150);
    EXPECT_EQ(scene.waves->CoinsCollected, 3);
    // The note names the single coin just taken, not the running count.
    EXPECT_EQ(collected->text, "Coin Added+1");
    EXPECT_TRUE(engine::FindObjectsOfType<PickupCoins>(true).empty());

    // The failed mission's credit: kills × 200 plus the seconds left; the coins are only shown.
    scene.waves->min = 0;
    scene.waves->sec = 30;
    // This equals the ten enemies of the scene's wave, so no kill is credited.
    scene.waves->totalEnemies_To_Be_Killed = 10;
    scene.waves->GameFailrComplete();
    const int levelCash = 30;  // no kills, 30 seconds left
    EXPECT_EQ(Cash(), 1150 + levelCash);
    // The screen shows 150 for the coins plus 30 for the mission, 180 in all, while the stored
    // cash rose by just the 30 because the coins had been paid on contact.
    EXPECT_EQ(scene.totalCashText->text, std::to_string(150 + levelCash));
}

TEST_F(PickupsTest, PickupsWithoutTheNoteOrThePlayerDoNotCrash) {
    // No outcome controller note: cash and ammunition still arrive, nothing is shown.
    Build();
    // Clears the controller's reference alone. The text object lives on in the fixture, which is
    // how the test can see that it stayed hidden.
    scene.outcome->CollectedText = engine::Ref<engine::Text>();
    auto* coin = Pickup<PickupCoins>("Coin");
    auto* ammo = Pickup<BulletsAllpickup>("Ammo");
    StepFrames(1);
    InHand()->ammo = 0;
    coin->PickUpItem();
    ammo->PickUpItem();
    EXPECT_EQ(Cash(), 50);
    // The test sets no ammoToAdd, so the 30 is the pickup's own default.
    EXPECT_EQ(InHand()->ammo, 30);
    EXPECT_FALSE(collected->gameObject()->activeSelf());

    // No player at all: the ammunition pickup stays for later, the coin still pays.
    engine::Destroy(scene.player.get());
    // Destruction is completed by the frame, so the next pickup starts in a scene that has no
    // player.
    StepFrames(1);
    auto* lonely = Pickup<BulletsAllpickup>("Ammo2");
    StepFrames(1);
    lonely->PickUpItem();
    StepFrames(1);
    // Found by name after another frame, so the refused pickup was not removed.
    EXPECT_NE(engine::GameObject::Find("Ammo2"), nullptr);
    EXPECT_TRUE(LogContains("BulletsAllpickup: no player weapons to fill; the pickup stays"));
}

TEST_F(PickupsTest, AnUncarriedWeaponBecomesCarriedAndIsSelected) {
    engine::fps::WeaponDef second;
    second.weaponNumber = 5;
    second.name = "Weapon5";
    WaveSceneDef def{1, {10}};
    def.extraWeapons.push_back(second);
    scene.Build(def);
    StepFrames(1);
    auto* weapons = engine::fps::FPSPlayer::Current()->weapons.get();
    engine::fps::WeaponBehavior* first = weapons->CurrentWeapon();
    ASSERT_NE(first, nullptr);
    // The weapon in hand is marked as not carried, a state in which adding rounds alone would
    // leave it unusable.
    first->haveWeapon = false;
    auto* ammo = Pickup<BulletsAllpickup>("Ammo");
    StepFrames(1);
    ammo->PickUpItem();
    EXPECT_TRUE(first->haveWeapon);
    // Changing weapons takes time, so the selection is read a second later.
    StepSeconds(1.0);
    EXPECT_EQ(weapons->currentWeapon, first->weaponNumber);
}

TEST_F(PickupsTest, StuckDecalsAndArrowsAreHandedBackAndAPooledPickupReturnsToItsPool) {
    Build();
    // Two separate pools, so a decal returned to the pickup's pool instead of its own would be
    // noticed.
    const int decalPool = engine::fps::ObjectPools::Register("decals");
    const int pickupPool = engine::fps::ObjectPools::Register("ammo pickups");
    auto* ammo = Pickup<BulletsAllpickup>("Ammo");
    ammo->objectPoolIndex = pickupPool;
    // Decal and arrow are children of the pickup and would be destroyed along with it unless they
    // are detached first.
    auto* decal = engine::GameObject::Create("Decal", ammo->transform());
    decal->AddComponent<engine::fps::Decal>()->poolIndex = decalPool;
    auto* arrow = engine::GameObject::Create("Arrow", ammo->transform());
    arrow->AddComponent<engine::fps::StuckArrow>();
    StepFrames(1);
    ammo->PickUpItem();
    EXPECT_FALSE(decal->activeSelf());
    EXPECT_EQ(decal->transform()->parent(), nullptr);
    EXPECT_EQ(engine::fps::ObjectPools::Available(decalPool), 1u);
    EXPECT_EQ(arrow->transform()->parent(), nullptr);
    EXPECT_EQ(arrow->tag(), "Usable");
    // The test adds no rigid body itself, so finding one here means it came with the arrow's
    // component or its release.
    auto* body = arrow->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->useGravity());
    const float y = arrow->transform()->position().y;
    StepSeconds(0.5);
    EXPECT_LT(arrow->transform()->position().y, y) << "the released arrow falls";
    // Taking from the pool returns the very same object, so the decal was kept for reuse and not
    // replaced.
    EXPECT_EQ(engine::fps::ObjectPools::Take(decalPool), decal);
    EXPECT_EQ(engine::fps::ObjectPools::Take(pickupPool), nullptr) << "the removed pickup is not handed out again";
}

}  // namespace
