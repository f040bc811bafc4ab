// The game's "one live instance" rule, in one place. A class keeps its instance in a
// `ClassState<Ref<T>>`, so the slot empties when that object is destroyed and when a new run
// starts; these helpers are the only code that fills it.
//
// - ClaimSingleInstance, from Awake: the first object to wake takes the slot; a later one
//   destroys its own object (at the end of the frame, as any Destroy) and the caller returns.
// - FindSingleInstance, from a lazy `Instance()`: the slot, or else the first active object
//   of the type found in the scenes, which then takes the slot and is kept across loads
//   (the services that look themselves up this way all live for the whole run).
// Keeping means keeping the instance's root: only roots survive a load, so the whole tree
// holding the instance stays.
#pragma once

#include "platform/core/class_state.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace engine {

enum class KeepAcrossLoads { No, Yes };

template <class T>
bool ClaimSingleInstance(T* self, ClassState<Ref<T>>& slot, KeepAcrossLoads keep) {
    if (T* live = slot->get(); live && live != self) {
        Destroy(self->gameObject());
        return false;
    }
    slot = Ref<T>(self);
    if (keep == KeepAcrossLoads::Yes) DontDestroyOnLoad(self->transform()->root()->gameObject());
    return true;
}

template <class T>
T* FindSingleInstance(ClassState<Ref<T>>& slot) {
    if (T* current = slot->get()) return current;
    T* found = FindObjectOfType<T>();
    if (!found) return nullptr;
    slot = Ref<T>(found);
    DontDestroyOnLoad(found->transform()->root()->gameObject());
    return found;
}

}  // namespace engine
