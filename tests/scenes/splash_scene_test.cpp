// The real splash scene: the road to the main menu, the services that survive it, and the
// clip list the sound manager gets.
#include <gtest/gtest.h>

#include <set>

#include "frontend/generic_popup.h"
#include "platform/ui/ui_query.h"
#include "scenes/build_list.h"
#include "scenes/splash/splash_scene.h"
#include "sdk_common/tark_logs_manager.h"
#include "services/tark_sound_manager.h"
#include "support/runtime_fixture.h"
#include "wallet/cash_bundles_manager.h"

using namespace engine;

namespace {

// Both tests boot the first scene of the build list and look at the services it creates. One lets
// the splash run out and checks that the menu has replaced it while the kept objects live on, with
// the music playing on the same sound manager. The other reads the clip list straight after the
// boot, before a frame is stepped.
TEST(SplashScene, BootsIntoTheMainMenuWithItsServicesKept) {
    TestRun run(BuildList());
    ASSERT_TRUE(run.runtime().BootScene(0));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    run.StepSeconds(7.1);
    ASSERT_FALSE(run.runtime().failed()) << run.runtime().fatalError();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    for (const char* kept : {"TarkAllPluginsDonotDestroy", "TarkLogsManager", "TarkSoundManager", "GameConfiguration",
                             "GenericPopup", "cashBundlesManager"})
        EXPECT_NE(GameObject::Find(kept), nullptr) << kept;
    // The splash's own canvas must be gone, which shows that the scene was really replaced and the
    // objects above outlived it.
    EXPECT_EQ(GameObject::Find("SplashCanvas"), nullptr);
    ASSERT_NE(TarkSoundManager::Instance(), nullptr);
    ASSERT_NE(GenericPopup::Instance(), nullptr);
    // The menu started its music on the kept sound manager.
    auto& music = TarkSoundManager::Instance()->_audioSourceMusic;
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name, "Music_MainMenu");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
}

TEST(SplashScene, SoundManagerHoldsEveryClipTheGameNames) {
    TestRun run(BuildList());
    ASSERT_TRUE(run.runtime().BootScene(0));
    TarkSoundManager* sound = TarkSoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    std::set<std::string> names;
    for (const auto& clip : sound->audioClips) names.insert(clip->name);
    // Names must match to the letter, odd capitals included. A clip that is not found gives no
    // more than a log line, and that only with the services' debug log on, so a missing one is
    // easily overlooked in play.
    for (const char* clip : {"Music_MainMenu", "GamePlayBG", "typewriter-key", "pickup_health", "terminal_hacked",
                             "fire in the hole", "iSR-Enemy_Down", "iSR-Well_Done", "LevelCOmplete", "Failed",
                             "iSR-Good_Luck", "iSR-Go_Go_Go", "InappSuccess"})
        EXPECT_TRUE(names.count(clip)) << clip;
    EXPECT_TRUE(sound->_Clip_Btnclick);
}

}  // namespace
