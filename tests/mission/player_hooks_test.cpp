// The player-side kit hooks as the mission fills them: the sound switch every kit sound asks,
// the scope overlay, the stored auto-fire switch, and the weapon pickups with the pick-up
// weapons' fall-back through the player controller.
#include <gtest/gtest.h>

#include "custom_character_scene.h"

namespace {

TEST(PlayerHooksCases, KitSoundsFollowTheSoundManagerAndItsSwitch) {
    struct Case {
        bool manager;
        int soundOn;
        bool allowed;
    };
    // A missing manager silences the kit even with the switch on, and a present one still obeys
    // the switch. Both are needed for a sound.
    for (Case c : {Case{false, 1, false}, Case{true, 1, true}, Case{true, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.manager) + "/" + std::to_string(c.soundOn));
        TestRun run;
        // The switch is stored before the scene is built, so a manager that reads it on starting
        // sees the value of this case.
        TarkSoundManager::setSoundValue(c.soundOn);
        CharacterScene s;
        s.Build(c.manager);
        EXPECT_EQ(engine::fps::SoundAllowed(), c.allowed);
        auto clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"shot", 0.1, {}});
        // The return value says whether the clip was played, so this checks that the play call
        // itself asks the switch.
        EXPECT_EQ(engine::fps::PlayClipAtPoint(clip, {0, 0, 0}, 1.0f), c.allowed);
    }
}

// Building is left to the tests. They work through the rig, the counter and the controller that
// the scene sets up.
class PlayerHooksTest : public RuntimeFixture {
protected:
    CharacterScene scene;
};

TEST_F(PlayerHooksTest, ScopeOverlayOnlyForScopeWeapons) {
    scene.Build();
    auto* player = scene.rig.player.get();
    struct Case {
        int weapon;
        bool overlay;
    };
    // Weapon 6 brings up the overlay and weapon 1 does not, yet zooming hides the crosshair for
    // both.
    for (Case c : {Case{6, true}, Case{1, false}}) {
        SCOPED_TRACE(c.weapon);
        scene.rig.weapons->SelectWeapon(c.weapon);
        // The change of weapon needs time. Zooming too early would test the previous weapon, which
        // the ASSERT below rules out.
        StepSeconds(1.0);
        ASSERT_EQ(scene.rig.weapons->currentWeapon, c.weapon);
        player->ZoomIn();
        EXPECT_EQ(scene.zoomImage->activeSelf(), c.overlay);
        EXPECT_FALSE(scene.rig.crosshair->activeSelf());
        player->ZoomOut();
        EXPECT_FALSE(scene.zoomImage->activeSelf());
        EXPECT_TRUE(scene.rig.crosshair->activeSelf());
    }
}

TEST_F(PlayerHooksTest, AutoFireIsStoredAndOffShowsTheFireButtons) {
    scene.Build();
    auto* player = scene.rig.player.get();
    auto* image = engine::GameObject::Create("AutoFireBtn")->AddComponent<engine::Image>();
    player->autoFireButtonImage = image;
    // Each call flips the switch: the first turns auto-fire on and stores 1, the second turns it
    // off and stores 0. The button's sprite follows.
    scene.outcome->CheckAutoShoot();
    EXPECT_TRUE(player->autoFire);
    EXPECT_EQ(GameConfiguration::GetIntegerKeyValue(PrefKey::Autoshoot), 1);
    EXPECT_EQ(image->sprite, player->autoFireOnSprite);
    scene.outcome->FireBtnDisable(false);
    scene.outcome->CheckAutoShoot();
    EXPECT_FALSE(player->autoFire);
    // Reading with -1 as the default makes sure that 0 was really written.
    EXPECT_EQ(prefs().GetInt(PrefKey::Autoshoot, -1), 0);
    EXPECT_EQ(image->sprite, player->autoFireOffSprite);
    for (auto& b : scene.fireBtns) EXPECT_TRUE(b->activeSelf());
}

TEST_F(PlayerHooksTest, WeaponPickupsArmThePickUpWeaponsAndFallBackThroughTheController) {
    scene.Build();
    auto* counter = scene.counter.get();
    // The counter is told which two weapons count as pick-up weapons. Weapon 6 is not among them,
    // which the next test relies on.
    counter->m64PickUp_Weapon = scene.rig.weapons->Weapon(9);
    counter->scriflePickUp_Weapon = scene.rig.weapons->Weapon(5);
    struct Case {
        int number;
        int magazine;
        int fallBack;
    };
    // Weapon 9 holds 10 rounds and gives way to 8. Weapon 5 holds 16 and falls back to its own
    // number.
    for (Case c : {Case{9, 10, 8}, Case{5, 16, 5}}) {
        SCOPED_TRACE(c.number);
        auto* weapon = scene.rig.weapons->Weapon(c.number);
        // The weapon is taken away first, so owning it and having it in the selection cycle must
        // both come from the pickup.
        weapon->haveWeapon = weapon->cycleSelect = false;
        // Just 5 rounds are missing, so a whole magazine of 10 or 16 would go past the maximum and
        // has to be cut off there.
        weapon->ammo = weapon->maxAmmo - 5;
        // The overlay and the panel start in the opposite of the state expected later, so a check
        // cannot pass by chance.
        scene.zoomImage->SetActive(true);
        scene.weaponPanel->SetActive(false);

        auto* pickupObject = engine::GameObject::Create("WeaponPickup" + std::to_string(c.number));
        auto* pickup = pickupObject->AddComponent<engine::fps::WeaponPickup>();
        pickup->weaponNumber = c.number;
        // Lets the test see the pickup's removal, since the reference turns false when the object
        // is destroyed.
        engine::Ref<engine::GameObject> handle = pickupObject;
        pickup->PickUp(*scene.rig.weapons);
        EXPECT_TRUE(counter->isPickUpGun);
        EXPECT_TRUE(weapon->haveWeapon && weapon->cycleSelect);
        EXPECT_EQ(weapon->bulletsLeft, c.magazine);
        EXPECT_EQ(weapon->ammo, weapon->maxAmmo) << "one magazine, up to the maximum";
        EXPECT_FALSE(scene.zoomImage->activeSelf());
        StepSeconds(1.0);
        EXPECT_FALSE(handle);
        EXPECT_EQ(scene.rig.weapons->currentWeapon, c.number);

        // Shot dry: the counter drops it and switches through the controller (which also
        // toggles the weapon panel when the fall-back weapon is owned).
        GameConfiguration::SetIntegerKeyValue(std::string(GameConfiguration::WeaponCode(c.fallBack)), 1);
        // Both the magazine and the reserve are emptied. With rounds left in reserve the weapon
        // could reload and would not be dry.
        weapon->bulletsLeft = 0;
        weapon->ammo = 0;
        StepSeconds(1.0);
        EXPECT_FALSE(counter->isPickUpGun);
        EXPECT_FALSE(weapon->haveWeapon);
        EXPECT_EQ(scene.controller->CrntGun, c.fallBack);
        EXPECT_TRUE(scene.weaponPanel->activeSelf());
        // For weapon 5 the number stays the same although haveWeapon was cleared, because there
        // the fall-back is the same slot.
        EXPECT_EQ(scene.rig.weapons->currentWeapon, c.fallBack);
    }
}

TEST_F(PlayerHooksTest, OtherWeaponPickupsOnlyRaiseThePickUpFlag) {
    scene.Build();
    auto* weapon = scene.rig.weapons->Weapon(6);
    // Three rounds and a visible overlay are the marks to watch. For weapons 9 and 5 the pickup
    // fills the magazine and closes the overlay, while here both must stay as they are.
    weapon->bulletsLeft = 3;
    scene.zoomImage->SetActive(true);
    auto* pickup = engine::GameObject::Create("WeaponPickup6")->AddComponent<engine::fps::WeaponPickup>();
    pickup->weaponNumber = 6;
    pickup->PickUp(*scene.rig.weapons);
    EXPECT_TRUE(scene.counter->isPickUpGun);
    EXPECT_EQ(weapon->bulletsLeft, 3);
    EXPECT_TRUE(scene.zoomImage->activeSelf());
}

}  // namespace
