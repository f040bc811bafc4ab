// The kit's pools and the release of stuck decals and arrows.
#include "platform/kits/fps/world_objects.h"

#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace engine::fps {
namespace {

// Entries are references, not owners to rely on: an object can be destroyed while it waits here,
// so readers check each one before use.
struct Pool {
    std::string name;
    std::vector<Ref<GameObject>> idle;
};

ClassState<std::vector<Pool>> pools{};

// Maps the 1-based pool number to its element, so 1 is pools[0], and 0, negative or too large
// numbers give null. The pointer is good only until the next Register, which may move the vector's
// storage.
Pool* At(int index) {
    if (index < 1 || index > static_cast<int>(pools->size())) return nullptr;
    return &pools.get()[static_cast<std::size_t>(index - 1)];
}

}  // namespace

// The new size is the new pool's number, so the first call returns 1. Names are not compared:
// registering one twice makes two pools.
int ObjectPools::Register(std::string name) {
    pools->push_back(Pool{std::move(name), {}});
    return static_cast<int>(pools->size());
}

bool ObjectPools::IsRegistered(int index) { return At(index) != nullptr; }

bool ObjectPools::Return(int index, GameObject* object) {
    if (!object) return false;
    object->SetActive(false);
    Pool* pool = At(index);
    if (!pool) {
        Log::Warning("ObjectPools: no pool " + std::to_string(index) + " for " + object->name() +
                     "; it is only switched off");
        return false;
    }
    // A second hand-back of the same object must not add it again, or two later Take calls would
    // give one object to two users.
    for (auto& r : pool->idle)
        if (r.get() == object) return true;
    pool->idle.emplace_back(object);
    return true;
}

// Takes the most recently returned object first and discards destroyed entries on the way. The
// object comes out still switched off, so the caller has to activate it.
GameObject* ObjectPools::Take(int index) {
    Pool* pool = At(index);
    if (!pool) return nullptr;
    while (!pool->idle.empty()) {
        Ref<GameObject> r = pool->idle.back();
        pool->idle.pop_back();
        if (r && !r->isDestroyed()) return r.get();
    }
    return nullptr;
}

std::size_t ObjectPools::Available(int index) {
    Pool* pool = At(index);
    if (!pool) return 0;
    std::size_t n = 0;
    for (auto& r : pool->idle)
        if (r && !r->isDestroyed()) ++n;
    return n;
}

void ReleaseStuckObjects(GameObject& host) {
    // Collected first: detaching arrows changes the hierarchy being walked.
    std::vector<Ref<Decal>> decals;
    std::vector<Ref<StuckArrow>> arrows;
    for (Decal* d : host.GetComponentsInChildren<Decal>(true)) decals.emplace_back(d);
    for (StuckArrow* a : host.GetComponentsInChildren<StuckArrow>(true)) arrows.emplace_back(a);
    for (auto& d : decals) {
        if (!d) continue;
        GameObject* g = d->gameObject();
        g->transform()->SetParent(nullptr, true);
        // A decal with poolIndex 0 ends up detached and switched off, with a logged warning, since
        // no pool has that number.
        ObjectPools::Return(d->poolIndex, g);
    }
    for (auto& a : arrows) {
        // Clearing `stuck` below makes a repeated release skip this arrow.
        if (!a || !a->stuck) continue;
        GameObject* g = a->gameObject();
        a->stuck = false;
        g->transform()->SetParent(nullptr, true);
        g->setTag("Usable");
        Rigidbody* body = g->GetComponent<Rigidbody>();
        if (!body) body = g->AddComponent<Rigidbody>();
        body->setIsKinematic(false);
        body->setUseGravity(true);
        for (Collider* c : g->GetComponents<Collider>()) c->setEnabled(true);
    }
}

}  // namespace engine::fps
