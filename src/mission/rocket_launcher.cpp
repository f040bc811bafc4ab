// Rocket launcher.
#include "mission/rocket_launcher.h"

#include <algorithm>

#include "platform/anim/anim.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/fps/weapons.h"
#include "platform/kits/touch/touch_input.h"

using engine::Log;

void RocketLauncher::Start() { wfs = nextFireTime; }

void RocketLauncher::OnEnable() {
    if (AutoFireBtn) AutoFireBtn->SetActive(false);
    if (engine::fps::FPSPlayer* player = engine::fps::FPSPlayer::Current())
        if (player->autoFire) player->SetAutoFire(false);
}

void RocketLauncher::OnDisable() {
    isFire = false;
    SetReady(true);
    if (AutoFireBtn) AutoFireBtn->SetActive(true);
}

void RocketLauncher::SetReady(bool ready) {
    if (fireButton) fireButton->setEnabled(ready);
    if (dummyFireButton) dummyFireButton->SetActive(!ready);
    if (ready && dustParticleSystem) dustParticleSystem->Stop();
}

void RocketLauncher::Update() {
    // The kit's weapon may spend the round of this very press before this runs, so the
    // rounds the frame began with count too.
    const int rounds = std::max(Rounds(), roundsAtFrameStart_);
    if (rounds <= 0) {
        if (fireButton) fireButton->setEnabled(false);
        if (dummyFireButton) dummyFireButton->SetActive(true);
        return;
    }
    if (engine::touch::TouchInput::GetButtonDown("Fire") && !isFire) Launch();
}

void RocketLauncher::LateUpdate() { roundsAtFrameStart_ = Rounds(); }

int RocketLauncher::Rounds() const {
    // The round in the tube counts as well as the spare ones: after the last reload the
    // spare count is 0 while one rocket is still loaded.
    const engine::fps::WeaponBehavior* weapon = rocketLauncherWeaponBehaviour.get();
    return weapon ? weapon->ammo + weapon->bulletsLeft : 0;
}

void RocketLauncher::Launch() {
    isFire = true;
    if (fireButton) fireButton->setEnabled(false);
    if (dummyFireButton) dummyFireButton->SetActive(true);
    if (dustParticleSystem) dustParticleSystem->Play();
    if (!missile || !spawnPoint) {
        Log::Warning("RocketLauncher: no missile template or launch point; nothing is launched");
    } else {
        engine::GameObject* m =
            engine::Instantiate(missile, spawnPoint->position(), spawnPoint->rotation(), spawnPoint.get());
        if (m) {
            m->transform()->setLocalPosition(engine::Vector3::zero());
            m->transform()->setLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
            m->transform()->SetParent(nullptr, true);
            ++missilesLaunched;
        }
    }
    if (rocketLauncherAnim) rocketLauncherAnim->SetTrigger("Reload");
    StartCoroutine(ReloadWait());
}

engine::Routine RocketLauncher::ReloadWait() {
    co_await engine::WaitForSeconds(wfs);
    isFire = false;
    SetReady(true);
}
