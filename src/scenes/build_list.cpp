// One row per scene, in build order; adding a scene is adding its row.
#include "scenes/build_list.h"

#include "scenes/test_scene.h"

std::vector<engine::SceneEntry> BuildList() {
    return {
        {TestScene::kName, BuildTestScene},
        {TestScene::kNextName, BuildTestSceneNext},
    };
}
