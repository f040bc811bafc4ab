// Building the loader scene and the bank. See mission_scenes.h.
#include "scenes/mission_scenes.h"

#include "mission/scene_load.h"
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {

GameObject* Widget(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<UiRect>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

GameObject* Canvas800(const std::string& name) {
    GameObject* canvas = GameObject::Create(name);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>()->sizeDelta = {800, 480};
    return canvas;
}

}  // namespace

void BuildSceneLoadScene() {
    WakeScope wiring;
    GameObject* environment = GameObject::Create("environment");
    GameObject* camera = GameObject::Create("Main Camera", environment->transform());
    camera->setTag("MainCamera");
    camera->transform()->setPosition({0, 2, -12});
    GameObject::Create("BankStreet", environment->transform());
    environment->SetActive(false);

    GameObject* canvas = Canvas800("LoaderCanvas");
    GameObject* loading = Widget("loadingObject", canvas->transform(), {0, 0}, {800, 480});
    loading->AddComponent<Image>(Sprite("loading_bank"));
    Widget("LoadingText", loading->transform(), {0, -200}, {300, 40})->AddComponent<Text>("Loading...");
    loading->SetActive(false);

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

    GameObject* canvas = Canvas800("BankCanvas");
    Widget("BankTitle", canvas->transform(), {0, 200}, {300, 40})->AddComponent<Text>("City Bank");
    GameObject* menu = Widget("BankMenuBtn", canvas->transform(), {0, -200}, {160, 40});
    menu->AddComponent<Image>(Sprite("BankMenuBtn"));
    menu->AddComponent<Button>()->onClick.AddListener([] { SceneManager::LoadScene("MainMenu"); });
    Widget("Label", menu->transform(), {0, 0}, {150, 34})->AddComponent<Text>("Menu");
}
