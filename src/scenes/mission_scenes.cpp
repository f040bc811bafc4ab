// Building the loader scene and the bank. See mission_scenes.h.
#include "scenes/mission_scenes.h"

#include "mission/scene_load.h"
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_widgets.h"

using namespace engine;

namespace {

// Builds two small scenes from code: a loader with a street view and a loading picture, both
// switched off at first, and a bank exterior with a title and a menu button. The loader scene's
// later steps belong to the SceneLoad component, which gets the two objects it works with here.
const SceneWidgets widgets{{.labelInset = {10, 6}, .namedFaces = true}};

}  // namespace

void BuildSceneLoadScene() {
    WakeScope wiring;
    GameObject* environment = GameObject::Create("environment");
    // A child of the environment, so the camera is off for as long as the environment is.
    GameObject* camera = GameObject::Create("Main Camera", environment->transform());
    camera->setTag("MainCamera");
    camera->transform()->setPosition({0, 2, -12});
    GameObject::Create("BankStreet", environment->transform());
    environment->SetActive(false);

    GameObject* canvas = SceneWidgets::AddCanvas("LoaderCanvas");
    GameObject* loading =
        widgets.AddImage("loadingObject", canvas->transform(), {0, 0}, "loading_bank", {800, 480})->gameObject();
    widgets.AddText("LoadingText", loading->transform(), {0, -200}, "Loading...", {300, 40});
    loading->SetActive(false);

    // The loader switches the environment on as it wakes, so both fields must be filled before
    // then.
    auto* loader = GameObject::Create("SceneLoad")->AddComponent<SceneLoad>();
    loader->environment = environment;
    loader->loadingObject = loading;
}

void BuildBankScene() {
    WakeScope wiring;
    GameObject* exterior = GameObject::Create("BankExterior");
    GameObject* camera = GameObject::Create("Main Camera", exterior->transform());
    camera->setTag("MainCamera");
    camera->transform()->setPosition({0, 3, -15});
    GameObject::Create("Vault", exterior->transform())->transform()->setPosition({0, 0, 8});
    GameObject::Create("Street", exterior->transform());

    GameObject* canvas = SceneWidgets::AddCanvas("BankCanvas");
    widgets.AddText("BankTitle", canvas->transform(), {0, 200}, "City Bank", {300, 40});
    // The listener captures nothing, so it depends on no object of this scene.
    widgets.AddButton("BankMenuBtn", canvas->transform(), {0, -200}, "Menu", {160, 40})->onClick.AddListener([] {
        SceneManager::LoadScene("MainMenu");
    });
}
