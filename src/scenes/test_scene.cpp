// The engine's test scenes. Everything a drive script or an engine test needs to reach is
// named after the TestScene field that holds it; the rest is found by path.
#include "scenes/test_scene.h"

#include <cstdio>
#include <string>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"

using namespace engine;

namespace {

// Builds two small scenes and runs the behaviour of the first. BuildTestScene creates the widgets
// and stores them in TestScene's fields; Awake then restores saved values and attaches the
// listeners, Start draws the random number and starts the ticker, and Update handles the back key.
// The click count and slider value go to PlayerPrefs on each change, so they return on the next
// load, while ticks and back presses belong to one TestScene object. The two scenes lead to each
// other through their buttons.
GameObject* Widget(const char* name, Transform* parent, Vector2 position) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<UiRect>();
    rect->anchoredPosition = position;
    rect->sizeDelta = {160, 30};
    return g;
}

Text* AddText(const char* name, Transform* parent, Vector2 position, std::string text) {
    return Widget(name, parent, position)->AddComponent<Text>(std::move(text));
}

// The image is added before the button on the same object, and the label is a child, so the
// button's text is found under "Label".
Button* AddButton(const char* name, Transform* parent, Vector2 position, std::string label) {
    GameObject* g = Widget(name, parent, position);
    g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    AddText("Label", g->transform(), {0, 0}, std::move(label));
    return button;
}

GameObject* AddCanvas() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>()->sizeDelta = {800, 480};
    return canvas;
}

// Gives a fixed width after the point: 0.5 becomes "0.50". snprintf never writes past the buffer,
// so an extremely large value would be cut short.
std::string TwoDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

// Each field is tested before use, so a scene that leaves a widget out still works without it.
void TestScene::Awake() {
    ++loadCount;
    // Without a stored count the counter starts at 0; the label is set from the stored value, not
    // from the text it was built with.
    counter_ = PlayerPrefs::GetInt(kCounterKey, 0);
    if (CounterText) CounterText->text = std::to_string(counter_);
    if (LoadsText) LoadsText->text = "Loads: " + std::to_string(loadCount.get());
    if (GreetingText) GreetingText->text = PlayerPrefs::GetString(kGreetingKey, "Hello");

    // Listeners hold a Ref, not `this`: a widget may outlive the behaviour in a later load.
    Ref<TestScene> self = this;
    if (IncrementBtn)
        IncrementBtn->onClick.AddListener([self] {
            if (self) self.get()->Increment();
        });
    if (LockedBtn) LockedBtn->onClick.AddListener([] { Log::Info("TestScene: locked button pressed"); });
    if (HiddenBtn) HiddenBtn->onClick.AddListener([] { Log::Info("TestScene: hidden button pressed"); });
    if (NextSceneBtn) NextSceneBtn->onClick.AddListener([] { SceneManager::LoadScene(kNextName); });
    if (VolumeSlider) {
        // The stored value, or 0.5 at first, is put in place before the listener is attached, so
        // restoring it does not write the preference again.
        VolumeSlider->SetValueWithoutNotify(PlayerPrefs::GetFloat(kVolumeKey, 0.5f));
        if (VolumeText) VolumeText->text = TwoDecimals(VolumeSlider->value());
        VolumeSlider->onValueChanged.AddListener([self](float v) {
            if (self) self.get()->VolumeChanged(v);
        });
    }
}

void TestScene::Start() {
    // Drawn at Start so that the value depends on the run's seed only.
    if (RandomText) RandomText->text = std::to_string(Random::Range(0, 1000000));
    StartCoroutine(Ticker());
}

void TestScene::Update() {
    // Reacts to the key going down, so holding it counts once.
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    ++backs_;
    if (BackText) BackText->text = "Backs: " + std::to_string(backs_);
    // Flips the panel's own state: it is built hidden, so the first press shows it and the second
    // hides it.
    if (BackPanel) BackPanel->SetActive(!BackPanel->activeSelf());
    Log::Info("TestScene: back");
}

// Waits before counting, so the first tick comes one second after Start. The loop has no exit of
// its own; every turn must keep its co_await, or the frame would never end.
Routine TestScene::Ticker() {
    while (true) {
        co_await WaitForSeconds(1.0);
        ++ticks_;
        if (TicksText) TicksText->text = "Ticks: " + std::to_string(ticks_);
        Log::Info("TestScene: tick " + std::to_string(ticks_));
    }
}

// Saves before showing: with 4 stored, a click writes 5, then shows and logs 5.
void TestScene::Increment() {
    ++counter_;
    PlayerPrefs::SetInt(kCounterKey, counter_);
    if (CounterText) CounterText->text = std::to_string(counter_);
    Log::Info("TestScene: clicked " + std::to_string(counter_));
}

// Runs on every slider change and writes the preference each time, with or without a VolumeText.
void TestScene::VolumeChanged(float value) {
    PlayerPrefs::SetFloat(kVolumeKey, value);
    if (VolumeText) VolumeText->text = TwoDecimals(value);
}

// The fields must be filled before Awake reads them, because a widget whose field is still null
// gets no listener.
void BuildTestScene() {
    GameObject* controller = GameObject::Create("SceneController");
    auto* scene = controller->AddComponent<TestScene>();

    GameObject* canvas = AddCanvas();
    Transform* root = canvas->transform();
    scene->CounterText = AddText("CounterText", root, {0, 160}, "0");
    scene->IncrementBtn = AddButton("IncrementBtn", root, {0, 120}, "+1");
    scene->LockedBtn = AddButton("LockedBtn", root, {0, 80}, "Locked");
    // The button still gets a listener in Awake, so a press that got through would show in the
    // log.
    scene->LockedBtn.get()->setInteractable(false);
    scene->VolumeSlider = Widget("VolumeSlider", root, {0, 40})->AddComponent<Slider>();
    scene->VolumeText = AddText("VolumeText", root, {0, 0}, "");
    scene->TicksText = AddText("TicksText", root, {0, -40}, "Ticks: 0");
    scene->RandomText = AddText("RandomText", root, {0, -80}, "");
    scene->LoadsText = AddText("LoadsText", root, {0, -120}, "");
    scene->GreetingText = AddText("GreetingText", root, {0, -160}, "");
    scene->BackText = AddText("BackText", root, {200, 160}, "Backs: 0");
    scene->NextSceneBtn = AddButton("NextSceneBtn", root, {200, 120}, "Next");

    GameObject* panel = Widget("BackPanel", root, {200, 0});
    panel->AddComponent<Image>();
    scene->BackPanel = panel;
    // Made a child of the panel, so it appears and disappears with it.
    scene->HiddenBtn = AddButton("HiddenBtn", panel->transform(), {0, 0}, "Hidden");
    panel->SetActive(false);
}

// Needs no behaviour: the listener captures nothing and uses only the scene's name.
void BuildTestSceneNext() {
    GameObject* canvas = AddCanvas();
    AddText("ArrivedText", canvas->transform(), {0, 40}, "Arrived");
    Button* back = AddButton("ReturnBtn", canvas->transform(), {0, 0}, "Return");
    back->onClick.AddListener([] { SceneManager::LoadScene(TestScene::kName); });
}
