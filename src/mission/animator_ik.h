// Hand placement by inverse kinematics: on every IK pass of the object's animator both
// hands are pinned to their targets (position and rotation) and the feet keep full weight.
#pragma once

#include "platform/anim/anim.h"
#include "platform/engine.h"

class AnimatorIK : public engine::Behaviour, public engine::AnimatorIKReceiver {
public:
    engine::Ref<engine::Transform> leftHandPos, rightHandPos;
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;
};
