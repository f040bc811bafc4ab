// Scenes made for the engine's own tests and for trying `drive`: a canvas with a button
// that counts its clicks, a slider, a back-key handler, a timed routine and preferences,
// plus a second scene to load and come back from. No game code depends on them.
#pragma once

#include "platform/core/class_state.h"
#include "platform/core/object.h"
#include "platform/ui/widgets.h"

// The behaviour of the test scene. Object names are those of its fields.
class TestScene : public engine::Behaviour {
public:
    static constexpr const char* kName = "TestScene";
    static constexpr const char* kNextName = "TestSceneNext";
    // Preference keys: the click count is kept across runs, the slider value too.
    static constexpr const char* kCounterKey = "testCounter";
    static constexpr const char* kVolumeKey = "testVolume";
    static constexpr const char* kGreetingKey = "testGreeting";

    // Class-wide, so it counts scene loads within one run and starts over with a new run.
    static inline engine::ClassState<int> loadCount{0};

    engine::Ref<engine::Button> IncrementBtn;
    engine::Ref<engine::Button> LockedBtn;
    engine::Ref<engine::Button> HiddenBtn;
    engine::Ref<engine::Button> NextSceneBtn;
    engine::Ref<engine::Slider> VolumeSlider;
    engine::Ref<engine::Text> CounterText;
    engine::Ref<engine::Text> VolumeText;
    engine::Ref<engine::Text> TicksText;
    engine::Ref<engine::Text> RandomText;
    engine::Ref<engine::Text> LoadsText;
    engine::Ref<engine::Text> GreetingText;
    engine::Ref<engine::Text> BackText;
    engine::Ref<engine::GameObject> BackPanel;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Ticker();
    void Increment();
    void VolumeChanged(float value);

    int counter_ = 0;
    int ticks_ = 0;
    int backs_ = 0;
};

void BuildTestScene();
void BuildTestSceneNext();
