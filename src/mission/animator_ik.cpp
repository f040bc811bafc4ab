// Hand IK.
#include "mission/animator_ik.h"

using engine::AvatarIKGoal;

// Caches the animator once, then on each IK pass gives hands and feet full weight and moves each
// hand to its target, if it has one.
void AnimatorIK::Start() { animator = GetComponent<engine::Animator>(); }

void AnimatorIK::OnAnimatorIK(int) {
    engine::Animator* a = animator.get();
    // Covers an object with no animator, and a pass that comes before the field is set.
    if (!a) return;
    for (AvatarIKGoal goal :
         {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
        a->SetIKPositionWeight(goal, 1.0f);
        a->SetIKRotationWeight(goal, 1.0f);
    }
    // A target removed with its weapon leaves that hand where the animation puts it.
    if (leftHandPos) {
        a->SetIKPosition(AvatarIKGoal::LeftHand, leftHandPos->position());
        a->SetIKRotation(AvatarIKGoal::LeftHand, leftHandPos->rotation());
    }
    if (rightHandPos) {
        a->SetIKPosition(AvatarIKGoal::RightHand, rightHandPos->position());
        a->SetIKRotation(AvatarIKGoal::RightHand, rightHandPos->rotation());
    }
}
