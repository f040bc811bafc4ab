// The one-line behaviours the scenes attach to objects: timed removal, fading pictures,
// turning props, the sound switch on audio sources, the hidden cursor, climb triggers,
// respawn nodes, the particle scaler's memory, a ranking row and a score holder.
#pragma once

#include "frontend/item.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace engine {
class BoxCollider;
}

// Removal by a timed routine: it stops if the object is switched off before it is due.
class DestroyAfterSomeTime : public engine::Behaviour {
public:
    bool flag = false;
    float TimeToDestroy = 2.0f;
    void Start() override;

private:
    engine::Routine DestroyLater();
};

// Removal scheduled with the engine: it happens even if the object is switched off.
class DestryObject : public engine::Behaviour {
public:
    float destroyTime = 2.0f;
    void Start() override;
};

// Switches its object off once the picture on it has faded out.
class DestroyFadeImage : public engine::Behaviour {
public:
    bool flag = false;
    void Start() override;
    void Update() override;
};

// Silences the object's audio source when the player has turned sound off.
class EnableDisableAudio : public engine::Behaviour {
public:
    void OnEnable() override;
};

class Rotate : public engine::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 100.0f;
    engine::Vector3 angle{};
    void Start() override;
    void Update() override;
};

class MouseLock : public engine::Behaviour {
public:
    void Update() override;
};

class EdgeClimbTriggerActivate : public engine::Behaviour {
public:
    engine::Ref<engine::BoxCollider> triggerToActivate;
    void OnTriggerEnter(engine::Collider& other) override;
};

class Respawn : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> RespawnNode;
    void OnTriggerEnter(engine::Collider& other) override;
};

class FPSParticleSystemScaler : public engine::Behaviour {
public:
    float particlesScale = 1.0f;
    float oldScale = 0.0f;
    void Start() override;
};

// One row of the ranking list. The ranking screen is held as a plain behaviour: the row
// only remembers which screen made it.
class SampleItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> nameLabel, pointsLabel;
    engine::Ref<engine::Image> iconImage, iconRank;
    Item item;
    engine::Ref<engine::Behaviour> rankingManager;

    void SetUp(const Item& currentItem, engine::Behaviour* ranking);
};

class ShowScore : public engine::Behaviour {
public:
    engine::Ref<engine::Text> MenuScore, LevelScore, GunScore;
};
