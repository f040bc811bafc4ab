// The player controller: medikit count and button, contact reactions by tag, capture flags,
// doors, the in-mission weapon switch and the closest-enemy pick.
#include <gtest/gtest.h>

#include "custom_character_scene.h"
#include "mission/bullets_all_pickup.h"
#include "mission/look_at_enemy.h"
#include "mission/pickup_coins.h"
#include "platform/kits/minimap/minimap_item.h"

namespace {

using engine::GameObject;

// The scene is not built in advance, because several tests must fill the store before the
// controller reads it in Build(). Tests then act through contacts, direct calls or stepped frames.
class CustomCharacterTest : public RuntimeFixture {
protected:
    CharacterScene scene;
    // Reads the store itself, so a check does not depend on the count the controller keeps in its
    // own field.
    int Int(const std::string& key) { return GameConfiguration::GetIntegerKeyValue(key); }
};

TEST_F(CustomCharacterTest, StartReadsTheStockAndWeaponAndFollowsGrants) {
    // Stored before Build(), since the controller takes its medikit count and current gun from the
    // store when it starts.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT, 3);
    GameConfiguration::SetIntegerKeyValue(PrefKey::SelectedGun, 5);
    scene.Build();
    auto* c = scene.controller.get();
    EXPECT_EQ(CustomCharacterController::instance->get(), c);
    EXPECT_EQ(c->totalMedicKitsAvailable, 3);
    EXPECT_EQ(scene.medicKitText->text, "3");
    EXPECT_EQ(c->CrntGun, 5);
    EXPECT_EQ(c->medicKitImage.get(), scene.medicKitButton->GetComponent<engine::Image>());

    // A store change without the flag is not picked up; a grant raising it is, next frame.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT, 9);
    StepFrames(1);
    EXPECT_EQ(scene.medicKitText->text, "3");
    // The grant adds to what is stored, 9 + 2 = 11, and raises the flag. The silent write of 9
    // therefore becomes visible only now, together with the grant.
    GameConfiguration::setMediKit(2);
    StepFrames(1);
    EXPECT_EQ(c->totalMedicKitsAvailable, 11);
    EXPECT_EQ(scene.medicKitText->text, "11");
}

TEST_F(CustomCharacterTest, SecondControllerLeavesThePlayerBodyAlone) {
    scene.Build();
    auto* other = GameObject::Create("OtherPlayer");
    engine::Ref<CustomCharacterController> second = other->AddComponent<CustomCharacterController>();
    // The duplicate controller removes itself but must leave its object active, so only the Ref to
    // the component turns empty.
    StepFrames(2);
    EXPECT_FALSE(second);
    EXPECT_TRUE(other->activeSelf());
    EXPECT_EQ(CustomCharacterController::instance->get(), scene.controller.get());
}

TEST_F(CustomCharacterTest, MedikitHealsCappedStoresZeroThenOnlyLogs) {
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT, 1);
    scene.Build();
    auto* player = scene.rig.player.get();
    player->hitPoints = 50.0f;
    scene.controller->RefillPlayerHealth();
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f) << "200 capped at the maximum";
    EXPECT_FLOAT_EQ(player->healthBar->fillAmount(), 1.0f);
    EXPECT_EQ(scene.controller->totalMedicKitsAvailable, 0);
    EXPECT_EQ(scene.medicKitText->text, "0");
    // Proves that the last medikit is recorded as a written 0 rather than by removing the key.
    ASSERT_TRUE(prefs().HasKey(GameConfiguration::KEY_MEDIKIT));
    EXPECT_EQ(Int(GameConfiguration::KEY_MEDIKIT), 0);

    // With no medikits left, a press changes neither health nor store, so the count cannot go
    // below 0. It is still logged, which gives two log lines for two presses.
    player->hitPoints = 40.0f;
    scene.controller->RefillPlayerHealth();
    EXPECT_FLOAT_EQ(player->hitPoints, 40.0f);
    EXPECT_EQ(Int(GameConfiguration::KEY_MEDIKIT), 0);
    EXPECT_EQ(LogCount("Medic Button Clicked"), 2u);
}

TEST_F(CustomCharacterTest, TriggerReactionsByTag) {
    scene.Build();
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::CashKey, 100);
    auto* player = scene.rig.player.get();
    auto* weapon = scene.rig.weapons->CurrentWeapon();
    ASSERT_NE(weapon, nullptr);

    struct Case {
        const char* tag;
        bool withComponent;
        const char* sound;  // the managed sound that follows ("" = none)
        bool removed;       // the touched object is gone afterwards
    };
    // A pickup reacts only when its tag comes with its component; the bare tags must do nothing.
    // FinalDestination needs no component, and its object stays in the scene.
    const Case cases[] = {
        {"pickuphealthkit", true, "pickup_health", true},
        {"pickupcoins", true, "terminal_hacked", true},
        {"pickupbullets", true, "terminal_hacked", true},
        {"FinalDestination", false, "", false},
        {"pickuphealthkit", false, "", false},
        {"pickupcoins", false, "", false},
        {"pickupbullets", false, "", false},
        {"Untagged", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.withComponent ? " with its pickup" : " bare"));
        player->hitPoints = 50.0f;
        weapon->ammo = 10;
        const int cash = Int(GameConfiguration::CashKey);
        // Cleared on each pass so that LastSound() reports only what this contact played, and ""
        // when it played nothing.
        scene.sound->_audioSourceSFX->clip = nullptr;
        scene.collectedText->gameObject()->SetActive(false);

        GameObject* touched = scene.Touching(c.tag, c.tag, true);
        // The Ref turns empty when the object is destroyed, which is how removal is detected. The
        // raw pointer must not be used after the contact.
        engine::Ref<GameObject> handle = touched;
        if (c.withComponent) {
            if (std::string(c.tag) == "pickuphealthkit")
                touched->AddComponent<engine::fps::HealthPickup>()->healthToAdd = 30.0f;
            if (std::string(c.tag) == "pickupcoins") touched->AddComponent<PickupCoins>()->CoinstoAdd = 50;
            if (std::string(c.tag) == "pickupbullets") touched->AddComponent<BulletsAllpickup>()->ammoToAdd = 30;
        }
        // The object runs its first frame while parked far away, and only then is moved onto the
        // player. The three frames that follow leave time for the contact to be reported and
        // handled.
        StepFrames(1);
        scene.Arrive(touched);
        StepFrames(3);

        EXPECT_EQ(scene.LastSound(), c.sound);
        EXPECT_EQ(!handle, c.removed);
        const std::string tag = c.tag;
        const bool picked = c.withComponent;
        EXPECT_FLOAT_EQ(player->hitPoints, picked && tag == "pickuphealthkit" ? 80.0f : 50.0f);
        // Cash carries over from pass to pass, so it is compared with the amount at the start of
        // this one: 100 + 50 = 150 for the coins. Health and ammo are reset each time, giving 50 +
        // 30 = 80 and 10 + 30 = 40.
        EXPECT_EQ(Int(GameConfiguration::CashKey), cash + (picked && tag == "pickupcoins" ? 50 : 0));
        EXPECT_EQ(weapon->ammo, picked && tag == "pickupbullets" ? 40 : 10);
        if (picked && tag == "pickuphealthkit") {
            EXPECT_EQ(scene.collectedText->text, "Health +30");
            EXPECT_TRUE(scene.collectedText->gameObject()->activeSelf());
        }
        if (tag == "FinalDestination") {
            ASSERT_TRUE(handle);
            // Losing its tag is what stops the destination from reacting to a later contact.
            EXPECT_EQ(handle->tag(), "Untagged") << "fires once";
        }
        // Objects that were not picked up still sit on the player and would disturb the next case.
        if (handle) engine::Destroy(handle.get());
        StepFrames(1);
    }
}

// Every case creates its own TestRun and scene instead of using the fixture, so captured flags,
// stored mode and the destroyed outcome controller do not leak into the next one.
TEST(CustomCharacterCases, FlagIsCapturedOnceAndCountedInInfiniteMode) {
    struct Case {
        const char* mode;
        bool withOutcome;
        int counted;
        bool captured;
    };
    // Infinite mode captures and counts, "No" captures without counting, and without the outcome
    // controller the flag is neither captured nor counted.
    for (Case c : {Case{"Yes", true, 1, true}, Case{"No", true, 0, true}, Case{"Yes", false, 0, false}}) {
        SCOPED_TRACE(std::string(c.mode) + (c.withOutcome ? "" : " without outcome controller"));
        TestRun run;
        CharacterScene s;
        s.Build();
        GameConfiguration::SetStringKeyValue(PrefKey::InfiniteMode, c.mode);
        if (!c.withOutcome) {
            // The enemy counter sits on the same object, so this removes both. The frame lets the
            // removal take effect before the flag arrives.
            engine::Destroy(s.outcome->gameObject());
            run.StepFrames(1);
        }
        auto* sourceObject = GameObject::Create("flagCapturedSound");
        auto* source = sourceObject->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"flag", 1.0, {}});
        s.controller->flagCapturedSound = source;

        GameObject* flag = s.Touching("Flag", "Flag", true);
        auto* item = flag->AddComponent<engine::minimap::MinimapItem>();
        run.StepFrames(1);
        s.Arrive(flag);
        run.StepFrames(3);
        EXPECT_EQ(s.controller->flagCapturedNumbers, c.counted);
        EXPECT_EQ(!flag->activeSelf(), c.captured);
        EXPECT_EQ(item->itemHidden && item->circleAreaHidden, c.captured);
        EXPECT_EQ(source->isPlaying(), c.captured);
        // The player is still standing where the flag was, so a second capture would show up as a
        // higher count during these frames.
        run.StepFrames(5);
        EXPECT_EQ(s.controller->flagCapturedNumbers, c.counted) << "a switched-off flag is not captured again";
    }
}

TEST_F(CustomCharacterTest, DoorOpensOnceAndIsRetagged) {
    scene.Build();
    // A solid collider rather than a trigger, so this contact reaches the controller through
    // OnCollisionEnter.
    GameObject* door = scene.Touching("Door", "Door", false);
    auto* animator = door->AddComponent<engine::Animator>();
    // Starts disabled because the door opens by having its animator enabled.
    animator->setEnabled(false);
    scene.Arrive(door);
    StepFrames(3);
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(door->tag(), "Untagged");
    // The animator is put back to disabled and the contact replayed by hand. The tag is no longer
    // "Door", so nothing may enable it again.
    animator->setEnabled(false);
    engine::Collision again;
    again.collider = door->GetComponent<engine::Collider>();
    again.gameObject = door;
    scene.controller->OnCollisionEnter(again);
    EXPECT_FALSE(animator->enabled()) << "a retagged door is left alone";

    GameObject* plain = scene.Touching("PlainDoor", "Door", false);  // no animator: only retagged
    scene.Arrive(plain);
    StepFrames(3);
    EXPECT_EQ(plain->tag(), "Untagged");
}

TEST_F(CustomCharacterTest, WeaponSwitchOverOwnedUnownedAndBadNumbers) {
    scene.Build();
    GameConfiguration::SetIntegerKeyValue("SMG3", 1);
    // Weapon 5 goes by this key. Only a stored 1 counts as owned in the mission, so 5 has to be
    // treated like an unowned weapon.
    GameConfiguration::SetIntegerKeyValue("SCRIFLE", 5);  // the shop's "owned" mark; not 1
    struct Case {
        int gun;
        bool owned;
        int inHand;
    };
    // Order matters, because the weapon in hand carries over. Weapons 5 and 9 are put in hand
    // although they are not owned, and 0, 18 and -3 match no weapon on the rig, so 9 stays in
    // hand.
    const Case cases[] = {{1, true, 1}, {5, false, 5}, {9, false, 9}, {0, false, 9}, {18, false, 9}, {-3, false, 9}};
    // The expected CrntGun moves only for an owned weapon: it becomes 1 in the first case and
    // stays 1 while 5 and 9 are in hand.
    int crntGun = scene.controller->CrntGun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        // Each pass starts from the opposite of what a switch leaves behind: panel and scope
        // overlay shown, crosshair hidden. The overlay, crosshair and click sound must react even
        // to a bad number.
        scene.weaponPanel->SetActive(true);
        scene.zoomImage->SetActive(true);
        scene.rig.crosshair->SetActive(false);
        scene.sound->_audioSourceSFX->clip = nullptr;
        scene.controller->SwitchUnlockedWeapons(c.gun);
        if (c.owned) crntGun = c.gun;
        EXPECT_EQ(scene.controller->CrntGun, crntGun);
        EXPECT_EQ(scene.weaponPanel->activeSelf(), !c.owned) << "only an owned weapon closes the panel";
        EXPECT_FALSE(scene.zoomImage->activeSelf());
        EXPECT_TRUE(scene.rig.crosshair->activeSelf());
        EXPECT_EQ(scene.LastSound(), "btn_click");
        // Switching takes time, so the weapon in hand is read only after it has had a second to
        // finish.
        StepSeconds(1.0);
        EXPECT_EQ(scene.rig.weapons->currentWeapon, c.inHand);
    }
}

TEST_F(CustomCharacterTest, ClosestEnemyTargetsEveryLookerAndKeepsThePreviousWhenNoneIsNear) {
    scene.Build();
    auto* c = scene.controller.get();
    const engine::Vector3 p = scene.rig.root->transform()->position();
    auto at = [&](const char* name, float dx) {
        auto* g = GameObject::Create(name);
        g->transform()->setPosition(p + engine::Vector3{dx, 0, 0});
        return g;
    };
    GameObject* far = at("Far", 30);
    GameObject* nearFirst = at("NearFirst", 10);
    GameObject* nearSecond = at("NearSecond", -10);
    GameObject* outOfRange = at("OutOfRange", 2000);
    // Covers a tie at distance 10 on opposite sides, a farther enemy at 30, one out of reach at
    // 2000, and an empty Ref that must be skipped without harm.
    c->enemiesList = {far, nearFirst, nearSecond, outOfRange, engine::Ref<GameObject>()};
    for (int i = 0; i < 2; ++i)
        c->lookAtEnemies.push_back(at(("Turret" + std::to_string(i)).c_str(), 0)->AddComponent<LookAtEnemy>());
    c->ClosestEnemy();
    EXPECT_EQ(c->closestEnemy.get(), nearFirst) << "a tie keeps the earlier one";
    for (auto& looker : c->lookAtEnemies) EXPECT_EQ(looker->enemy.get(), nearFirst);

    // With nobody in reach the earlier target is kept, not cleared, both on the controller and on
    // the lookers.
    c->enemiesList = {outOfRange};
    c->ClosestEnemy();
    EXPECT_EQ(c->closestEnemy.get(), nearFirst);
    for (auto& looker : c->lookAtEnemies) EXPECT_EQ(looker->enemy.get(), nearFirst);
}

}  // namespace
