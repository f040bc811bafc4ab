// The player side of the first-person kit: hit points and healing, death, the cross-hair,
// zoom, auto-fire with its aim ray, ground movement and the look component.
//
// Depends on the engine core, physics (aim ray, ground probe, body), the UI model (health
// bar, texts, cross-hair images) and the animator model (camera death animation). Game
// rules that touch stored values go through the kit hooks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/kits/fps/kit_audio.h"
#include "platform/ui/widgets.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace engine::fps {

class PlayerWeapons;

class FPSPlayer : public Behaviour {
public:
    static constexpr float kHealthBarScale = 275.0f;  // hit points of a full health bar
    static constexpr float kAimRange = 800.0f;

    float hitPoints = 100.0f;
    float maximumHitPoints = 100.0f;
    bool invulnerable = false;  // for tests and drive sessions
    int healthLevel = 0;        // the game's health talent level, set by the player-start hook

    // Scene wiring (all optional).
    Ref<Image> healthBar;  // fill = hitPoints / 275
    Ref<Text> healthText;
    Color healthTextNormalColor = Color::white();
    Ref<GameObject> crosshair;     // object whose four Image children are the cross-hair
    Ref<Animator> cameraAnimator;  // gets "PlayerDeath"
    Ref<Transform> aimOrigin;      // the camera; the aim ray starts here (default: own)
    Ref<PlayerWeapons> weapons;    // found in children when unset
    Ref<Image> autoFireButtonImage;
    Sprite autoFireOnSprite{"autofire_on"};
    Sprite autoFireOffSprite{"autofire_off"};
    Clip painSound, deathSound;

    // State.
    bool deathHandlingArmed = false;  // set when the player first runs
    bool autoFire = false;
    bool zoomed = false;
    bool dead = false;
    Color crosshairColor = Color::green();

    // The kit's heal operation (medikits and health kits).
    void HealPlayer(float amount);
    // Damage from enemies and blasts. Ignored while invulnerable or already dead.
    void ApplyDamage(float damage);
    void ZoomIn();
    void ZoomOut();
    // The auto-fire toggle: flips the switch and shows the matching button picture.
    void ToggleAutoFire();
    void SetAutoFire(bool on);

    // The cross-hair's four images, in child order (empty Refs when absent).
    std::array<Ref<Image>, 4> CrosshairImages() const;

    static FPSPlayer* Current();  // the live player of the scene, if any

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateHealthDisplay();
    void SetCrosshairColor(Color c);
    void AimRay();
    mutable CachedLookup<std::array<Ref<Image>, 4>> crosshairImages_;  // asked twice a frame
};

// Ground movement: reads the touch-input movement stick and "Jump", walks along the look
// direction's yaw, falls under gravity and stays on the ground found by a downward probe.
// Walls are the physics world's job: the body is a rigid body with a capsule, pushed out
// of static colliders in the fixed step.
class GroundWalker : public Behaviour {
public:
    float walkSpeed = 4.0f;
    float jumpSpeed = 4.5f;
    float gravity = 18.0f;
    float groundProbe = 1.1f;  // distance from the body's origin down to the feet
    bool grounded = false;
    Vector3 velocity{};
    Ref<Rigidbody> body;  // found on the object when unset

    // Input as last read (also honoured when set directly by bots).
    float inputX = 0, inputY = 0;
    bool jumpHeld = false;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
};

// Footstep and landing sounds while the walker on the same object moves on the ground.
class Footsteps : public Behaviour {
public:
    std::vector<Clip> stepSounds;  // played in turn
    Clip landSound;
    float stepInterval = 0.45f;  // seconds of game time between steps while walking
    float volume = 0.6f;
    int stepsPlayed = 0;
    int terrainRefreshes = 0;

    // The scene's ground changed (a new environment was switched on): forget the old one.
    void RefreshTerrain();
    void Update() override;

private:
    float nextStep_ = 0;
    bool wasGrounded_ = true;
    std::size_t nextSound_ = 0;
    CachedLookup<Ref<GroundWalker>> walker_;
};

// The look component: yaw turns the player root, pitch turns the camera, both on top of a
// base orientation the level's spawner sets at placement.
class LookController : public Behaviour {
public:
    float sensitivityX = 3.0f;
    float sensitivityY = 3.0f;
    float minimumPitch = -60.0f;
    float maximumPitch = 60.0f;
    Ref<Transform> body;       // the player root (yaw); default: the parent or own
    float yaw = 0, pitch = 0;  // degrees on top of the base
    Quaternion baseOrientation{};

    void SetBaseOrientation(Quaternion q);
    // The touch-look smoothing the settings store ("touchsmooths", 0..3): both axes turn at
    // three times it, so the stored default 0.4 gives 1.2.
    void SetTouchSmoothing(float smoothing);
    void Awake() override;
    void Update() override;

private:
    void Apply();
};

}  // namespace engine::fps
