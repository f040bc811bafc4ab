// The hook slots of the run and the sound switch.
#include "platform/kits/fps/kit_hooks.h"

#include "platform/core/class_state.h"

namespace engine::fps {
namespace {
ClassState<KitHooks> hooks{};
}

KitHooks& Hooks() { return hooks.get(); }

bool SoundAllowed() {
    auto& h = hooks.get();
    return !h.soundAllowed || h.soundAllowed();
}

}  // namespace engine::fps
