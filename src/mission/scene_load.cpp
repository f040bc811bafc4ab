// The short loader scene. See scene_load.h.
#include "mission/scene_load.h"

#include "crosspromo/cross_promo_client_controller.h"
#include "state/game_configuration.h"

// Runs the loader scene on two chained timers: Start stores 1 under CutScenePlay and schedules
// LoadScene, which in turn schedules LoadScene2, so the load begins about 17 seconds after Start.
void SceneLoad::Awake() {
    CrossPromoHideIcons();
    if (environment) environment->SetActive(true);
}

void SceneLoad::Start() {
    GameConfiguration::SetIntegerKeyValue(PrefKey::CutScenePlay, 1);
    Invoke(
        "LoadScene", [this] { LoadScene(); }, 15.0f);
}

void SceneLoad::LoadScene() {
    if (loadingObject) loadingObject->SetActive(true);
    Invoke(
        "LoadScene2", [this] { LoadScene2(); }, 2.0f);
}

void SceneLoad::LoadScene2() { engine::SceneManager::LoadSceneAsync("bank"); }
