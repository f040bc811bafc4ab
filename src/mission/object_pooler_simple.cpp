// Simple object pool.
#include "mission/object_pooler_simple.h"

#include <string>

using engine::Log;

// Start fills the list with switched-off copies, and GetPooledObject later hands out the first
// inactive one, or adds a copy through MakeCopy when growth is allowed. Being active in the
// hierarchy is the sole mark of a copy in use, so a caller must switch on what it gets before
// asking again. DestroyPooledObject destroys nothing: switching a copy off makes it available once
// more.
void ObjectPoolerSimple::Awake() { instance = engine::Ref<ObjectPoolerSimple>(this); }

engine::GameObject* ObjectPoolerSimple::MakeCopy() {
    if (!pooledObject) return nullptr;
    engine::GameObject* copy = engine::Instantiate(pooledObject);
    if (!copy) return nullptr;
    obj = copy;
    pooledObjectsList.emplace_back(copy);
    return copy;
}

void ObjectPoolerSimple::Start() {
    if (!pooledObject) {
        Log::Warning("ObjectPoolerSimple: no template to pool on " + gameObject()->name());
        return;
    }
    if (pooledAmount < 0) {
        Log::Warning("ObjectPoolerSimple: a pool of " + std::to_string(pooledAmount) + " is read as empty");
        return;
    }
    pooledObjectsList.clear();
    for (int i = 0; i < pooledAmount; ++i)
        if (engine::GameObject* copy = MakeCopy()) copy->SetActive(false);
}

engine::GameObject* ObjectPoolerSimple::GetPooledObject() {
    for (auto& pooled : pooledObjectsList)
        if (pooled && !pooled->activeInHierarchy()) return pooled.get();
    // The limit applies to the whole list, so with 10 copies made at the start and a maximum of
    // 20, at most 10 more can follow.
    if (isPoolGrow && static_cast<int>(pooledObjectsList.size()) < maxGrowAmount) return MakeCopy();
    Log::Info("ObjectPoolerSimple: the pool of " + std::to_string(pooledObjectsList.size()) +
              " is used up and may not grow");
    return nullptr;
}

void ObjectPoolerSimple::DestroyPooledObject(engine::GameObject* object) {
    if (object) object->SetActive(false);
}
