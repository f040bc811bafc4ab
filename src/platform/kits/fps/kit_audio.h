// Sounds the kit plays, all behind the sound switch of the kit hooks.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/math.h"

namespace engine::fps {

using Clip = AudioClipPtr;

// Plays a clip at a world position at a volume through a short-lived audio object, when the
// sound switch allows it and the clip is set. Returns whether it played.
bool PlayClipAtPoint(const Clip& clip, Vector3 position, float volume);

}  // namespace engine::fps
