// The start of a mission: the bank cut scene, the objectives panel freezing the game, and
// the OK press starting auto-fire, the talent strip and the radio calls. Also the short
// loader scene and the animation starter.
#include <gtest/gtest.h>

#include "mission/cut_scene_script.h"
#include "mission/game_stat_scene.h"
#include "mission/on_animation_on_start.h"
#include "mission/on_objectives.h"
#include "mission/scene_load.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "services/tark_sound_manager.h"
#include "support/runtime_fixture.h"

using engine::GameObject;
using engine::Time;

namespace {

// Adds the cut scene and the objectives panel to the GameStatScene. The references let a test see
// which objects have been switched on or off as the mission start moves along.
struct StartScene {
    GameStatScene outcome;
    engine::Ref<CutSceneScript> cut;
    engine::Ref<OnObjectives> objectives;
    engine::Ref<GameObject> bank, cutSceneObject, hud, assets, panel, fireButton;

    // Both arguments end up in the cut scene component. Stored keys that choose the level must be
    // written before this call.
    void Build(bool onCutscene, float cutTime = 3.0f) {
        outcome.Build();
        // Components made inside the scope wake when it closes, so they find their fields and each
        // other already set.
        engine::WakeScope scope;
        auto* sound = GameObject::Create("TarkSoundManager");
        // The manager's two sources are added ahead of it on the same object. With playOnAwake
        // off, neither starts a sound by itself.
        for (int i = 0; i < 2; ++i) sound->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* manager = sound->AddComponent<TarkSoundManager>();
        // The clips hold a name and a length of 1.0 but no samples. That is enough, because the
        // tests count plays by name.
        for (const char* clip : {"iSR-Good_Luck", "iSR-Go_Go_Go"})
            manager->audioClips.push_back(std::make_shared<engine::AudioClip>(engine::AudioClip{clip, 1.0, {}}));

        auto* c = GameObject::Create("CutSceneScript")->AddComponent<CutSceneScript>();
        // Makes objects that start inactive, so a later activeSelf of true proves that the mission
        // start switched them on.
        auto off = [](const char* name) {
            auto* g = GameObject::Create(name);
            g->SetActive(false);
            return g;
        };
        bank = off("BankCutscene");
        cutSceneObject = GameObject::Create("CutSceneObject");
        hud = off("GamePlayUI");
        assets = off("LevelAssetGroup");
        fireButton = GameObject::Create("FireButton");
        // The fire button stays active but is scaled to nothing. Play has begun when its scale is
        // back at 1.
        fireButton->transform()->setLocalScale({0, 0, 0});
        c->BankCutscene = bank;
        c->CutSceneObject = cutSceneObject;
        c->GamePlayUI = hud;
        c->FadeImage2 = off("FadeImage2");
        c->LevelAssetGroup = assets;
        c->FireButton = fireButton;
        c->OnCutscene = onCutscene;
        c->CutTime = cutTime;
        cut = c;

        panel = off("ObjectivePanel");
        auto* o = GameObject::Create("OnObjectives")->AddComponent<OnObjectives>();
        o->ObjectivePanel = panel;
        objectives = o;
    }
};

// Asks the null audio backend how often a clip of this name was started, so no sound device is
// needed.
std::size_t Plays(const char* clip) { return engine::AudioSystem::Get().nullBackend()->PlayCount(clip); }

TEST(ObjectivesStart, WithoutCutSceneStraightToPlayThenObjectivesHalfASecondLater) {
    TestRun run;
    StartScene s;
    s.Build(false);
    run.StepFrames(1);
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_TRUE(s.assets->activeSelf());
    EXPECT_FALSE(s.cutSceneObject->activeSelf());
    EXPECT_FALSE(s.bank->activeSelf());
    EXPECT_EQ(s.fireButton->transform()->localScale().x, 1.0f);
    // About 0.42 s have passed here, counting the first frame, and the panel is still closed. The
    // next 0.2 s cross the half second.
    run.StepSeconds(0.4);
    EXPECT_FALSE(s.panel->activeSelf());
    run.StepSeconds(0.2);
    EXPECT_TRUE(s.panel->activeSelf());
    // Opening the panel stops game time, which stays at zero until OkButtonWork is called.
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(ObjectivesStart, CutSceneOfLevelZeroPlaysForCutTimeFirst) {
    TestRun run;
    StartScene s;
    s.Build(true, 3.0f);
    run.StepFrames(1);
    EXPECT_TRUE(s.bank->activeSelf());
    EXPECT_FALSE(s.assets->activeSelf());
    run.StepSeconds(0.6);  // the objectives freeze game time, and the cut scene with it
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Only game time counts towards the cut. Roughly 0.5 s had run before the freeze, so 2.3 s
    // more reach about 2.8 s and the bank is still shown. The last 0.3 s pass the CutTime of 3.
    s.objectives->OkButtonWork();
    run.StepSeconds(2.3);
    EXPECT_TRUE(s.bank->activeSelf());
    run.StepSeconds(0.3);
    EXPECT_FALSE(s.bank->activeSelf());
    EXPECT_TRUE(s.assets->activeSelf());
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_TRUE(run.LogContains("CutSceneDone!"));
}

TEST(ObjectivesStart, CutSceneFollowsTheEnvironmentsLevelIndex) {
    TestRun run;
    engine::PlayerPrefs::SetInt(GameConfiguration::SelectedEnvironmentKey, 1);
    engine::PlayerPrefs::SetInt(GameConfiguration::LevelNumKey(1), 2);
    // The general level key says 0 while the key of environment 1 says 2. Reading the wrong one
    // would start the bank cut scene, because that belongs to level 0.
    engine::PlayerPrefs::SetInt(PrefKey::LevelNum, 0);
    StartScene s;
    s.Build(true);
    run.StepFrames(1);
    EXPECT_EQ(s.cut->SelectedLevel, 2);
    // OnCutscene is true, yet level 2 goes straight to play.
    EXPECT_FALSE(s.bank->activeSelf());
    EXPECT_TRUE(s.assets->activeSelf());
}

TEST(ObjectivesStart, OkStartsAutoFireTalentStripAndRadioCalls) {
    TestRun run;
    engine::PlayerPrefs::SetInt(PrefKey::CombatValue, 1);
    StartScene s;
    s.Build(false);
    run.StepSeconds(0.6);
    ASSERT_TRUE(s.panel->activeSelf());
    EXPECT_FALSE(s.outcome.player->autoFire);
    // The default of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKey::Autoshoot, -1), 0);
    // Set straight on the player, without the kit hooks, to give the strip a level to show. Level
    // 2 at 15 per level is the "30%" expected below.
    s.outcome.player->healthLevel = 2;

    auto* steps = s.outcome.player->GetComponent<engine::fps::Footsteps>();
    ASSERT_NE(steps, nullptr);
    // Starting from zero ties the one refresh counted later to the OK press.
    ASSERT_EQ(steps->terrainRefreshes, 0);
    s.objectives->OkButtonWork();
    EXPECT_EQ(steps->terrainRefreshes, 1);  // the footsteps learn the ground of the environment
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(s.outcome.player->autoFire);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKey::Autoshoot, -1), 1);
    EXPECT_TRUE(s.outcome.stat->talentsBar->activeSelf());
    EXPECT_EQ(s.outcome.stat->health->text, "30%");

    // The times run from the OK press. The first call is silent at 0.45 s and has played by 0.55
    // s. The second is silent at 2.05 s, when the strip has already closed, and has played by 2.55
    // s.
    run.StepSeconds(0.45);
    EXPECT_EQ(Plays("iSR-Good_Luck"), 0u);
    run.StepSeconds(0.1);
    EXPECT_EQ(Plays("iSR-Good_Luck"), 1u);
    run.StepSeconds(1.5);
    EXPECT_FALSE(s.outcome.stat->talentsBar->activeSelf());  // 2 s after OK
    EXPECT_EQ(Plays("iSR-Go_Go_Go"), 0u);
    run.StepSeconds(0.5);
    EXPECT_EQ(Plays("iSR-Go_Go_Go"), 1u);
}

TEST(ObjectivesStart, SecondCameraNeedsTheLevelsCameras) {
    TestRun run;
    StartScene s;
    s.Build(false);
    auto* first = GameObject::Create("Camera1");
    auto* second = GameObject::Create("Camera2");
    second->SetActive(false);
    // The camera lists are indexed by SelectedLevel. One entry in each covers level 0, the level
    // in use when no key is stored.
    s.cut->Camera1OfLevels = {first};
    s.cut->Camera2OfLevels = {second};
    run.StepFrames(1);
    s.cut->OnSecondCamera();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    s.cut->SelectedLevel = 3;  // no cameras for it: logged, nothing read past the lists
    s.cut->OnSecondCamera();
    EXPECT_EQ(TestRun::LogLinesWith("no first camera for level 3", engine::LogLevel::Warning).size(), 1u);
}

TEST(SceneLoadScene, ShowsTheEnvironmentThenLoadsBankAfterSeventeenSeconds) {
    bool bankBuilt = false;
    // Two scenes are registered. The first builds nothing, and the builder of "bank" raises a flag
    // that shows when the loader has really changed scenes.
    TestRun run({{"Loader", [] {}}, {"bank", [&bankBuilt] { bankBuilt = true; }}});
    ASSERT_TRUE(run.runtime().BootScene(0));
    engine::Ref<GameObject> environment, loading;
    {
        // Holds the loader's waking back until both objects are assigned, because it uses them as
        // soon as it wakes.
        engine::WakeScope scope;
        auto* loader = GameObject::Create("SceneLoad")->AddComponent<SceneLoad>();
        environment = GameObject::Create("environment");
        environment->SetActive(false);
        loading = GameObject::Create("loadingObject");
        loading->SetActive(false);
        loader->environment = environment;
        loader->loadingObject = loading;
    }
    // No frame has run yet, so the environment is shown during waking and not at the first update.
    EXPECT_TRUE(environment->activeSelf());
    run.StepFrames(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKey::CutScenePlay, 0), 1);
    // With the first frame this is just short of 15 s, and 0.2 s later the loading object must be
    // on. Another 1.8 s stop just short of 17 s, and the last 0.3 s pass it.
    run.StepSeconds(14.9);
    EXPECT_FALSE(loading->activeSelf());
    run.StepSeconds(0.2);
    EXPECT_TRUE(loading->activeSelf());
    run.StepSeconds(1.8);
    EXPECT_FALSE(bankBuilt);
    run.StepSeconds(0.3);
    EXPECT_TRUE(bankBuilt);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "bank");
}

TEST(AnimationOnStart, SetsTheNamedFlagWhenItFirstRuns) {
    TestRun run;
    engine::Animator* animator = nullptr;
    {
        engine::WakeScope scope;
        auto* g = GameObject::Create("Door");
        animator = g->AddComponent<engine::Animator>();
        g->AddComponent<OnAnimationOnStart>()->AnimationName = "Open";
    }
    // Waking is over at this point and the flag is still off. It is set in the first frame, when
    // the animator is ready to take it.
    EXPECT_FALSE(animator->GetBool("Open"));
    run.StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Open"));
}

}  // namespace
