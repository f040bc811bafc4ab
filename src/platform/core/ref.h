// Handles to engine objects. A Ref carries the target's slot and generation in the handle
// table; once the target is destroyed the generation moves on and the Ref reads as empty,
// which keeps every "if it still exists" test honest. Game code holds other objects only
// through Refs; a raw pointer never outlives the call it was obtained in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class HandleTable {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };
    static Handle Allocate();
    static void Release(Handle h);
    static bool Alive(std::uint32_t slot, std::uint32_t generation) {
        return slot != 0 && slot < generations_.size() && generations_[slot] == generation;
    }
    static std::size_t LiveCount();

private:
    // Read by every Ref on every use: kept where the check inlines.
    static inline std::vector<std::uint32_t> generations_ = std::vector<std::uint32_t>(1, 0);  // slot 0: null
};

// Called when a Ref to a missing object is dereferenced: a broken invariant in game code,
// so it stops loudly with the type that was missing instead of crashing at random later.
[[noreturn]] void MissingReference(const char* typeName);

class Object;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), slot_(o.slot_), gen_(o.gen_) {}

    Ref& operator=(T* p) {
        Assign(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        slot_ = gen_ = 0;
        return *this;
    }

    T* get() const { return HandleTable::Alive(slot_, gen_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) MissingReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }

    // Two Refs are equal when they name the same live object, or are both empty.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    void Assign(T* p);

    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

}  // namespace engine
