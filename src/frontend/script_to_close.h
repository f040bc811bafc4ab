// Two small behaviours that close a panel by themselves.
//
// ScriptToClose: once, `time` seconds of game time after it first runs, it switches `panel`
// off (`offpanel`), or else switches its parent off, the parent's second child on and itself
// off (a notice that hands over to the next one).
//
// scriptToClose: each time it is shown it unfreezes the game and switches itself off once
// more than `timeMax` seconds of game time have passed (2.49 unless `USeEnable` keeps the
// scene's own figure).
#pragma once

#include "platform/engine.h"

class ScriptToClose : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    float time = 3.0f;
    bool offpanel = false;

    void Start() override;

private:
    engine::Routine Close();
};

class scriptToClose : public engine::Behaviour {
public:
    static constexpr float kDefaultTimeMax = 2.49f;

    float timeMax = kDefaultTimeMax;
    float currentTime = 1.0f;
    bool USeEnable = false;

    void OnEnable() override;
    void Update() override;
};
