// Things the kit leaves in the world: its object pools (reached by a register index),
// bullet decals and arrows that stick in what they hit. When a pickup goes away, what is
// stuck in it is handed back here so nothing floats in the air or leaks from a pool.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/object.h"

namespace engine::fps {

// The kit's pools of reusable objects. Index 0 means "not pooled"; registered pools are
// numbered from 1. A pool keeps the objects handed back to it, switched off, until taken.
class ObjectPools {
public:
    static int Register(std::string name);
    static bool IsRegistered(int index);
    // Switches the object off and keeps it for reuse. An unknown index is logged and the
    // object is only switched off.
    static bool Return(int index, GameObject* object);
    // An object handed back earlier and still alive, or null.
    static GameObject* Take(int index);
    static std::size_t Available(int index);
};

// A bullet mark stuck on a surface; it belongs to one of the kit's pools.
class Decal : public Behaviour {
public:
    int poolIndex = 0;
};

// An arrow stuck in what it hit; it turns into a usable pickup once released.
class StuckArrow : public Behaviour {
public:
    bool stuck = true;
};

// Hands back everything stuck in `host` and its children: decals return to their pool and
// are switched off; arrows are detached, made physical again, retagged "Usable" and fall.
void ReleaseStuckObjects(GameObject& host);

}  // namespace engine::fps
