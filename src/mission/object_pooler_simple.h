// A simple pool of copies of one template: switched-off copies made when it first runs,
// handed out while inactive, and more made on demand up to `maxGrowAmount` when allowed.
// Callers must handle an empty answer: an exhausted pool that may not grow gives none.
#pragma once

#include <vector>

#include "platform/engine.h"

class ObjectPoolerSimple : public engine::Behaviour {
public:
    static inline engine::ClassState<engine::Ref<ObjectPoolerSimple>> instance{};

    engine::Template pooledObject;
    int pooledAmount = 10;
    bool isPoolGrow = false;
    int maxGrowAmount = 20;
    std::vector<engine::Ref<engine::GameObject>> pooledObjectsList;
    engine::Ref<engine::GameObject> obj;  // the last copy made

    void Awake() override;
    void Start() override;

    engine::GameObject* GetPooledObject();
    void DestroyPooledObject(engine::GameObject* object);

private:
    engine::GameObject* MakeCopy();
};
