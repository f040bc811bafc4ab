// See on_animation_on_start.h.
#include "mission/on_animation_on_start.h"

#include "platform/anim/anim.h"

// Raises the flag once and never clears it; the animator must sit on this same object.
void OnAnimationOnStart::Start() {
    if (auto* animator = GetComponent<engine::Animator>())
        animator->SetBool(AnimationName, true);
    else
        engine::Log::Warning("OnAnimationOnStart: " + gameObject()->name() + " has no animator for " + AnimationName);
}
