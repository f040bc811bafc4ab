// One row per scene, in build order; adding a scene is adding its row.
#include "scenes/build_list.h"

#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/mission_scenes.h"
#include "scenes/objective/objective_scene.h"
#include "scenes/splash/splash_scene.h"
#include "scenes/test_scene.h"

std::vector<engine::SceneEntry> BuildList() {
    return {
        {kSplashSceneName, BuildSplashScene},
        {kMainMenuSceneName, BuildMainMenuScene},
        GameplaySceneEntry(0),  // "GamePlay_1"
        GameplaySceneEntry(1),  // "GamePlay_2"
        GameplaySceneEntry(2),  // "GamePlay_3"
        GameplaySceneEntry(3),  // "GamePlay_4"
        GameplaySceneEntry(4),  // "GamePlay_5"
        GameplaySceneEntry(5),  // "GamePlay_6"
        {kSceneLoadSceneName, BuildSceneLoadScene},
        {kBankSceneName, BuildBankScene},
        ObjectiveSceneEntry(),  // "GamePlay"
        // The engine's test scenes stay last: nothing of the game loads them by position.
        {TestScene::kName, BuildTestScene},
        {TestScene::kNextName, BuildTestSceneNext},
    };
}
