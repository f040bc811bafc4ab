#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/engine.h"

using namespace engine;

TEST(Animator, TriggerStaysUntilATransitionUsesIt) {
    Runtime rt;
    auto* a = GameObject::Create("Launcher")->AddComponent<Animator>();
    a->AddState({"Idle", 1.0f, true, ""});
    a->AddState({"Reload", 0.5f, false, "Idle"});
    a->AddTransition({"Idle", "Reload", "Reload"});

    a->SetTrigger("Unused");
    a->SetTrigger("Reload");
    EXPECT_TRUE(a->GetTrigger("Reload"));
    a->setEnabled(false);
    rt.Step();  // a disabled animator consumes nothing
    EXPECT_TRUE(a->GetTrigger("Reload"));
    a->setEnabled(true);
    rt.Step();
    EXPECT_EQ(a->currentState(), "Reload");
    EXPECT_FALSE(a->GetTrigger("Reload"));
    EXPECT_TRUE(a->GetTrigger("Unused"));  // no transition listens to it
    a->SetTrigger("Reload");               // set while not in Idle: waits
    rt.Step();
    EXPECT_EQ(a->currentState(), "Reload");
    EXPECT_TRUE(a->GetTrigger("Reload"));
    // Reload plays through, exit time leads back to Idle, and there the trigger is taken.
    rt.StepSeconds(0.6);
    EXPECT_EQ(a->currentState(), "Reload");
    EXPECT_FALSE(a->GetTrigger("Reload"));
    EXPECT_LT(a->normalizedTime(), 0.5f);
    a->ResetTrigger("Unused");
    EXPECT_FALSE(a->GetTrigger("Unused"));

    a->SetBool("Run", true);
    a->SetFloat("Run", 2.0f);  // another type under the same name is refused
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_EQ(a->GetFloat("Run"), 0.0f);
    a->Play("Nowhere");  // unknown state refused
    EXPECT_EQ(a->currentState(), "Reload");
    EXPECT_EQ(a->calls(), (std::vector<std::string>{"SetTrigger Unused", "SetTrigger Reload", "SetTrigger Reload",
                                                    "ResetTrigger Unused", "SetBool Run true", "SetFloat Run 2.000000",
                                                    "Play Nowhere"}));
}

namespace {
struct Hands : Behaviour, AnimatorIKReceiver {
    int passes = 0;
    void OnAnimatorIK(int) override {
        ++passes;
        auto* a = GetComponent<Animator>();
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 2.0f);
        a->SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
    }
};
}  // namespace

TEST(Animator, IkPassReachesEnabledReceiversOnly) {
    Runtime rt;
    auto* g = GameObject::Create("Soldier");
    auto* a = g->AddComponent<Animator>();
    auto* h = g->AddComponent<Hands>();
    rt.Step();
    EXPECT_EQ(h->passes, 0);  // no IK pass asked for
    a->ikPass = true;
    rt.Step();
    EXPECT_EQ(h->passes, 1);
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand).y, 2.0f);
    h->setEnabled(false);
    rt.Step();
    EXPECT_EQ(h->passes, 1);
}

TEST(Animation, PlaysForItsLengthInGameTime) {
    Runtime rt;
    auto* an = GameObject::Create("Icon")->AddComponent<Animation>();
    an->AddClip({"Pulse", 1.0f, false});
    an->AddClip({"Spin", 0.5f, true});
    EXPECT_FALSE(an->Play("Missing"));
    EXPECT_TRUE(an->Play("Pulse"));
    Time::setTimeScale(0);
    rt.StepSeconds(2);
    EXPECT_TRUE(an->IsPlaying("Pulse"));
    Time::setTimeScale(1);
    rt.StepSeconds(1.01);
    EXPECT_FALSE(an->isPlaying());
    EXPECT_TRUE(an->Play("Spin"));
    rt.StepSeconds(2);
    EXPECT_TRUE(an->IsPlaying("Spin"));
    EXPECT_FALSE(an->IsPlaying("Pulse"));
    an->Stop("Pulse");  // not the one playing
    EXPECT_TRUE(an->isPlaying());
    an->Stop();
    EXPECT_FALSE(an->isPlaying());
}

TEST(ParticleSystem, NonLoopingStopsAfterItsDurationInGameTime) {
    Runtime rt;
    auto* root = GameObject::Create("Dust");
    auto* ps = root->AddComponent<ParticleSystem>();
    auto* child = GameObject::Create("Sparks", root->transform())->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // play on awake
    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(child->isStopped());  // children follow by default
    ps->loop = false;
    ps->duration = 2.0f;
    child->duration = 10.0f;
    ps->Play();
    ps->emission().enabled = false;
    EXPECT_FALSE(ps->isEmitting());
    Time::setTimeScale(0);
    rt.StepSeconds(5);
    EXPECT_TRUE(ps->isPlaying());
    Time::setTimeScale(1);
    rt.StepSeconds(1.9);
    EXPECT_TRUE(ps->isPlaying());
    rt.StepSeconds(0.2);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(child->isPlaying());  // looping child goes on
    ps->Play(false);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    rt.StepSeconds(5);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->playCount(), 3);
    root->SetActive(false);
    root->SetActive(true);  // comes back afresh
    EXPECT_EQ(ps->time(), 0.0f);
    EXPECT_EQ(ps->playCount(), 4);
}

namespace {
// Makes a crowd of animators from inside the frame's animation pass.
struct Spawner : Behaviour, AnimatorIKReceiver {
    std::vector<Animator*> made;
    void OnAnimatorIK(int) override {
        if (!made.empty()) return;
        for (int i = 0; i < 64; ++i) {
            auto* a = GameObject::Create("Made " + std::to_string(i))->AddComponent<Animator>();
            a->AddState({"Run", 1.0f});
            made.push_back(a);
        }
    }
};
}  // namespace

// Animators made by an IK pass are first advanced in the next frame; the ones listed after the
// pass's own are still advanced once in this one, however the list grew under the pass.
TEST(Animator, AnimatorsMadeDuringThePassStartNextFrame) {
    Runtime rt;
    auto* g = GameObject::Create("Spawner");
    g->AddComponent<Animator>()->ikPass = true;
    auto* spawner = g->AddComponent<Spawner>();
    auto* later = GameObject::Create("Later")->AddComponent<Animator>();
    later->AddState({"Run", 1.0f});
    rt.Step();
    const float dt = Time::deltaTime();
    ASSERT_EQ(spawner->made.size(), 64u);
    EXPECT_FLOAT_EQ(later->normalizedTime(), dt);
    for (Animator* a : spawner->made) EXPECT_EQ(a->normalizedTime(), 0.0f);
    rt.Step();
    EXPECT_FLOAT_EQ(later->normalizedTime(), 2 * dt);
    for (Animator* a : spawner->made) EXPECT_FLOAT_EQ(a->normalizedTime(), dt);
}
