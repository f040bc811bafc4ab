// The player component, ground movement and the look component.
#include "platform/kits/fps/player.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kits/fps/kit_format.h"
#include "platform/kits/fps/kit_hooks.h"
#include "platform/kits/fps/weapons.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/physics/physics.h"

namespace engine::fps {
namespace {
// Runs the player's side of the kit each frame: health and death, the cross-hair, zoom, auto-fire,
// walking, looking and footsteps. Damage and healing only change the stored hit points and the
// display, and FPSPlayer::Update later notices low health and runs death once. Touch input is read
// in the Update methods. GroundWalker keeps it in fields for its fixed step, and Footsteps reads
// those same fields and the grounded flag to time its sounds. LookController turns the body, whose
// yaw GroundWalker uses as its walking direction. Game rules join in through optional hooks, each
// tested before it is called.
ClassState<Ref<FPSPlayer>> currentPlayer{};

bool IsScopeWeapon(int n) { return n == 6 || n == 10 || n == 15; }
}  // namespace

using touch::TouchInput;

FPSPlayer* FPSPlayer::Current() { return currentPlayer->get(); }

void FPSPlayer::Awake() {
    // The first player to wake holds the slot until it is destroyed; a later one does not replace
    // it.
    if (!currentPlayer.get()) currentPlayer = Ref<FPSPlayer>(this);
    if (!weapons) weapons = GetComponentInChildren<PlayerWeapons>(true);
    if (!aimOrigin) aimOrigin = transform();
}

void FPSPlayer::OnDestroy() {
    // Only the registered player may clear the slot, so destroying a second player leaves
    // Current() intact.
    if (currentPlayer->get() == this) currentPlayer = Ref<FPSPlayer>();
}

void FPSPlayer::Start() {
    // The hook runs before the limits below, so whatever it changes in the hit points or their
    // maximum is still brought into range and shown.
    if (auto& h = Hooks().playerStart) h(*this);
    maximumHitPoints = std::max(maximumHitPoints, 1.0f);
    hitPoints = std::min(hitPoints, maximumHitPoints);
    UpdateHealthDisplay();
    SetAutoFire(autoFire);
    // Armed last, so Update cannot take the player for dead before the hook has set the starting
    // health.
    deathHandlingArmed = true;
}

void FPSPlayer::UpdateHealthDisplay() {
    // The bar is scaled to a fixed 275 and not to the maximum, so 100 hit points fill about 0.36
    // of it.
    if (healthBar) healthBar->setFillAmount(hitPoints / kHealthBarScale);
    if (healthText) {
        healthText->text = detail::FormatNumber(hitPoints);
        if (hitPoints <= 25.0f)
            healthText->color = Color::red();
        else if (hitPoints <= 40.0f)
            healthText->color = Color::yellow();
        else
            healthText->color = healthTextNormalColor;
    }
}

void FPSPlayer::HealPlayer(float amount) {
    // A player at death's door cannot be brought back by a pickup in the same frame.
    if (hitPoints < 1.0f || !std::isfinite(amount)) return;
    // Worked out before the cap is applied. With 80 of 100 hit points, healing 50 gives 130, so
    // full is true and 100 is stored.
    bool full = hitPoints + amount >= maximumHitPoints;
    hitPoints = std::min(hitPoints + amount, maximumHitPoints);
    UpdateHealthDisplay();
    Log::Info((full ? "Health FUll UI Update:" : "Health  UI Update:") + detail::FormatNumber(hitPoints));
    if (auto& h = Hooks().healthChanged) h(*this);
}

void FPSPlayer::ApplyDamage(float damage) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // damage.
    if (invulnerable || dead || !(damage > 0.0f)) return;
    // Death is not handled here: hit points stop at zero and the next Update acts on them.
    hitPoints = std::max(0.0f, hitPoints - damage);
    UpdateHealthDisplay();
    if (painSound) PlayClipAtPoint(painSound, transform()->position(), 1.0f);
    if (auto& h = Hooks().healthChanged) h(*this);
}

std::array<Ref<Image>, 4> FPSPlayer::CrosshairImages() const {
    GameObject* cross = crosshair.get();
    return crosshairImages_.Get(cross, [cross] {
        std::array<Ref<Image>, 4> out{};
        if (!cross) return out;
        Transform* t = cross->transform();
        // n counts only children that have an Image, so others are skipped without leaving a gap.
        // With fewer than four images the tail stays empty, which is why callers test each Ref.
        for (int i = 0, n = 0; i < t->childCount() && n < 4; ++i)
            if (Image* img = t->GetChild(i)->gameObject()->GetComponent<Image>()) out[n++] = img;
        return out;
    });
}

void FPSPlayer::SetCrosshairColor(Color c) {
    crosshairColor = c;
    for (auto& img : CrosshairImages())
        if (img) img->color = c;
}

void FPSPlayer::ZoomIn() {
    zoomed = true;
    if (crosshair) crosshair->SetActive(false);
    int n = weapons ? weapons->currentWeapon : 0;
    if (WeaponBehavior* w = weapons ? weapons->CurrentWeapon() : nullptr; w && w->aimSound)
        PlayClipAtPoint(w->aimSound, transform()->position(), 1.0f);
    if (IsScopeWeapon(n)) {
        Log::Info("zoomed pressed : " + std::to_string(n));
        if (auto& h = Hooks().scopeOverlay) h(true);
    }
}

void FPSPlayer::ZoomOut() {
    zoomed = false;
    // Sent whatever weapon is held, so an overlay raised by a scope weapon also goes away if the
    // weapon has changed since.
    if (auto& h = Hooks().scopeOverlay) h(false);
    if (crosshair) crosshair->SetActive(true);
}

void FPSPlayer::SetAutoFire(bool on) {
    // Compared before the field is overwritten. Start passes the current value, which refreshes
    // the button picture without calling the hook.
    bool changed = on != autoFire;
    autoFire = on;
    if (autoFireButtonImage) autoFireButtonImage->sprite = on ? autoFireOnSprite : autoFireOffSprite;
    if (changed)
        if (auto& h = Hooks().autoFireChanged) h(*this, on);
}

void FPSPlayer::ToggleAutoFire() { SetAutoFire(!autoFire); }

void FPSPlayer::AimRay() {
    Transform* origin = aimOrigin ? aimOrigin.get() : transform();
    RaycastHit hit;
    if (!Physics::Raycast(origin->position(), origin->forward(), kAimRange, &hit)) return;
    GameObject* other = hit.collider ? hit.collider->gameObject() : nullptr;
    // "Flesh" is the tag the character builder puts on body parts. Auto-fire asks for a shot on
    // every frame the ray rests on such a target, and the weapon's own fire rate spaces the shots
    // out.
    if (other && (other->CompareTag("Flesh") || other->CompareTag("AimAssist"))) {
        SetCrosshairColor(Color::red());
        if (autoFire && weapons) weapons->FireCurrentWeapon();
    } else {
        SetCrosshairColor(Color::green());
    }
}

void FPSPlayer::Update() {
    // Disarming inside this block makes death run once. The threshold is 1 and not 0, so a player
    // left with 0.5 hit points dies too.
    if (deathHandlingArmed && hitPoints <= 1.0f) {
        for (auto& img : CrosshairImages())
            if (img) img->setEnabled(false);
        if (crosshair) crosshair->SetActive(false);
        if (cameraAnimator) cameraAnimator->SetTrigger("PlayerDeath");
        if (deathSound) PlayClipAtPoint(deathSound, transform()->position(), 1.0f);
        deathHandlingArmed = false;
        dead = true;
        // Called before the object is switched off, so the hook still sees an active player with
        // dead already set.
        if (auto& h = Hooks().playerDied) h(*this);
        gameObject()->SetActive(false);
        return;
    }
    if (dead) return;

    // Any time scale other than exactly 1 hides the cross-hair, while aiming stops only at 0. In
    // slow motion at 0.5 the player can still aim and shoot.
    bool playing = Time::timeScale() == 1.0f;
    for (auto& img : CrosshairImages())
        if (img && img->enabled() != playing) img->setEnabled(playing);

    if (TouchInput::GetAxis("Horizontal") > 0 || TouchInput::GetAxis("Vertical") > 0 || TouchInput::GetButton("Jump") ||
        TouchInput::GetButtonDown("Jump"))
        if (auto& h = Hooks().scopeOverlay) h(false);

    if (Time::timeScale() == 0.0f) return;  // a frozen game (pause, panels) neither aims nor shoots
    if (TouchInput::GetButtonDown("Zoom")) zoomed ? ZoomOut() : ZoomIn();
    if (TouchInput::GetButtonDown("Auto Fire")) ToggleAutoFire();

    AimRay();
}

// ---------------------------------------------------------------------------------------

void GroundWalker::Awake() {
    if (!body) body = GetComponent<Rigidbody>();
    if (body) body->setUseGravity(false);  // the walker's own gravity, so jumps feel the same
}

void GroundWalker::Update() {
    inputX = TouchInput::GetAxis("Horizontal");
    inputY = TouchInput::GetAxis("Vertical");
    jumpHeld = TouchInput::GetButton("Jump") || TouchInput::GetButtonDown("Jump");
}

void GroundWalker::FixedUpdate() {
    float dt = Time::fixedDeltaTime();
    Transform* t = transform();
    float yawDeg = t->eulerAngles().y;
    // Only the yaw is used, so a tilted transform does not push the walk into the ground or the
    // air.
    Quaternion yaw = Quaternion::Euler(0, yawDeg, 0);
    Vector3 move = yaw * Vector3{inputX, 0, inputY};
    // Full diagonal input (1, 1) has squared length 2 and is cut to length 1, so diagonals are no
    // faster. A half push of 0.5 is left alone and walks at 2 with the default speed of 4.
    if (move.sqrMagnitude() > 1.0f) move = move.normalized();
    velocity.x = move.x * walkSpeed;
    velocity.z = move.z * walkSpeed;

    RaycastHit hit;
    bool hitGround = Physics::Raycast(t->position(), Vector3::down(), groundProbe + 0.1f, &hit);
    // The probe reaches 0.1 past the feet, so just after a jump it can still hit the ground.
    // Requiring no upward speed keeps the player from being snapped back down.
    grounded = hitGround && velocity.y <= 0.0f;
    if (grounded) {
        velocity.y = 0.0f;
        Vector3 p = t->position();
        p.y = hit.point.y + groundProbe;
        t->setPosition(p);
        if (jumpHeld) velocity.y = jumpSpeed;
    } else {
        velocity.y -= gravity * dt;
    }
    if (body)
        body->setVelocity(velocity);
    else
        t->setPosition(t->position() + velocity * dt);
}

// ---------------------------------------------------------------------------------------

void LookController::Awake() {
    if (!body) body = transform()->parent() ? transform()->parent() : transform();
}

void LookController::SetTouchSmoothing(float smoothing) { sensitivityX = sensitivityY = 3.0f * smoothing; }

void LookController::SetBaseOrientation(Quaternion q) {
    baseOrientation = q.normalized();
    yaw = pitch = 0;
    Apply();
}

void LookController::Apply() {
    Vector3 e = baseOrientation.eulerAngles();
    // Turns an angle such as 350 into -10, so the limits compare signed values.
    float basePitch = Mathf::DeltaAngle(0.0f, e.x);
    float p = std::clamp(basePitch + pitch, minimumPitch, maximumPitch);
    if (body && body.get() != transform()) {
        body->setRotation(Quaternion::Euler(0, e.y + yaw, 0));
        transform()->setLocalRotation(Quaternion::Euler(p, 0, 0));
    } else {
        transform()->setRotation(Quaternion::Euler(p, e.y + yaw, 0));
    }
}

void LookController::Update() {
    float dx = TouchInput::GetAxis("Mouse X"), dy = TouchInput::GetAxis("Mouse Y");
    if (dx == 0.0f && dy == 0.0f) return;
    // Wrapping keeps yaw within one turn, so it does not lose float precision over a long session.
    yaw = std::fmod(yaw + dx * sensitivityX, 360.0f);
    Vector3 e = baseOrientation.eulerAngles();
    float basePitch = Mathf::DeltaAngle(0.0f, e.x);
    // The limits are shifted by the base pitch. With a base of 10 the offset may run from -70 to
    // 50, keeping the sum within -60 to 60. Clamping the stored offset means the view responds at
    // once when the drag reverses.
    pitch = std::clamp(pitch - dy * sensitivityY, minimumPitch - basePitch, maximumPitch - basePitch);
    Apply();
}

}  // namespace engine::fps

namespace engine::fps {

void Footsteps::RefreshTerrain() {
    ++terrainRefreshes;
    // Counts as already standing, so an Update that finds the walker on the new ground plays no
    // landing sound.
    wasGrounded_ = true;
}

void Footsteps::Update() {
    GroundWalker* walker = walker_.Get(this, [this] { return Ref<GroundWalker>(GetComponent<GroundWalker>()); }).get();
    if (!walker) return;
    Vector3 at = transform()->position();
    if (walker->grounded && !wasGrounded_ && landSound) PlayClipAtPoint(landSound, at, volume);
    wasGrounded_ = walker->grounded;
    bool walking = walker->grounded && (walker->inputX != 0.0f || walker->inputY != 0.0f);
    float now = Time::time();
    if (!walking || now < nextStep_ || stepSounds.empty()) return;
    nextStep_ = now + stepInterval;
    // The modulo keeps the index valid even if the list has become shorter since the last step.
    const Clip& clip = stepSounds[nextSound_ % stepSounds.size()];
    nextSound_ = (nextSound_ + 1) % stepSounds.size();
    if (PlayClipAtPoint(clip, at, volume)) ++stepsPlayed;
}

}  // namespace engine::fps
