// Finding a kit component on a character the mission spawned.
#pragma once

#include "platform/core/object.h"

// The component on the object itself, else the first one below it: templates put the kit's
// components on the root, but a hand-built character may nest them.
template <class T>
T* FindOn(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (T* c = obj->GetComponent<T>()) return c;
    return obj->GetComponentInChildren<T>(true);
}
