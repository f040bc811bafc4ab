// The short loader scene: shows an environment for 15 seconds, then a loading picture,
// and 2 seconds later loads the scene "bank" in the background.
#pragma once

#include "platform/engine.h"

class SceneLoad : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> loadingObject;
    engine::Ref<engine::GameObject> environment;

    void Awake() override;
    void Start() override;

    void LoadScene();
    void LoadScene2();
};
