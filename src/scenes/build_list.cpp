// One row per scene, in build order; adding a scene is adding its row.
#include "scenes/build_list.h"

#include "scenes/main_menu_scene.h"
#include "scenes/splash_scene.h"
#include "scenes/test_scene.h"

std::vector<engine::SceneEntry> BuildList() {
    return {
        {kSplashSceneName, BuildSplashScene},
        {kMainMenuSceneName, BuildMainMenuScene},
        // The engine's test scenes stay last: nothing of the game loads them by position.
        {TestScene::kName, BuildTestScene},
        {TestScene::kNextName, BuildTestSceneNext},
    };
}
