// A clip played at a point gets its own short-lived object, so it keeps sounding after the
// thing that made it (a pickup, a dying enemy) is gone.
#include "platform/kits/fps/kit_audio.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/kits/fps/kit_hooks.h"

namespace engine::fps {

bool PlayClipAtPoint(const Clip& clip, Vector3 position, float volume) {
    if (!clip || !Runtime::Exists() || !SoundAllowed()) return false;
    GameObject* g = GameObject::Create("One shot audio");
    g->transform()->setPosition(position);
    auto* source = g->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->setVolume(volume);
    source->Play();
    Destroy(g, static_cast<float>(std::max(0.0, clip->length)) + 0.05f);
    return true;
}

}  // namespace engine::fps
