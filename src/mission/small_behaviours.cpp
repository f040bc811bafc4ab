// The one-line behaviours.
#include "mission/small_behaviours.h"

#include "platform/audio/audio.h"
#include "platform/device/cursor.h"
#include "platform/physics/physics.h"
#include "services/tark_sound_manager.h"

// Gives each small behaviour its reaction to an engine callback, such as the first run, a frame
// update or a trigger; they share no state. SampleItem is the exception, as its SetUp has to be
// called by whoever builds the row.
void DestroyAfterSomeTime::Start() { StartCoroutine(DestroyLater()); }

engine::Routine DestroyAfterSomeTime::DestroyLater() {
    co_await engine::WaitForSeconds(TimeToDestroy);
    engine::Destroy(gameObject());
}

void DestryObject::Start() { engine::Destroy(gameObject(), destroyTime); }

void DestroyFadeImage::Start() { flag = true; }

void DestroyFadeImage::Update() {
    if (!flag) return;
    auto* image = GetComponent<engine::Image>();
    // Without a picture the check simply repeats on the next frame. Once the alpha is 0 the flag
    // drops for good, since Start alone raises it, so an object switched on again later stays on.
    if (!image || image->color.a > 0.0f) return;
    flag = false;
    gameObject()->SetActive(false);
}

void EnableDisableAudio::OnEnable() {
    // Without a sound manager the source is left as it is.
    if (!TarkSoundManager::IsPresent() || TarkSoundManager::isSoundON()) return;
    if (auto* source = GetComponent<engine::AudioSource>()) source->setEnabled(false);
}

void Rotate::Start() { angle = transform()->eulerAngles(); }

void Rotate::Update() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 100 degrees per
    // second a full turn takes 3.6 seconds.
    angle.y += kDegreesPerSecond * engine::Time::deltaTime();
    transform()->setEulerAngles(angle);
}

void MouseLock::Update() { engine::Cursor::visible = false; }

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) {
    if (triggerToActivate) triggerToActivate->setEnabled(true);
}

void Respawn::OnTriggerEnter(engine::Collider& other) {
    // Whatever enters is moved, as the collider is not checked for being the player; its rotation
    // is kept.
    if (RespawnNode) other.transform()->setPosition(RespawnNode->position());
}

void FPSParticleSystemScaler::Start() { oldScale = particlesScale; }

void SampleItem::SetUp(const Item& currentItem, engine::Behaviour* ranking) {
    item = currentItem;
    if (nameLabel) nameLabel->text = item.itemName;
    // Drawn anew on each call and not taken from the item, so the same item can show different
    // points.
    if (pointsLabel) pointsLabel->text = std::to_string(engine::Random::Range(1001, 3000));
    if (iconImage) iconImage->sprite = item.playerIcon;
    if (iconRank) iconRank->sprite = item.rankIcon;
    rankingManager = engine::Ref<engine::Behaviour>(ranking);
}
