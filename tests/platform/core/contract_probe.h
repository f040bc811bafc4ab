// Shared fixture for the engine contract tests: a behaviour that writes every hook it
// receives into one journal as "name:Hook", so a test can assert on the exact order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace contract {

using Journal = std::vector<std::string>;

struct Probe : engine::Behaviour {
    Probe(Journal* j, std::string n, bool frameHooks = true) : journal(j), label(std::move(n)), loud(frameHooks) {}
    Journal* journal;
    std::string label;
    bool loud;  // also journal FixedUpdate/Update/LateUpdate
    int updates = 0;
    int disables = 0;
    int destroys = 0;

    void note(const std::string& hook) { journal->push_back(label + ":" + hook); }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override {
        if (loud) note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        if (loud) note("Update");
    }
    void LateUpdate() override {
        if (loud) note("LateUpdate");
    }
    void OnDisable() override {
        ++disables;
        note("OnDisable");
    }
    void OnDestroy() override {
        ++destroys;
        note("OnDestroy");
    }
};

inline engine::GameObject* MakeProbed(Journal* j, const std::string& name, engine::Transform* parent = nullptr,
                                      bool loud = true) {
    auto* g = engine::GameObject::Create(name, parent);
    g->AddComponent<Probe>(j, name, loud);
    return g;
}

// A fresh run per test with the log capture emptied, as every run starts.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearCapture(); }
    Journal journal;  // outlives the runtime, whose teardown still journals hooks
    engine::Runtime rt;
};

}  // namespace contract
