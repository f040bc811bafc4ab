// Object structure: handles, names, the transform's math and hierarchy queries. Everything
// that changes activity or delivers hooks lives in runtime.cpp.
#include "platform/core/object.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <unordered_map>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {

// ---- handles -------------------------------------------------------------------------

namespace {
// Slots given back by Release, reused last in, first out. A local static is built on first use, so
// it exists even for an object created during static initialization.
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
std::size_t& LiveHandles() {
    static std::size_t n = 0;
    return n;
}
}  // namespace

// A reused slot keeps the generation Release moved on. If slot 5 was freed at generation 1, the
// next object there gets {5, 2}, and an old handle {5, 1} no longer matches it.
HandleTable::Handle HandleTable::Allocate() {
    auto& g = generations_;
    auto& f = FreeSlots();
    ++LiveHandles();
    if (!f.empty()) {
        std::uint32_t slot = f.back();
        f.pop_back();
        return {slot, g[slot]};
    }
    g.push_back(1);
    return {static_cast<std::uint32_t>(g.size() - 1), 1};
}

void HandleTable::Release(Handle h) {
    auto& g = generations_;
    // Slot 0 means no object, as a null Ref stores it. A generation that differs means the handle
    // was released before; going on would list the slot twice and hand it to two objects.
    if (h.slot == 0 || h.slot >= g.size() || g[h.slot] != h.generation) return;
    ++g[h.slot];
    if (g[h.slot] == 0) g[h.slot] = 1;  // generation 0 never names a live object
    FreeSlots().push_back(h.slot);
    --LiveHandles();
}

std::size_t HandleTable::LiveCount() { return LiveHandles(); }

// Does not return: the message goes to the log and to stderr before the process aborts, so code
// after a call is never reached.
void MissingReference(const char* typeName) {
    std::string line = std::string("missing object: a reference to a destroyed or never-set ") + typeName + " was used";
    Log::Error(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
}

// ---- allocation ------------------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
#define SQUAD_OBJECT_ARENAS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SQUAD_OBJECT_ARENAS 0
#endif
#endif
#ifndef SQUAD_OBJECT_ARENAS
// Reached when neither check above found the address sanitizer. Under it each object needs its own
// heap allocation, because it cannot see an overrun from one object into the next inside a shared
// block.
#define SQUAD_OBJECT_ARENAS 1
#endif

namespace {
// Blocks made and not yet freed, over the arenas of every thread; blocksInUse() reports it.
std::atomic<std::size_t> blocksHeld{0};
}  // namespace

// The bookkeeping at the head of one raw allocation, with the objects packed behind it. A block
// outlives its arena for as long as an object in it is alive.
struct ObjectArena::Block {
    std::atomic<std::size_t> live{0};  // objects in it not yet freed
    std::atomic<bool> filling{true};   // an arena still places objects in it
    std::size_t used = 0, size = 0;
    char* data() { return reinterpret_cast<char*>(this) + kHeader; }
    // The fields above must fit in these bytes. A multiple of 16 keeps the objects behind them on
    // 16-byte boundaries.
    static constexpr std::size_t kHeader = 64;
    static Block* Make(std::size_t size) {
        void* raw = ::operator new(kHeader + size);
        Block* b = new (raw) Block;
        b->size = size;
        blocksHeld.fetch_add(1);
        return b;
    }
    static void Free(Block* b) {
        b->~Block();
        ::operator delete(static_cast<void*>(b));
        blocksHeld.fetch_sub(1);
    }
    // The last object freed, or the arena done with it: whichever comes second returns it.
    void Release() {
        // fetch_sub returns the count before the subtraction, so 1 means the last object just
        // went. A block still being filled is kept even when empty, as the arena may place another
        // object in it.
        if (live.fetch_sub(1) == 1 && !filling.load()) Free(this);
    }
    // Called once for each block, when its arena moves to a new one or closes. It frees a block
    // whose objects have already gone, since no later Release would come to do it.
    void StopFilling() {
        filling.store(false);
        if (live.load() == 0) Free(this);
    }
};

namespace {
// Every object carries in front of it the block it lives in (null: its own heap allocation).
constexpr std::size_t kObjectHeader = 16;
// The innermost open arena of this thread, the head of a stack linked through outer_; null sends
// new objects to the heap.
thread_local ObjectArena* openArena = nullptr;
// Bytes the last tree of each name took, written when its arena closes and read when the next one
// needs its first block.
ClassState<std::unordered_map<std::string, std::size_t>> arenaSizes{};
constexpr std::size_t kFirstBlock = 4096;
}  // namespace

void* Object::operator new(std::size_t size) {
    // Adds the header and rounds up to a multiple of 16, so the next object in the block stays
    // aligned: a size of 100 becomes 116 with the header, then 128.
    const std::size_t bytes = (size + kObjectHeader + 15) & ~std::size_t{15};
    void* at = nullptr;
    ObjectArena::Block* block = nullptr;
    // Allocate has already written the block into the first word, and it is read back from there.
    // On the heap path `block` stays null, which is how operator delete tells the two apart.
    if (ObjectArena* arena = openArena) at = arena->Allocate(bytes);
    if (at)
        block = *static_cast<ObjectArena::Block**>(at);
    else
        at = ::operator new(bytes);
    *static_cast<ObjectArena::Block**>(at) = block;
    return static_cast<char*>(at) + kObjectHeader;
}

// Decides by the header alone, so it does not matter which arena is open now or whether the
// object's own has closed.
void Object::operator delete(void* p) noexcept {
    // Has to come before the subtraction: a null pointer has no header in front of it.
    if (!p) return;
    void* at = static_cast<char*>(p) - kObjectHeader;
    if (ObjectArena::Block* block = *static_cast<ObjectArena::Block**>(at))
        block->Release();
    else
        ::operator delete(at);
}

bool ObjectArena::enabled() { return SQUAD_OBJECT_ARENAS != 0; }
std::size_t ObjectArena::blocksInUse() { return blocksHeld.load(); }

// Only a reference to the name is kept and the destructor still reads it, so the string must
// outlive the arena.
ObjectArena::ObjectArena(const std::string& treeName) : name_(treeName) {
    if (!SQUAD_OBJECT_ARENAS) return;
    // Arenas form a stack, so they must close in reverse order of opening, on the thread that
    // opened them.
    outer_ = openArena;
    openArena = this;
}

ObjectArena::~ObjectArena() {
    if (!SQUAD_OBJECT_ARENAS) return;
    openArena = outer_;
    if (block_) block_->StopFilling();
    // An arena that placed nothing leaves the size recorded earlier as it was.
    if (taken_ > 0) arenaSizes.get()[name_] = taken_;
}

// Returns room with the block written in its first word, or null for the heap.
void* ObjectArena::Allocate(std::size_t bytes) {
    // An object is never split, so when the rest of the block is too small that tail stays unused.
    if (!block_ || block_->size - block_->used < bytes) {
        if (block_) block_->StopFilling();
        auto& sizes = arenaSizes.get();
        auto it = sizes.find(name_);
        // The recorded size is used for the arena's first block only, so a tree that took 6400
        // bytes last time starts with one block of 6400. Whatever outgrows it goes into blocks of
        // 4096, or larger when a single object needs more.
        std::size_t want = it != sizes.end() && taken_ == 0 ? it->second : kFirstBlock;
        block_ = Block::Make(std::max(want, bytes));
    }
    char* at = block_->data() + block_->used;
    block_->used += bytes;
    taken_ += bytes;
    // Counted before the object is constructed. If its constructor throws, the language calls
    // operator delete, which takes the count back.
    block_->live.fetch_add(1);
    *reinterpret_cast<Block**>(at) = block_;
    return at;
}

Object::Object() : handle_(HandleTable::Allocate()) {}
// Runs after the derived destructors, so the handle still names the object while they work.
Object::~Object() { HandleTable::Release(handle_); }

// ---- component ------------------------------------------------------------------------

const std::string& Component::name() const { return gameObject_->name(); }
// gameObject_ is set by AttachComponent, after construction, so a component's constructor must not
// ask for its name or tag.
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

// ---- transform ------------------------------------------------------------------------

Vector3 Transform::position() const {
    // Climbs from the parent's space to the world, applying scale, then rotation, then offset at
    // each level. A local (0, 0, 1) under a parent scaled by 2, yawed 90 degrees and placed at (5,
    // 0, 0) becomes (0, 0, 2), then (2, 0, 0), then (7, 0, 0).
    Vector3 p = localPosition_;
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
    return p;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Ancestors multiply on the left, because the object's own rotation acts first.
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

// Multiplies the scales axis by axis and leaves rotations out, so the result is only approximate
// when an ancestor with uneven scale has a turned descendant.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::setPosition(Vector3 p) {
    if (Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p)) Changed();
}

void Transform::setRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated sets.
    if (Assign(localRotation_, (parent_ ? parent_->rotation().inverse() * q : q).normalized())) Changed();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Both results are stored before the test, since calling Assign inside the || would skip the
    // rotation whenever the position had changed. The conversions read only the parent's pose, so
    // their order does not matter.
    bool moved = Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p);
    bool turned = Assign(localRotation_, (parent_ ? parent_->rotation().inverse() * q : q).normalized());
    if (moved || turned) Changed();
}

// The same steps in the same order as the three walks above, so the answers are the same.
void Transform::GetWorldPose(Vector3* position, Quaternion* rotation, Vector3* scale) const {
    // The results are written without a check at the end, so none of the three pointers may be
    // null.
    Vector3 p = localPosition_;
    Quaternion q = localRotation_;
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
        q = t->localRotation_ * q;
        s = Vector3::Scale(s, t->localScale_);
    }
    *position = p;
    *rotation = q;
    *scale = s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return rotation() * Vector3::Scale(lossyScale(), local) + position();
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint backwards: offset, then rotation, then scale.
    Vector3 s = lossyScale();
    Vector3 d = rotation().inverse() * (world - position());
    // An axis scaled to zero cannot be undone; it gives 0 here, which keeps infinities and NaN out
    // of the local positions that setPosition stores.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? 0.0f : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is turned but not scaled: (0, 0, 1) moves an object one world unit along its
    // forward axis, whatever its scale.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    // The world-space turn multiplies on the left, about the world's axes; the local one on the
    // right, about the object's own.
    Quaternion r = Quaternion::Euler(e);
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 dir = worldPoint - position();
    // With the target at its own position the object keeps its facing; LookRotation would return
    // the identity and turn it away.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Runtime::Current().Reparent(this, parent, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds: " + std::to_string(index) + " of " + gameObject()->name());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Takes the first live child with a matching name at each level and does not go back: if two
// children are called "Panel" and only the second has a "Button", "Panel/Button" gives null. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (!c->gameObject()->isDestroyed() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    // A root has no parent list, so its place is looked up among the runtime's roots, chosen by
    // whether it survives scene loads. One not listed there answers 0.
    const auto& roots = Runtime::Current().roots(gameObject()->dontDestroyOnLoad_);
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep their creation order
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    // Removing first makes `index` the final position: in A, B, C, moving A to 2 leaves B, C and
    // then gives B, C, A. The clamp turns the huge index of SetAsLastSibling into the end of the
    // list.
    list.erase(it);
    std::size_t i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<long>(i), this);
    // Searches through children depend on sibling order, so cached answers have to be dropped.
    detail::StructureChanged();
}

// A transform counts as a child of itself; a null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // Detaching takes each child out of children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

namespace {
ClassState<TransformWatcher*> transformWatcher{nullptr};
// Starts at 1 because a fresh CachedLookup holds 0, which must not match.
ClassState<std::uint64_t> structure{1};
}  // namespace

void Transform::SetWatcher(TransformWatcher* watcher) { transformWatcher = watcher; }

// Keeps watchedBelow_ equal to a transform's own watches plus the watchedBelow_ of its children.
// Whatever changes a parent link has to move the count from the old ancestors to the new ones.
void Transform::Watch() {
    ++watches_;
    AddWatchedBelow(1);
}

void Transform::Unwatch() {
    // An Unwatch too many is ignored; the unsigned counts would otherwise wrap round to a huge
    // value.
    if (watches_ == 0) return;
    --watches_;
    AddWatchedBelow(-1);
}

void Transform::AddWatchedBelow(std::int64_t delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchedBelow_ = static_cast<std::uint32_t>(t->watchedBelow_ + delta);
}

// Only branches with something watched are walked, so moving a rig costs its watched parts.
void Transform::NotifySubtree(bool reparented) {
    TransformWatcher* w = transformWatcher.get();
    if (!w) return;
    // The transform reports before its descendants, and with the new value already stored, so a
    // watcher that reads the world pose here gets the new one.
    if (watches_ > 0) w->OnTransformChanged(*this, reparented);
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->watchedBelow_ > 0) children_[i]->NotifySubtree(reparented);
}

std::uint64_t GameObject::structureVersion() { return structure.get(); }
// Needed after each change to components, parents or sibling order. Without it a CachedLookup
// would go on returning its old answer.
void detail::StructureChanged() { ++structure; }

void GameObject::setLayer(int l) {
    if (layer_ == l) return;
    layer_ = l;
    // Tests the object's own watches, not watchedBelow_, because a layer is not passed on to
    // children.
    if (transform_->watches_ > 0)
        if (TransformWatcher* w = transformWatcher.get()) w->OnLayerChanged(*this);
}

// Names are added in front while climbing, so the result starts with the root's name and has no
// leading slash.
std::string Transform::Path() const {
    std::string p = gameObject()->name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name() + "/" + p;
    return p;
}

// ---- game object ----------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform (first) goes last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().NewObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) { Runtime::Current().SetObjectActive(this, active); }

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The links are set before the runtime hears of the component, because it may wake it at once
    // and its hooks may use them. The version moves on first as well, so a cached search made
    // during that wake-up sees the new component.
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(c));
    ++structure;
    Runtime::Current().OnComponentAttached(this, raw);
}

GameObject* GameObject::parentObject() const {
    return transform_->parent_ ? transform_->parent_->gameObject() : nullptr;
}

int GameObject::sceneBuildIndex() const {
    // Only the root's flag decides: anything below a surviving root gives -1, whatever its own
    // flag says.
    const GameObject* r = transform_->root()->gameObject();
    return r->dontDestroyOnLoad_ ? -1 : Runtime::Current().activeSceneIndex_;
}

// Walks the live child lists, so `visit` must not add, remove or reorder children. It cannot stop
// the walk early either.
void GameObject::VisitTree(const std::function<void(const GameObject&)>& visit) const {
    visit(*this);
    for (Transform* c : transform_->children_) c->gameObject()->VisitTree(visit);
}

namespace detail {
// Scene order; with includeInactive an active match still wins over an inactive one found
// earlier, so a name shared by a hidden template and a shown copy finds the shown one.
GameObject* FindLoaded(std::string_view nameOrPath, bool includeInactive) {
    // Also guards front() below, which needs at least one character.
    if (nameOrPath.empty()) return nullptr;
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    const bool fromRoot = nameOrPath.front() == '/';
    std::string_view path = fromRoot ? nameOrPath.substr(1) : nameOrPath;
    // "/UI/Panel/Button" is split into "UI", matched against each visited root, and
    // "Panel/Button", searched below it. Without the leading slash "UI" may be at any depth.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    VisitLoadedObjects([&](GameObject& g) {
        if (fromRoot && g.transform()->parent()) return true;
        if (g.name() != first) return true;
        Transform* t = !isPath || rest.empty() ? g.transform() : g.transform()->Find(rest);
        if (!t) return true;
        GameObject* hit = t->gameObject();
        // The activity of the object found counts, not that of the one where the path began, since
        // a child can be off under an active parent.
        if (hit->activeInHierarchy())
            active = hit;
        else if (includeInactive && !inactive)
            inactive = hit;
        // Only an active match ends the walk; the first inactive one is kept as the fallback.
        return active == nullptr;
    });
    return active ? active : inactive;
}
}  // namespace detail

GameObject* GameObject::Find(std::string_view nameOrPath) { return detail::FindLoaded(nameOrPath, false); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::VisitLoadedObjects([&](GameObject& g) {
        if (g.activeInHierarchy() && g.tag() == tag) found = &g;
        // Returning false stops the walk, so the first active match in visiting order wins.
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::VisitLoadedObjects([&](GameObject& g) {
        if (g.activeInHierarchy() && g.tag() == tag) out.push_back(&g);
        return true;
    });
    return out;
}

}  // namespace engine
