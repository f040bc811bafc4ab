// The object model: objects, game objects, components, behaviours and transforms.
//
// Ownership: the runtime owns every GameObject; a GameObject owns its components; the
// hierarchy links are engine-internal. Lifecycle hooks are delivered only by the runtime
// (runtime.cpp), in the order written there; nothing else calls them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Behaviour;
class Runtime;
void DontDestroyOnLoad(GameObject* obj);
class Collider;
struct Collision;

// An engine subsystem that caches world poses (the physics world) hears when a transform it
// watches moves, turns, scales or changes parent, or when one of its ancestors does, and when
// the layer of a watched object changes. Only watched subtrees pay for this: a transform with
// nothing watched at or below it changes without a call. One watcher per run.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    // `reparented`: the transform or an ancestor has a new parent (the objects above it differ).
    virtual void OnTransformChanged(Transform& t, bool reparented) = 0;
    virtual void OnLayerChanged(GameObject& g) = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    HandleTable::Handle handle() const { return handle_; }
    std::uint32_t GetInstanceID() const { return handle_.slot; }

    // Objects and components made while an ObjectArena is open are laid side by side in its
    // blocks; the others come from the heap. See ObjectArena.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

private:
    HandleTable::Handle handle_;
};

// Lays the objects and components made while it is open (one template's tree: a character's
// rig) next to each other, so a frame that walks a crowd reads each rig from a few neighbouring
// cache lines instead of wherever the heap put each part among the strings and lists made
// between them. A block goes back to the heap when the last object in it is freed and no arena
// fills it any longer. Arenas nest (a template that instantiates another while it builds); a
// block is sized from what the tree of the same name took the last time. Objects made on other
// threads, or in sanitizer builds, come from the heap.
class ObjectArena {
public:
    explicit ObjectArena(const std::string& treeName);
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    struct Block;
    void* Allocate(std::size_t bytes);

    // Whether objects go to arenas at all in this build (not in sanitizer builds), and how
    // many blocks are held now, for tests.
    static bool enabled();
    static std::size_t blocksInUse();

private:
    Block* block_ = nullptr;
    ObjectArena* outer_ = nullptr;
    const std::string& name_;
    std::size_t taken_ = 0;  // bytes this tree took, for the next one of its name
};

template <class T>
void Ref<T>::Assign(T* p) {
    if (!p) {
        ptr_ = nullptr;
        slot_ = gen_ = 0;
        return;
    }
    ptr_ = p;
    auto h = static_cast<const Object*>(p)->handle();
    slot_ = h.slot;
    gen_ = h.generation;
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    // Kept beside the object pointer: asked all over every frame, and the object's own line
    // need not be read for it.
    Transform* transform() const { return transform_; }
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Engine subsystems (physics, audio, UI) hear about activation through these; they are
    // not lifecycle hooks of the game and run even while wake-up is deferred.
    virtual void OnComponentActivated() {}
    virtual void OnComponentDeactivated() {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    bool pendingDestroy_ = false;
};

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p) {
        if (Assign(localPosition_, p)) Changed();
    }
    void setLocalRotation(Quaternion q) {
        if (Assign(localRotation_, q.normalized())) Changed();
    }
    void setLocalScale(Vector3 s) {
        if (Assign(localScale_, s)) Changed();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) {
        if (Assign(localRotation_, Quaternion::Euler(e))) Changed();
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    // The two in one (one change reported to a watcher instead of two).
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // position(), rotation() and lossyScale() from one walk up the parents.
    void GetWorldPose(Vector3* position, Quaternion* rotation, Vector3* scale) const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

    // Hierarchy. SetParent keeps the world place by default, like detaching a child does.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Relative path of child names ("Panel/Button"); inactive children are found too.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();
    std::string Path() const;  // names from the root, joined by '/'

    // Change watching, for the run's TransformWatcher: a watched transform reports its own
    // changes and those of its ancestors until every Watch has been matched by an Unwatch.
    static void SetWatcher(TransformWatcher* watcher);
    void Watch();
    void Unwatch();
    bool watched() const { return watches_ > 0; }
    // A number the watcher keeps here for itself (where it files this transform), -1 unset.
    int watcherData() const { return watcherData_; }
    void setWatcherData(int d) { watcherData_ = d; }

private:
    friend class GameObject;
    friend class Runtime;
    void Changed(bool reparented = false) {
        if (watchedBelow_ > 0) NotifySubtree(reparented);
    }
    // Stores `value`; false when the field already held exactly these numbers (bit for bit),
    // which is then no change: a character turned to where it already faces every frame, or a
    // walker put back where it stands, costs its watcher nothing.
    template <class V>
    static bool Assign(V& field, const V& value) {
        static_assert(std::is_trivially_copyable_v<V>);
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return false;
        field = value;
        return true;
    }
    void NotifySubtree(bool reparented);
    void AddWatchedBelow(std::int64_t delta);  // on this transform and every ancestor
    // In the order a frame reads them (a walk up the parents, a set and its report), so a
    // crowd's transforms are read from as few cache lines as can be.
    Transform* parent_ = nullptr;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    std::uint32_t watchedBelow_ = 0;  // watches on this transform and its descendants
    std::uint32_t watches_ = 0;       // Watch calls on this transform not yet undone
    int watcherData_ = -1;
    std::vector<Transform*> children_;
};

// A component with lifecycle hooks, scheduled calls and timed routines.
class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks, delivered by the runtime in its written order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Physics contacts, delivered from the physics step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    // Scheduled calls on game time. They survive deactivation, not destruction.
    void Invoke(std::string name, std::function<void()> call, float delay);
    void InvokeRepeating(std::string name, std::function<void()> call, float delay, float rate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Timed routines. Deactivating or destroying the object stops them; disabling the
    // behaviour does not. Starting one on an inactive object does nothing (logged).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // The per-frame hooks a class has (its own or a base's override): the frame loop does not
    // call the empty ones. Worked out when the component is added.
    enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
    template <class T>
    static constexpr std::uint8_t FrameHooksOf() {
        // &T::Update names Behaviour's own empty hook unless T or a class between overrides it.
        return (std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()> ? 0 : kFixedUpdateHook) |
               (std::is_same_v<decltype(&T::Update), void (Behaviour::*)()> ? 0 : kUpdateHook) |
               (std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()> ? 0 : kLateUpdateHook);
    }
    std::uint8_t frameHooks() const { return frameHooks_; }

private:
    friend class Runtime;
    friend class GameObject;
    std::uint8_t frameHooks_ = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
    bool pendingStart_ = false;
    std::uint32_t routineCount_ = 0;  // running routines it owns: most own none, and stops skip them
    std::size_t liveIndex_ = static_cast<std::size_t>(-1);
};

class GameObject final : public Object {
public:
    // Creates an object at the root of the active scene (or under `parent`). Outside a
    // template or scene build it wakes at once, like any component added to it later.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    const std::string& name() const override { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    Transform* transform() const { return transform_; }
    bool isDestroyed() const { return pendingDestroy_; }
    // The scene this object's root belongs to (build index), -1 for the survivors' scene.
    int sceneBuildIndex() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) raw->Behaviour::frameHooks_ = Behaviour::FrameHooksOf<T>();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->pendingDestroy_) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->pendingDestroy_) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree([&](const GameObject& g) {
            if (found || (!includeInactive && !g.activeInHierarchy())) return;
            found = g.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree([&](const GameObject& g) {
            if (!includeInactive && !g.activeInHierarchy()) return;
            for (T* c : g.GetComponents<T>()) out.push_back(c);
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (T* c = g->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parentObject() const;
    // Pre-order walk over this object and every descendant, in sibling order.
    void VisitTree(const std::function<void(const GameObject&)>& visit) const;

    // Lookups over the loaded scenes. Find and FindWithTag see active objects only.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Changes whenever a component is added or removed anywhere, an object changes parent or
    // an object is freed: an answer found by looking through components and parents stays
    // true while this number stays the same.
    static std::uint64_t structureVersion();

    ~GameObject() override;

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool dontDestroyOnLoad_ = false;
    int sceneIndex_ = -1;         // build index of the owning scene (roots only)
    std::size_t storeIndex_ = 0;  // place in the runtime's object store
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}

// The answer of a search through components, children or parents (a Ref, or a few), kept
// while the object structure stays the same (GameObject::structureVersion): a search asked
// every frame then costs a comparison until a component comes or goes, an object is
// reparented, reordered or freed, or the search is asked about another object. Answers that
// depend on which objects are active are not kept this way.
template <class V>
class CachedLookup {
public:
    template <class Find>
    const V& Get(const void* about, Find&& find) {
        std::uint64_t now = GameObject::structureVersion();
        if (now != version_ || about != about_) {
            value_ = find();
            version_ = now;
            about_ = about;
        }
        return value_;
    }

private:
    V value_{};
    std::uint64_t version_ = 0;  // never a structure version
    const void* about_ = nullptr;
};

// A template ("prefab"): a factory that builds a fresh object tree and returns its root.
struct Template {
    std::string name;
    std::function<GameObject*()> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Engine-wide object operations, in the shape the game's code expects.
GameObject* Instantiate(const Template& t);
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
void Destroy(GameObject* obj, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* obj);

// Every component of type T on active objects, in scene order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

namespace detail {
void VisitLoadedObjects(const std::function<bool(GameObject&)>& visit);  // return false to stop
// The one lookup by name or path behind GameObject::Find and ui::Find (see ui_query.h).
GameObject* FindLoaded(std::string_view nameOrPath, bool includeInactive);
void StructureChanged();  // moves GameObject::structureVersion on
}  // namespace detail

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::VisitLoadedObjects([&](GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy()) return true;
        for (T* c : g.GetComponents<T>()) out.push_back(c);
        return true;
    });
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::VisitLoadedObjects([&](GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy()) return true;
        found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// Switches a referenced object on or off when it still exists: a panel that was never set
// or is already gone is skipped, as the game's rules skip a missing object.
inline void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* g = object.get()) g->SetActive(shown);
}

}  // namespace engine
