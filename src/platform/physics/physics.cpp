// The physics world: registration, integration, the grid broad phase, the narrow phase for
// sphere/box/capsule pairs, contact bookkeeping and callbacks, and the scene queries.
//
// Callbacks run game code in the middle of the step, and game code may deactivate, disable
// or destroy anything. So events are gathered first and dispatched from a snapshot; every
// event re-checks its colliders through Refs and the contact table before it is sent, and
// destruction itself is deferred by the runtime to the end of the frame.
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

namespace {

// Compared with squared lengths in the segment code, where an axis shorter than 0.001 counts as a
// point, and with plain lengths in SphereSphere and CapsuleBox's callers of it. A change moves
// both kinds of threshold.
constexpr float kEps = 1e-6f;
// A collider covering 4 x 4 x 4 = 64 cells is still filed cell by cell; one covering 5 x 4 x 4 =
// 80 goes to the grid's `big` list, which bounds the cost of filing and unfiling.
constexpr int kMaxCellsPerCollider = 64;
constexpr int kCellLimit = 1 << 20;  // grid coordinates are packed into 21 bits each

// Solid contacts report only their start; triggers report start, each further step and end.
enum EventKind { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter };

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void SetAxis(Vector3& v, int i, float f) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = f; }
Vector3 Unit(int i) { return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward()); }
Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Projects p on the line and clamps the fraction to the ends. For a = (0,0,0), b = (4,0,0), p =
// (6,1,0) the fraction is 24 / 16 = 1.5, clamped to 1, which gives b.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A capsule no longer than its diameter has equal ends, so this also keeps the division below
    // away from zero.
    if (len2 < kEps) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Closest points of two segments (p1-q1, p2-q2).
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3* c1, Vector3* c2) {
    // Finds fractions s on the first segment and t on the second: s from the two infinite lines, t
    // from s, then s again if t had to be clamped. With p1-q1 from (0,0,0) to (2,0,0) and p2-q2
    // from (1,1,-1) to (1,1,1), s = 8 / 16 = 0.5 and t = 2 / 4 = 0.5, so the points are (1,0,0)
    // and (1,1,0).
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
        *c1 = p1;
        *c2 = p2;
        return;
    }
    // The first segment is a point: s stays 0 and only t is free. The branch on e below is the
    // mirror case, where t stays 0.
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally close; s =
            // 0 picks one of them, and t is then fitted to it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is pinned to an end, the s found for the unpinned line no longer belongs to
            // the closest pair, so it is solved again against that end point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    *c1 = p1 + d1 * s;
    *c2 = p2 + d2 * t;
}

// A box's own frame with the inverse rotation worked out once. The half extents already carry the
// scale, so the conversion only turns and shifts, and lengths measured in local space are world
// lengths.
struct LocalBox {
    Vector3 center, half;
    Quaternion rot, inv;
    explicit LocalBox(const WorldShape& s)
        : center(s.center), half(s.halfExtents), rot(s.rotation), inv(s.rotation.inverse()) {}
    Vector3 ToLocal(Vector3 p) const { return inv * (p - center); }
    Vector3 ToWorld(Vector3 p) const { return center + rot * p; }
    // Gives the box's nearest point to p in world space; a point inside comes back as itself,
    // apart from rounding.
    Vector3 Clamp(Vector3 p) const {
        Vector3 l = ToLocal(p);
        return ToWorld(
            {std::clamp(l.x, -half.x, half.x), std::clamp(l.y, -half.y, half.y), std::clamp(l.z, -half.z, half.z)});
    }
};

}  // namespace

// ---- bounds and shapes ----------------------------------------------------------------

bool Bounds::Contains(Vector3 p) const {
    // The faces belong to the box, so a point exactly on one is contained.
    Vector3 d = Abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Boxes overlap when the centres are no further apart on any axis than the extents together;
// merely touching counts. A NaN makes a comparison false and so reads as no overlap.
bool Bounds::Intersects(const Bounds& o) const {
    return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::fabs(center.y - o.center.y) <= extents.y + o.extents.y &&
           std::fabs(center.z - o.center.z) <= extents.z + o.extents.z;
}

// Moves every world-space point of the shape together. Leaving one behind would make the bounds
// test and the exact test disagree. Radius, extents and rotation do not depend on place.
void WorldShape::Translate(Vector3 d) {
    center += d;
    p0 += d;
    p1 += d;
    bounds.center += d;
}

Collider::~Collider() {
    // Deactivation always comes first; this only guards a collider freed outside the runtime.
    if (slot_ >= 0 && Runtime::Exists()) PhysicsWorld::Get().Unregister(this);
}

// Without a slot there is nothing to tell: Register reads the local shape afresh when the collider
// joins.
void Collider::ShapeChanged() {
    if (slot_ >= 0 && Runtime::Exists()) PhysicsWorld::Get().ShapeChanged(this);
}

// A collider is registered while it is both enabled and active. Enabling one on an inactive object
// just records the flag, and OnComponentActivated registers it later; without a runtime the flag
// is all that changes.
void Collider::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!Runtime::Exists()) return;
    if (e && active_ && slot_ < 0) PhysicsWorld::Get().Register(this);
    if (!e && slot_ >= 0) PhysicsWorld::Get().Unregister(this);
}

void Collider::OnComponentActivated() {
    active_ = true;
    if (enabled_ && slot_ < 0) PhysicsWorld::Get().Register(this);
}

void Collider::OnComponentDeactivated() {
    // Cleared before Unregister because the exits sent there run game code: a setEnabled(true)
    // from such a callback must not bring the collider back.
    active_ = false;
    if (slot_ >= 0) PhysicsWorld::Get().Unregister(this);
}

// Searches the hierarchy on each call. The step and the queries use the body cached in the slot
// instead, which FindBody restricts to registered bodies.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// Worked out from the transform as it is now, so it can differ from the shape the world last
// synced and still tests against.
Bounds Collider::bounds() const { return ComputeWorldShape().bounds; }

WorldShape Collider::ComputeWorldShape() const { return localShape().Place(*transform()); }

// Gathers the sizes before any scale. The casts trust `shape_` to match the concrete class; a
// mismatch would be undefined behaviour. Fields the type does not use keep their defaults.
LocalShape Collider::localShape() const {
    LocalShape l;
    l.type = shape_;
    l.center = center_;
    switch (shape_) {
        case ColliderShape::Sphere: l.radius = static_cast<const SphereCollider*>(this)->radius(); break;
        case ColliderShape::Box: l.size = static_cast<const BoxCollider*>(this)->size(); break;
        case ColliderShape::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(this);
            l.radius = c->radius();
            l.height = c->height();
            l.direction = c->direction();
            break;
        }
    }
    return l;
}

WorldShape LocalShape::Place(const Transform& t) const {
    WorldShape s;
    s.type = type;
    Vector3 position, lossy;
    Quaternion rot;
    t.GetWorldPose(&position, &rot, &lossy);
    // Sizes use the scale without its sign, while the centre offset below keeps the sign. With an
    // x scale of -2, a centre at x = 1 and a size of 1, the offset becomes -2 and the half extent
    // 1, so a mirrored object has a mirrored collider of positive size.
    Vector3 scale = Abs(lossy);
    s.rotation = rot;
    s.center = position + rot * Vector3::Scale(center, lossy);
    switch (type) {
        case ColliderShape::Sphere: {
            // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 3) gives 1.5.
            s.radius = radius * MaxAbs(scale);
            s.p0 = s.p1 = s.center;
            s.bounds = {s.center, {s.radius, s.radius, s.radius}};
            break;
        }
        case ColliderShape::Box: {
            s.halfExtents = Vector3::Scale(size, scale) * 0.5f;
            // The world bounds of a turned box: each half extent is spread over the world axes by
            // the absolute parts of its direction. A box of half extents 1 turned 45 degrees about
            // up reaches 0.707 + 0.707 = 1.414 along x and z.
            Vector3 ax = Abs(rot * Vector3::right()), ay = Abs(rot * Vector3::up()), az = Abs(rot * Vector3::forward());
            Vector3 h = s.halfExtents;
            s.bounds = {s.center, ax * h.x + ay * h.y + az * h.z};
            s.p0 = s.p1 = s.center;
            break;
        }
        case ColliderShape::Capsule: {
            int d = direction;
            float radial = 0;
            // The radius follows the larger of the two scales across the capsule's axis, the
            // height only the scale along it.
            for (int i = 0; i < 3; ++i)
                if (i != d) radial = std::max(radial, Axis(scale, i));
            s.radius = radius * radial;
            // Distance from the centre to each end sphere's centre. Height 2 with radius 0.5 gives
            // 0.5, so the tips lie at 1. A height below the diameter clamps to 0, and the capsule
            // then behaves as a sphere.
            float half = std::max(height * Axis(scale, d) * 0.5f - s.radius, 0.0f);
            Vector3 dir = rot * Unit(d);
            s.p0 = s.center - dir * half;
            s.p1 = s.center + dir * half;
            Vector3 r{s.radius, s.radius, s.radius};
            s.bounds = Bounds::FromMinMax(Min(s.p0, s.p1) - r, Max(s.p0, s.p1) + r);
            break;
        }
    }
    return s;
}

// ---- rigid body -----------------------------------------------------------------------

Vector3 Rigidbody::position() const { return transform()->position(); }

// Force and Acceleration are summed until the next Integrate, which multiplies them by the step
// time; Impulse and VelocityChange alter the velocity at once. The two mass-dependent modes divide
// by the mass, so a force of 10 on mass 2 adds an acceleration of 5.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // A single NaN would spread from the velocity to the position, so the call is refused and the
    // body keeps its state.
    if (!Finite(force)) {
        Log::Error("Rigidbody.AddForce: the force is not a finite vector (" + name() + ")");
        return;
    }
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

// Only remembered here. Integrate applies it once, at the next step, and of several calls before
// that step the last one wins.
void Rigidbody::MovePosition(Vector3 position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::OnComponentActivated() {
    if (slot_ < 0) PhysicsWorld::Get().Register(this);
}

void Rigidbody::OnComponentDeactivated() {
    if (slot_ >= 0) PhysicsWorld::Get().Unregister(this);
}

// ---- the grid -------------------------------------------------------------------------

struct PhysicsWorld::Grid {
    // `inv` is 1 / `cell`; Clear sets both, and they must change together because CellOf
    // multiplies by one and the ray walk by the other.
    float cell = 1.0f;
    float inv = 1.0f;
    std::vector<std::uint64_t> keys;  // open addressing: cell key -> list
    // Parallel to `keys`: the index into `cells`, or -1 where the key is empty. The table's size
    // is a power of two so that `mask` can replace a modulo.
    std::vector<int> lists;
    std::size_t mask = 0;
    std::vector<std::vector<int>> cells;          // the slots filed in each cell
    std::vector<int> big;                         // slots too large for the grid
    // Includes the slots in `big`. Each slot remembers its index here in `member`, so removal
    // needs no search.
    std::vector<int> members;                     // every slot filed here
    std::size_t builtFor = 0;                     // members when the cell size was chosen
    // Cover only widens these; unfiling does not shrink them, so they may take in cells that are
    // empty by now.
    int lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};  // the cells ever filed into since the last build
    // Until a collider has been filed into cells, `lo` and `hi` mean nothing; big ones do not set
    // this.
    bool any = false;

    // A key fills 63 bits at most, so all 64 bits set cannot be a real cell.
    static constexpr std::uint64_t kEmpty = ~0ull;

    // CellOf keeps a coordinate within plus or minus (2^20 - 1). The offset turns that into 1 to
    // 2^21 - 1, which fits the 21 bits, so two different cells cannot share a key.
    static std::uint64_t Key(int x, int y, int z) {
        auto u = [](int v) { return static_cast<std::uint64_t>(v + kCellLimit) & 0x1FFFFF; };
        return (u(x) << 42) | (u(y) << 21) | u(z);
    }
    static std::size_t Hash(std::uint64_t k) {
        // Only the low bits pick a table entry, and unmixed those would come from z alone; the
        // shifts and the multiplication bring x and y into them.
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
    // Every moved collider asks this six times per sync: a truncation and a step down, without
    // a call to floor.
    int CellOf(float v) const {
        // The limits apply before the cast because converting a float outside int's range is
        // undefined. Whatever lies beyond them is filed in the outermost cell.
        constexpr float kLo = static_cast<float>(-kCellLimit + 1), kHi = static_cast<float>(kCellLimit - 1);
        float c = v * inv;
        if (!(c >= kLo)) return -kCellLimit + 1;  // NaN too
        if (c > kHi) return kCellLimit - 1;
        // The cast cuts towards zero, which is one too high for negative fractions: -1.5 becomes
        // -1, which is above -1.5, so the cell is -2. An exact -2 stays -2.
        int i = static_cast<int>(c);
        return static_cast<float>(i) > c ? i - 1 : i;
    }
    // Drops all filed slots and picks a table of at least 64 entries and twice the expected cells:
    // 100 expected cells give 256. The member list goes too, so a caller that wants to refile must
    // copy it first.
    void Clear(float cellSize, std::size_t expectedCells) {
        cell = cellSize;
        inv = 1.0f / cellSize;
        std::size_t cap = 64;
        while (cap < expectedCells * 2) cap <<= 1;
        keys.assign(cap, kEmpty);
        lists.assign(cap, -1);
        mask = cap - 1;
        cells.clear();
        big.clear();
        members.clear();
        any = false;
    }
    // Linear probing. The loop ends because At keeps the table at most half full, so an empty key
    // is always ahead. The returned list may be empty, and the pointer holds only until At adds a
    // cell.
    const std::vector<int>* Find(int x, int y, int z) const {
        std::uint64_t key = Key(x, y, z);
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (keys[i] == key) return &cells[static_cast<std::size_t>(lists[i])];
            if (keys[i] == kEmpty) return nullptr;
        }
    }
    // Finds the cell's list or creates it. The reference must be used at once: a later call that
    // adds a cell can move all the lists.
    std::vector<int>& At(int x, int y, int z) {
        std::uint64_t key = Key(x, y, z);
        std::size_t i = Hash(key) & mask;
        while (keys[i] != kEmpty && keys[i] != key) i = (i + 1) & mask;
        if (keys[i] == kEmpty) {
            // Emptied cells keep their list, so a walker crossing the same ground reuses it.
            keys[i] = key;
            lists[i] = static_cast<int>(cells.size());
            cells.emplace_back();
            // The 33rd cell in a table of 64 doubles it. Growing changes where the keys sit, so
            // `i` is stale and the lookup starts again; the key is now present, so it does not
            // recurse further.
            if (cells.size() * 2 > keys.size()) {
                Grow();
                return At(x, y, z);
            }
        }
        return cells[static_cast<std::size_t>(lists[i])];
    }
    // Moves only keys and indices to new places; the slot lists stay put. The old keys are all
    // different, so probing needs to look only for an empty entry.
    void Grow() {
        std::vector<std::uint64_t> oldKeys = std::move(keys);
        std::vector<int> oldLists = std::move(lists);
        keys.assign(oldKeys.size() * 2, kEmpty);
        lists.assign(oldKeys.size() * 2, -1);
        mask = keys.size() - 1;
        for (std::size_t j = 0; j < oldKeys.size(); ++j) {
            if (oldKeys[j] == kEmpty) continue;
            std::size_t i = Hash(oldKeys[j]) & mask;
            while (keys[i] != kEmpty) i = (i + 1) & mask;
            keys[i] = oldKeys[j];
            lists[i] = oldLists[j];
        }
    }
    // The first range after a Clear is taken as it is, later ones widen it.
    void Cover(const CellRange& r) {
        for (int i = 0; i < 3; ++i) {
            lo[i] = any ? std::min(lo[i], r.lo[i]) : r.lo[i];
            hi[i] = any ? std::max(hi[i], r.hi[i]) : r.hi[i];
        }
        any = true;
    }
    // Walks the live list, so f must not file or unfile anything in this grid.
    template <class F>
    void VisitCell(int x, int y, int z, F&& f) const {
        if (const std::vector<int>* list = Find(x, y, z))
            for (int slot : *list) f(slot);
    }
};

// ---- the world ------------------------------------------------------------------------

namespace {
// Every query and every collider change asks for the world: found once per run, not looked up
// by type each time.
PhysicsWorld* currentWorld = nullptr;
}  // namespace

// Takes over as the transforms' watcher, which is how moves reach OnTransformChanged, and as the
// world that Get returns.
PhysicsWorld::PhysicsWorld() {
    Transform::SetWatcher(this);
    currentWorld = this;
}
PhysicsWorld::~PhysicsWorld() {
    Transform::SetWatcher(nullptr);
    if (currentWorld == this) currentWorld = nullptr;
    // Colliders and bodies can outlive the world. Marking them unregistered keeps their later
    // deactivation from calling back into it, and one Unwatch per collider balances the Watch made
    // in Register.
    for (auto& s : slots_)
        if (s.collider) {
            s.collider->slot_ = -1;
            s.collider->transform()->Unwatch();
            s.collider->transform()->setWatcherData(-1);
        }
    for (Rigidbody* b : bodies_) b->slot_ = -1;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (currentWorld) return *currentWorld;
    return Runtime::Current().GetSubsystem<PhysicsWorld>();
}

// The smaller id goes in the upper half, so the order of the arguments does not matter: ids 7 and
// 3 give (3 << 32) | 7 either way. Pairs stay distinct as long as an id fits in 32 bits.
std::uint64_t PhysicsWorld::PairKey(const Collider* a, const Collider* b) {
    std::uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

// The body a collider moves with, skipping bodies that are not (or no longer) in the world.
static Rigidbody* FindBody(const Collider* c, const Rigidbody* leaving) {
    // Goes from the collider's own object upwards, so the nearest registered body wins over one
    // further up.
    for (const GameObject* g = c->gameObject(); g; g = g->parentObject())
        for (Rigidbody* b : g->GetComponents<Rigidbody>())
            if (b != leaving && b->registered()) return b;
    return nullptr;
}

// Layers outside 0..31 have no bit in a layer mask and share the extra slot 32.
static int LayerSlotOf(const GameObject* g) {
    int layer = g->layer();
    return layer >= 0 && layer <= 31 ? layer : 32;
}

// Callers check that the collider has no slot yet; a second registration would leave the first
// slot pointing at it. The new collider is readable at once but enters a grid only at the next
// Sync.
void PhysicsWorld::Register(Collider* c) {
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.emplace_back();
        stamp_.push_back(0);
    }
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // A reused slot must carry nothing over from its former collider: flags, body, cells or chain.
    s = Slot{};
    s.collider = c;
    s.transform = c->transform();
    s.local = c->localShape();
    s.ref = c;
    s.body = FindBody(c, nullptr);
    if (s.body) bodySlotsStale_ = true;
    s.layer = LayerSlotOf(c->gameObject());
    ReadShape(s);
    // Marks the slot as listed in `freshSlots_` and not yet in a grid; the candidate visits go
    // through that list separately, so queries find it meanwhile.
    s.fresh = true;
    Transform* t = c->transform();
    // Colliders on one transform form a singly linked list of slots. The transform holds the head,
    // and the new slot goes in front.
    s.nextOnTransform = t->watcherData();
    t->setWatcherData(slot);
    t->Watch();
    c->slot_ = slot;
    c->contactCount_ = 0;
    freshSlots_.push_back(slot);
    ++colliderCount_;
}

// Takes the collider out of the grid, the fresh list, the transform's chain and the slot table
// before any callback is sent, so game code called from here meets a finished removal.
void PhysicsWorld::Unregister(Collider* c) {
    int slot = c->slot_;
    if (slot < 0) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.filed) Unfile(slot);
    if (s.fresh) freshSlots_.erase(std::remove(freshSlots_.begin(), freshSlots_.end(), slot), freshSlots_.end());
    Transform* t = c->transform();
    // Unlinks the slot from the transform's chain: the head is replaced directly, any other slot
    // is found by walking to its predecessor.
    if (t->watcherData() == slot) {
        t->setWatcherData(s.nextOnTransform);
    } else {
        for (int i = t->watcherData(); i >= 0;) {
            Slot& o = slots_[static_cast<std::size_t>(i)];
            if (o.nextOnTransform == slot) {
                o.nextOnTransform = s.nextOnTransform;
                break;
            }
            i = o.nextOnTransform;
        }
    }
    t->Unwatch();
    if (s.body) bodySlotsStale_ = true;
    // The slot's number may still stand in `dirtySlots_`; the blank slot is not dirty, so Sync
    // passes over it.
    s = Slot{};
    c->slot_ = -1;
    freeSlots_.push_back(slot);
    --colliderCount_;

    // The count spares the scan of the whole contact table for the many colliders that touch
    // nothing.
    if (c->contactCount_ == 0) return;
    // Take the collider's contacts out first, then send the exits: an exit callback may make
    // more colliders leave, and they must find a consistent table.
    std::vector<Contact> leaving;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        Collider* a = it->second.a.get();
        Collider* b = it->second.b.get();
        if (a == c || b == c) {
            Collider* other = a == c ? b : a;
            // The partner's count must match the table, or its own removal would later skip
            // contacts or search for ones that are gone. The partner may have been destroyed
            // already, hence the null test.
            if (other) --other->contactCount_;
            leaving.push_back(std::move(it->second));
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    c->contactCount_ = 0;
    // With `skipDying` set, objects already marked destroyed are not called; the other side still
    // hears of the exit.
    for (Contact& k : leaving) SendExit(k, true);
}

// The body is listed before the rebinding, because FindBody accepts only registered bodies.
void PhysicsWorld::Register(Rigidbody* b) {
    b->slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    ++bodyCount_;
    RebindBodies(b, false);
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    int i = b->slot_;
    if (i < 0) return;
    // The last body fills the gap so the array stays dense. If the leaving body is itself the
    // last, it briefly gets its own index back, which is why its slot is set to -1 afterwards.
    Rigidbody* last = bodies_.back();
    bodies_[static_cast<std::size_t>(i)] = last;
    last->slot_ = i;
    bodies_.pop_back();
    b->slot_ = -1;
    --bodyCount_;
    RebindBodies(b, true);
}

// Only the colliders under the body that came or went can change the body they move with.
void PhysicsWorld::RebindBodies(Rigidbody* changed, bool leaving) {
    for (Collider* c : changed->gameObject()->GetComponentsInChildren<Collider>(true)) {
        // Unregistered colliders look up their body when they register. The others search again
        // from their own object, so one that sits under a nearer body keeps that one.
        if (c->slot_ < 0) continue;
        slots_[static_cast<std::size_t>(c->slot_)].body = FindBody(c, leaving ? changed : nullptr);
        bodySlotsStale_ = true;
    }
}

// The local sizes are taken over now, the world shape at the next Sync. The dirty flag keeps a
// slot from being listed twice however often it changes in between.
void PhysicsWorld::ShapeChanged(Collider* c) {
    Slot& s = slots_[static_cast<std::size_t>(c->slot_)];
    s.local = c->localShape();
    if (s.dirty) return;
    s.dirty = true;
    dirtySlots_.push_back(c->slot_);
}

// Runs for every change of a watched transform, so it just marks slots. `rebind` is set even on a
// slot already dirty, since the earlier change may have been a plain move that needs no new body.
void PhysicsWorld::OnTransformChanged(Transform& t, bool reparented) {
    for (int i = t.watcherData(); i >= 0;) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        if (reparented) s.rebind = true;
        if (!s.dirty) {
            s.dirty = true;
            dirtySlots_.push_back(i);
        }
        i = s.nextOnTransform;
    }
}

// A layer change is seen by the next query: the collider moves to its new layer's grid with
// the shape it was last synced with.
void PhysicsWorld::OnLayerChanged(GameObject& g) {
    int layer = LayerSlotOf(&g);
    for (int i = g.transform()->watcherData(); i >= 0;) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.layer != layer) {
            bool filed = s.filed;
            // Unfile finds the grid through `s.layer`, so it must run before the layer changes. A
            // slot that is not filed just takes the new number and enters the right grid later.
            if (filed) Unfile(i);
            s.layer = layer;
            if (filed) File(i);
        }
        i = s.nextOnTransform;
    }
}

// A shape with NaN or infinite bounds is marked invalid, which keeps it out of the grids and the
// tests until a later read gives finite ones.
void PhysicsWorld::ReadShape(Slot& s) {
    s.shape = s.local.Place(*s.transform);
    s.valid = Finite(s.shape.bounds.center) && Finite(s.shape.bounds.extents);
    ++shapesRead_;
}

// Grids appear on first use with a cell size of 1; as `builtFor` is still 0, the first Sync that
// finds a member chooses a fitting size. The sorted insertion makes visits go by layer number, not
// by the order in which layers appeared.
PhysicsWorld::Grid& PhysicsWorld::GridOf(int layer) {
    auto& g = grids_[layer];
    if (!g) {
        g = std::make_unique<Grid>();
        g->Clear(1.0f, 0);
        gridOrder_.insert(std::upper_bound(gridOrder_.begin(), gridOrder_.end(), layer), layer);
    }
    return *g;
}

// Both ends are inclusive: bounds from 0.2 to 2.5 with a cell size of 1 cover cells 0 to 2, three
// of them.
PhysicsWorld::CellRange PhysicsWorld::RangeOf(const Grid& g, const Bounds& b) const {
    CellRange r;
    Vector3 mn = b.min(), mx = b.max();
    r.lo[0] = g.CellOf(mn.x), r.lo[1] = g.CellOf(mn.y), r.lo[2] = g.CellOf(mn.z);
    r.hi[0] = g.CellOf(mx.x), r.hi[1] = g.CellOf(mx.y), r.hi[2] = g.CellOf(mx.z);
    return r;
}

void PhysicsWorld::File(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.valid) return;
    Grid& g = GridOf(s.layer);
    File(slot, g, RangeOf(g, s.shape.bounds));
}

void PhysicsWorld::File(int slot, Grid& g, const CellRange& r) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // Kept so that Unfile can visit exactly the same cells after the shape has moved on.
    s.cells = r;
    // The first cast makes the whole product 64-bit. A side has at most 2^21 - 1 cells, so even
    // the largest cube fits.
    long long cells = static_cast<long long>(r.hi[0] - r.lo[0] + 1) * (r.hi[1] - r.lo[1] + 1) * (r.hi[2] - r.lo[2] + 1);
    s.big = cells > kMaxCellsPerCollider;
    if (s.big) {
        g.big.push_back(slot);
    } else {
        for (int x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int z = r.lo[2]; z <= r.hi[2]; ++z) g.At(x, y, z).push_back(slot);
        // Big colliders are left out on purpose: one huge floor would otherwise stretch the
        // occupied range that queries are clipped to.
        g.Cover(r);
    }
    s.member = static_cast<int>(g.members.size());
    g.members.push_back(slot);
    s.filed = true;
}

void PhysicsWorld::Unfile(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    Grid& g = *grids_[s.layer];
    // Overwrites the entry with the last one instead of shifting the rest, so the order within a
    // list carries no meaning and users that need an order sort for themselves.
    auto drop = [slot](std::vector<int>& list) {
        auto it = std::find(list.begin(), list.end(), slot);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (s.big) {
        drop(g.big);
    } else {
        const CellRange& r = s.cells;
        for (int x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int z = r.lo[2]; z <= r.hi[2]; ++z) drop(g.At(x, y, z));
    }
    auto m = static_cast<std::size_t>(s.member);
    // The last member takes the freed place and is told its new index. When the slot is itself the
    // last this writes its own index, so clearing `member` has to come at the end.
    g.members[m] = g.members.back();
    slots_[static_cast<std::size_t>(g.members[m])].member = static_cast<int>(m);
    g.members.pop_back();
    s.filed = false;
    s.member = -1;
}

// After a shape change: the collider moves only if its bounds now cover other cells.
void PhysicsWorld::Refile(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.valid) {
        if (s.filed) Unfile(slot);
        return;
    }
    // A slot that is not filed may be the first on its layer, so its grid may have to be created.
    Grid& g = s.filed ? *grids_[s.layer] : GridOf(s.layer);
    CellRange r = RangeOf(g, s.shape.bounds);
    if (s.filed) {
        // The usual case for small moves. With a cell size of 1.5, bounds going from 0.2..1.2 to
        // 0.4..1.4 stay in cell 0, and no list is touched.
        if (r == s.cells) return;
        Unfile(slot);
    }
    ++refiled_;
    File(slot, g, r);
}

// A new cell size from the members' median size: most of them then span a handful of cells,
// and a few huge floors do not coarsen the whole grid.
void PhysicsWorld::Rebuild(Grid& g) {
    // Copied because Clear empties the grid's own list.
    std::vector<int> members = g.members;
    std::vector<float> sizes;
    sizes.reserve(members.size());
    for (int slot : members)
        sizes.push_back(2.0f * MaxAbs(slots_[static_cast<std::size_t>(slot)].shape.bounds.extents));
    float cell = 1.0f;
    if (!sizes.empty()) {
        // Finds the median without a full sort. A median size of 2 gives cells of 3, so a collider
        // of that size spans at most two cells per axis, eight in all. The clamp keeps tiny or
        // enormous colliders from driving the size to extremes.
        auto mid = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
        std::nth_element(sizes.begin(), mid, sizes.end());
        cell = std::clamp(*mid * 1.5f, 0.25f, 1000.0f);
    }
    g.Clear(cell, members.size() * 2);
    for (int slot : members) {
        // The lists are already empty, so the flag is reset directly; File sets it again along
        // with the new cells and member index.
        slots_[static_cast<std::size_t>(slot)].filed = false;
        File(slot);
    }
    g.builtFor = members.size();
}

// Runs for each pair that passes the bounds test, so an empty table is the quick way out. The
// stored pair is compared in both orders because it keeps the order given to IgnoreCollision,
// while the key does not.
bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) {
    if (ignored_.empty()) return false;
    auto it = ignored_.find(PairKey(a, b));
    if (it == ignored_.end()) return false;
    Collider* x = it->second.first.get();
    Collider* y = it->second.second.get();
    if (!x || !y) {  // one of them is gone; the slot numbers may belong to someone else now
        ignored_.erase(it);
        return false;
    }
    return (x == a && y == b) || (x == b && y == a);
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) {
        Log::Error("Physics.IgnoreCollision: a collider is missing");
        return;
    }
    if (a == b) return;
    std::uint64_t key = PairKey(a, b);
    if (!ignore) {
        ignored_.erase(key);
        return;
    }
    // Held as Refs, so a destroyed collider reads as null here instead of leaving a dangling
    // pointer.
    ignored_[key] = {Ref<Collider>(a), Ref<Collider>(b)};
    // A pair whose collider is gone is dropped when it is next asked about, but a pair of
    // dead ones is never asked about again (a dropped item and the enemy that left it): sweep
    // them whenever the table has doubled, so it stays the size of the live pairs.
    if (ignored_.size() >= ignoredSweepAt_) {
        std::erase_if(ignored_, [](const auto& entry) { return !entry.second.first || !entry.second.second; });
        // With 40 live pairs the next sweep comes at 80, with 20 at 64; the floor avoids frequent
        // sweeps of a small table.
        ignoredSweepAt_ = std::max<std::size_t>(64, 2 * ignored_.size());
    }
}

// ---- the step -------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // Raised before the contacts are gathered: a contact still carrying an older number after the
    // search has ended.
    ++stepCount_;
    // The order matters: bodies move first, Sync then carries the new places into shapes and
    // grids, and the contact search reads only those.
    Integrate(dt);
    Sync();
    FindContacts();
}

void PhysicsWorld::Integrate(float dt) {
    // Index loop: nothing here runs game code, but keep the habit of the step.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        Transform* t = b->transform();
        // Used once, and dropped if it is not finite. A dynamic body still gets its velocity's
        // share of movement on top in the same step.
        if (b->hasMovePosition_) {
            b->hasMovePosition_ = false;
            if (Finite(b->movePosition_)) t->setPosition(b->movePosition_);
        }
        if (b->isKinematic_) {
            // Thrown away, or forces gathered while kinematic would all act at once when the body
            // turns dynamic.
            b->pendingAcceleration_ = {};
            continue;
        }
        Vector3 acc = b->pendingAcceleration_;
        if (b->useGravity_) acc += gravity;
        b->pendingAcceleration_ = {};
        // Velocity is updated first and the new value moves the body. From rest with an
        // acceleration of -10 and a step of 0.02 the velocity becomes -0.2 and the body moves
        // -0.004.
        b->velocity_ += acc * dt;
        // The factor stops at 0: drag 60 with a step of 0.02 gives 1 - 1.2 = -0.2, which would
        // turn the body round instead of stopping it.
        if (b->drag_ > 0) b->velocity_ *= std::max(0.0f, 1.0f - b->drag_ * dt);
        if (!Finite(b->velocity_)) b->velocity_ = {};
        // A resting body's transform is not written, so it gives no cause to read its shapes
        // again.
        if (b->velocity_.sqrMagnitude() > 0) t->setPosition(t->position() + b->velocity_ * dt);
    }
}

void PhysicsWorld::Sync() {
    ++syncCount_;
    // Index loops: re-reading a shape runs no game code, but the lists are the world's own.
    for (std::size_t k = 0; k < dirtySlots_.size(); ++k) {
        auto i = static_cast<std::size_t>(dirtySlots_[k]);
        Slot& s = slots_[i];
        // A number can be listed twice when a slot was freed and reused since the last Sync. The
        // first pass clears the flag and the second stops here.
        if (!s.collider || !s.dirty) continue;
        s.dirty = false;
        if (s.rebind) {
            s.rebind = false;
            // Done before the fresh test, since a new collider may also have been moved under
            // another parent since it registered.
            s.body = FindBody(s.collider, nullptr);
            bodySlotsStale_ = true;
        }
        if (s.fresh) continue;  // read and filed below
        ReadShape(s);
        Refile(static_cast<int>(i));
    }
    dirtySlots_.clear();
    for (int slot : freshSlots_) {
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        // From here the collider is an ordinary grid member. If its shape is invalid File leaves
        // it out, and a later change brings it in through Refile.
        s.fresh = false;
        ReadShape(s);
        File(slot);
    }
    freshSlots_.clear();
    for (int layer : gridOrder_) {
        Grid& g = *grids_[layer];
        std::size_t n = g.members.size();
        // Rebuilds once the population has more than doubled or fallen below a quarter: a grid
        // built for 100 rebuilds at 201 or at 24. Grids built for 64 or fewer do not rebuild for
        // shrinking.
        if (n > 2 * g.builtFor || (n * 4 < g.builtFor && g.builtFor > 64)) Rebuild(g);
    }
    syncFrame_ = Time::frameCount();
    everSynced_ = true;
}

// Queries sync at most once per frame. A collider moved after that is still tested at its old
// place until the next step, the next frame's first query or an explicit Sync.
void PhysicsWorld::EnsureSynced() {
    if (!everSynced_ || syncFrame_ != Time::frameCount()) {
        Sync();
        return;
    }
    // Newcomers are tested where they are now.
    for (int slot : freshSlots_) ReadShape(slots_[static_cast<std::size_t>(slot)]);
}

// A collider filed in several cells must be handed out once per visit. A slot counts as seen when
// its stamp equals the current value, so starting a visit costs one increment instead of clearing
// an array. Visits must not be nested, as they share the value.
void PhysicsWorld::NextStamp() {
    ++stampValue_;
    // After a wrap, old stamps could equal new values, so all are cleared. Zero is skipped because
    // new slots start with it and would read as already seen.
    if (stampValue_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stampValue_ = 1;
    }
}

// Hands each valid slot near the bounds to f once. The result is a rough superset, since sharing a
// cell is not an overlap, and fresh slots come whatever their layer, so callers apply the layer
// and exact tests themselves.
template <class F>
void PhysicsWorld::VisitBoundsCandidates(const Bounds& b, int layerMask, bool outsideLayers, F&& f) {
    NextStamp();
    auto visit = [&](int slot) {
        auto i = static_cast<std::size_t>(slot);
        if (stamp_[i] == stampValue_) return;
        stamp_[i] = stampValue_;
        const Slot& s = slots_[i];
        if (!s.collider || !s.valid) return;
        f(slot);
    };
    for (int layer : gridOrder_) {
        // Slots without a layer bit are decided by `outsideLayers` alone; the shift is reached
        // only for real layers.
        if (layer == kNoLayer ? !outsideLayers : !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        const Grid& g = *grids_[layer];
        if (g.any) {
            CellRange r = RangeOf(g, b);
            for (int i = 0; i < 3; ++i) {
                // Clipping to the cells ever filed into keeps a wide query from walking empty
                // space around the scene.
                r.lo[i] = std::max(r.lo[i], g.lo[i]);
                r.hi[i] = std::min(r.hi[i], g.hi[i]);
            }
            if (r.lo[0] <= r.hi[0] && r.lo[1] <= r.hi[1] && r.lo[2] <= r.hi[2]) {
                long long cells =
                    static_cast<long long>(r.hi[0] - r.lo[0] + 1) * (r.hi[1] - r.lo[1] + 1) * (r.hi[2] - r.lo[2] + 1);
                // A query over 20 x 20 x 20 = 8000 cells against 300 members takes the member
                // walk. That walk also meets the big slots, and the stamp keeps the loop below
                // from repeating them.
                if (cells > static_cast<long long>(g.members.size())) {
                    // A query wider than the grid's population: walking the members is cheaper.
                    for (std::size_t k = 0; k < g.members.size(); ++k) visit(g.members[k]);
                } else {
                    for (int x = r.lo[0]; x <= r.hi[0]; ++x)
                        for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                            for (int z = r.lo[2]; z <= r.hi[2]; ++z) g.VisitCell(x, y, z, visit);
                }
            }
        }
        for (int slot : g.big) visit(slot);
    }
    for (int slot : freshSlots_) visit(slot);
}

void PhysicsWorld::FindContacts() {
    // Slot numbers suffice here because no game code runs until the events are dispatched.
    struct Found {
        std::uint64_t key;
        int a, b;
        bool trigger;
        Hit hit;
        Vector3 relativeVelocity;  // a's less b's, before the contact changed them
    };
    std::vector<Found> found;
    // The slots that have a body, in ascending order. Scanning all slots again is needed only
    // after a collider's body binding changed.
    if (bodySlotsStale_) {
        bodySlots_.clear();
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].collider && slots_[i].body) bodySlots_.push_back(static_cast<int>(i));
        bodySlotsStale_ = false;
    }
    for (int slot : bodySlots_) {
        auto i = static_cast<std::size_t>(slot);
        if (!slots_[i].collider || !slots_[i].valid) continue;
        Rigidbody* ba = slots_[i].body.get();
        if (!ba) continue;  // only bodies look for partners; static pairs never report
        int ia = static_cast<int>(i);
        candidates_.clear();
        VisitBoundsCandidates(slots_[i].shape.bounds, Physics::kAllLayers, true,
                              [&](int ib) { candidates_.push_back(ib); });
        // Grid lists are in an order that depends on past moves. As Resolve moves shapes along the
        // way, the order affects the outcome, and sorting makes it depend on slot numbers alone.
        std::sort(candidates_.begin(), candidates_.end());
        for (int ib : candidates_) {
            if (ib == ia) continue;
            Slot& A = slots_[i];
            Slot& B = slots_[static_cast<std::size_t>(ib)];
            Rigidbody* bb = B.body.get();
            if (bb == ba) continue;       // parts of one body never touch each other
            // Both slots of a body pair take their turn in the outer loop, so the higher one skips
            // it. A partner without a body has no turn and is accepted whatever its number.
            if (bb && ib < ia) continue;  // a body pair is handled once, from the lower slot
            // Candidates share just a cell, and an earlier Resolve in this loop may have moved
            // either shape, so the bounds are compared as they are now.
            if (!A.shape.bounds.Intersects(B.shape.bounds)) continue;
            bool trigger = A.collider->isTrigger() || B.collider->isTrigger();
            // A solid pair needs at least one body that can be pushed. Two kinematic bodies, or a
            // kinematic and a static one, are skipped, but triggers among them still report.
            if (!trigger && ba->isKinematic() && !(bb && !bb->isKinematic())) continue;
            if (IsIgnored(A.collider, B.collider)) continue;
            Hit h = Test(A.shape, B.shape);
            if (!h.hit) continue;
            // Read before Resolve, which removes the approach speed that the collision report
            // should show.
            Vector3 rel = ba->velocity() - (bb ? bb->velocity() : Vector3{});
            if (!trigger) Resolve(ia, ib, h);
            found.push_back({PairKey(A.collider, B.collider), ia, ib, trigger, h, rel});
        }
    }

    struct Event {
        // Colliders are held as Refs because an earlier callback may destroy them before their
        // event's turn.
        int kind;
        std::uint64_t key;
        Ref<Collider> a, b;
        Collision forA, forB;
    };
    std::vector<Event> events;
    events.reserve(found.size());
    for (const Found& f : found) {
        Slot& A = slots_[static_cast<std::size_t>(f.a)];
        Slot& B = slots_[static_cast<std::size_t>(f.b)];
        // An entry that was already there is a continuing contact; a new one starts with this
        // step.
        auto [it, inserted] = contacts_.try_emplace(f.key);
        Contact& c = it->second;
        if (!inserted && c.trigger != f.trigger) {
            // The pair turned from trigger to solid (or back): the old contact ends here.
            if (c.trigger && c.entered) events.push_back({kTriggerExit, f.key, c.a, c.b, {}, {}});
            c.entered = false;
            c.trigger = f.trigger;
            // From here on the pair counts as newly begun. The contact counts stay as they are,
            // since its table entry was there all along.
            inserted = true;
        } else if (inserted) {
            c.a = A.collider;
            c.b = B.collider;
            c.trigger = f.trigger;
            ++A.collider->contactCount_;
            ++B.collider->contactCount_;
        }
        c.lastStep = stepCount_;
        if (f.trigger) {
            events.push_back({inserted ? kTriggerEnter : kTriggerStay, f.key, A.collider, B.collider, {}, {}});
        } else if (inserted) {
            Collision forA{B.collider, B.collider->gameObject(), f.hit.point, f.hit.normal, f.relativeVelocity};
            // The normal points from B towards A, so B's report gets it reversed, as it does the
            // relative velocity.
            Collision forB{A.collider, A.collider->gameObject(), f.hit.point, -f.hit.normal, -f.relativeVelocity};
            events.push_back({kCollisionEnter, f.key, A.collider, B.collider, forA, forB});
        }
    }
    // Pairs not seen this step have come apart.
    std::vector<std::uint64_t> gone;
    // Keys are collected first because erasing during the walk would disturb it.
    for (auto& [key, c] : contacts_)
        if (c.lastStep != stepCount_) gone.push_back(key);
    std::sort(gone.begin(), gone.end());  // a stable order, whatever the table's
    for (std::uint64_t key : gone) {
        auto it = contacts_.find(key);
        Contact c = std::move(it->second);
        contacts_.erase(it);
        if (Collider* a = c.a.get()) --a->contactCount_;
        if (Collider* b = c.b.get()) --b->contactCount_;
        // A trigger's exit is reported only if its enter was delivered; solid contacts end without
        // an event.
        if (c.trigger && c.entered) events.push_back({kTriggerExit, key, c.a, c.b, {}, {}});
    }

    for (Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.kind == kTriggerExit) {
            // The pair has left the table already, so a callback that unregisters one of the two
            // cannot cause a second exit.
            Deliver(kTriggerExit, a, b, nullptr, false);
            if (e.b.get() && e.a.get()) Deliver(kTriggerExit, b, a, nullptr, false);
            continue;
        }
        // An earlier callback may have ended this contact (its exit is already out).
        auto it = contacts_.find(e.key);
        if (it == contacts_.end() || it->second.a.get() != a || it->second.b.get() != b) continue;
        if (!a->registered() || !b->registered()) continue;
        // Set before the callback: if that callback removes one of the colliders, SendExit must
        // already know that an exit is owed.
        if (e.kind != kTriggerStay) it->second.entered = true;
        Deliver(e.kind, a, b, &e.forA, false);
        // The first side's callback may have removed either collider, in which case the second
        // side is not told of the enter or stay.
        if (!e.a.get() || !e.b.get() || !a->registered() || !b->registered()) continue;
        Deliver(e.kind, b, a, &e.forB, false);
    }
}

// Sends the exit for a trigger contact that the caller has already taken out of the table. The
// second side is called only if both colliders are still there after the first.
void PhysicsWorld::SendExit(Contact& c, bool skipDying) {
    if (!c.trigger || !c.entered) return;
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (!a || !b) return;
    Deliver(kTriggerExit, a, b, nullptr, skipDying);
    if (c.a.get() && c.b.get()) Deliver(kTriggerExit, b, a, nullptr, skipDying);
}

void PhysicsWorld::Deliver(int kind, Collider* self, Collider* other, const Collision* collision, bool skipDying) {
    // A list of Refs taken up front, because a callback may add, remove or destroy behaviours on
    // the same objects.
    std::vector<Ref<Behaviour>> receivers;
    GameObject* own = self->gameObject();
    for (Behaviour* b : own->GetComponents<Behaviour>()) receivers.emplace_back(b);
    // For a collider on a child object, the behaviours on the body's object are called as well;
    // the comparison keeps them from being called twice when both are the same object.
    if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != own)
        for (Behaviour* b : body->gameObject()->GetComponents<Behaviour>()) receivers.emplace_back(b);
    Ref<Collider> otherRef = other;
    for (auto& r : receivers) {
        Behaviour* b = r.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (skipDying && b->gameObject()->isDestroyed()) continue;
        Collider* o = otherRef.get();
        if (!o) return;
        switch (kind) {
            case kTriggerEnter: b->OnTriggerEnter(*o); break;
            case kTriggerStay: b->OnTriggerStay(*o); break;
            case kTriggerExit: b->OnTriggerExit(*o); break;
            // `collision` is read for this kind alone; exits pass null.
            case kCollisionEnter: b->OnCollisionEnter(*collision); break;
        }
    }
}

void PhysicsWorld::Resolve(int ia, int ib, const Hit& h) {
    Slot& A = slots_[static_cast<std::size_t>(ia)];
    Slot& B = slots_[static_cast<std::size_t>(ib)];
    Rigidbody* ba = A.body.get();
    Rigidbody* bb = B.body.get();
    bool dynA = ba && !ba->isKinematic();
    bool dynB = bb && !bb->isKinematic();
    if (!dynA && !dynB) return;
    float wa = dynA ? 1.0f / ba->mass() : 0.0f;
    float wb = dynB ? 1.0f / bb->mass() : 0.0f;
    // Each side moves in proportion to its inverse mass; an immovable side counts as 0. With
    // masses 1 and 3 the inverses are 1 and 1/3 and the share is 0.75, so the lighter body takes
    // three quarters of the correction.
    float share = wa / (wa + wb);
    Vector3 n = h.normal;
    if (dynA) {
        Vector3 d = n * (h.depth * share);
        ba->transform()->setPosition(ba->transform()->position() + d);
        // The cached shape follows the transform at once, so later pairs of this step are tested
        // against the corrected place and not the old one.
        A.shape.Translate(d);
    }
    if (dynB) {
        Vector3 d = n * (-h.depth * (1.0f - share));
        bb->transform()->setPosition(bb->transform()->position() + d);
        B.shape.Translate(d);
    }
    // Cancel the approach along the normal; what slides along the surface is kept.
    Vector3 va = dynA ? ba->velocity() : Vector3{};
    Vector3 vb = dynB ? bb->velocity() : Vector3{};
    float vn = Vector3::Dot(va - vb, n);
    // Already moving apart or sliding: an impulse now would pull the bodies together.
    if (vn >= 0) return;
    // Sized to bring the approach speed to exactly 0, without bounce. With masses 1 and 3 and vn =
    // -4, j = 4 / (4/3) = 3; A gains 3 along the normal and B loses 1, which closes the gap of 4.
    float j = -vn / (wa + wb);
    if (dynA) ba->setVelocity(va + n * (j * wa));
    if (dynB) bb->setVelocity(vb - n * (j * wb));
}

// ---- narrow phase ---------------------------------------------------------------------

namespace {

using HitT = std::tuple<bool, Vector3, float, Vector3>;  // hit, normal, depth, point

// The normal points from b to a and the point lies on b's surface. Centres 3 apart with radii of 2
// give a depth of 1. Exact touching counts as a hit with depth 0.
HitT SphereSphere(Vector3 ca, float ra, Vector3 cb, float rb) {
    Vector3 d = ca - cb;
    float dist2 = d.sqrMagnitude();
    float r = ra + rb;
    if (dist2 > r * r) return {false, {}, 0, {}};
    float dist = std::sqrt(dist2);
    // Coinciding centres have no direction between them; up is a fixed choice that still separates
    // the pair and avoids dividing by zero.
    Vector3 n = dist > kEps ? d / dist : Vector3::up();
    return {true, n, r - dist, cb + n * rb};
}

// A sphere against an oriented box; the normal pushes the sphere out.
HitT SphereBox(Vector3 c, float r, const LocalBox& box) {
    Vector3 l = box.ToLocal(c);
    // The box's nearest point to the sphere's centre. If it is the centre itself, there is no
    // direction to push along and the nearest-face rule further down takes over.
    Vector3 q{std::clamp(l.x, -box.half.x, box.half.x), std::clamp(l.y, -box.half.y, box.half.y),
              std::clamp(l.z, -box.half.z, box.half.z)};
    Vector3 d = l - q;
    float dist2 = d.sqrMagnitude();
    if (dist2 > kEps * kEps) {
        if (dist2 > r * r) return {false, {}, 0, {}};
        float dist = std::sqrt(dist2);
        return {true, box.rot * (d / dist), r - dist, box.ToWorld(q)};
    }
    // The centre is inside: leave by the nearest face.
    int axis = 0;
    float best = std::numeric_limits<float>::max();
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        float h = Axis(box.half, i), v = Axis(l, i);
        float toFace = h - std::fabs(v);
        // Strictly smaller, so at equal distances the first axis wins and the result does not
        // flicker.
        if (toFace < best) {
            best = toFace;
            axis = i;
            sign = v >= 0 ? 1.0f : -1.0f;
        }
    }
    Vector3 face = l;
    SetAxis(face, axis, sign * Axis(box.half, axis));
    // The sphere has to cross the face and then clear it by its radius. In a box of half extent 1,
    // a centre at x = 0.8 with radius 0.5 gives 0.2 + 0.5 = 0.7, which moves the centre to 1.5,
    // just touching.
    return {true, box.rot * (Unit(axis) * sign), r + best, box.ToWorld(face)};
}

HitT CapsuleBox(Vector3 p0, Vector3 p1, float r, const LocalBox& box) {
    // Alternate projections between the segment and the box converge on the closest pair.
    Vector3 p = ClosestOnSegment(box.center, p0, p1);
    // Each round takes the box point nearest to p and then the axis point nearest to that. Four
    // rounds fix the cost; the capsule is then treated as one sphere at p, whose normal pushes the
    // capsule out.
    for (int k = 0; k < 4; ++k) p = ClosestOnSegment(box.Clamp(p), p0, p1);
    return SphereBox(p, r, box);
}

// Works on the world-aligned bounds, so a turned box collides as the larger box around it. The
// pair separates along the axis of least overlap: an overlap of (0.2, 1, 1) pushes by 0.2 along x,
// towards a's side.
HitT BoxBoxBounds(const Bounds& a, const Bounds& b) {
    if (!a.Intersects(b)) return {false, {}, 0, {}};
    Vector3 mn = Max(a.min(), b.min()), mx = Min(a.max(), b.max());
    Vector3 overlap = mx - mn;
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (Axis(overlap, i) < Axis(overlap, axis)) axis = i;
    float sign = Axis(a.center, axis) >= Axis(b.center, axis) ? 1.0f : -1.0f;
    return {true, Unit(axis) * sign, Axis(overlap, axis), (mn + mx) * 0.5f};
}

}  // namespace

PhysicsWorld::Hit PhysicsWorld::Test(const WorldShape& a, const WorldShape& b) {
    // The branches below handle pairs in the enum order sphere, box, capsule. A pair the other way
    // round is tested swapped, and the normal is reversed so that it still pushes the first
    // argument out.
    if (static_cast<int>(a.type) > static_cast<int>(b.type)) {
        Hit h = Test(b, a);
        h.normal = -h.normal;
        return h;
    }
    HitT r{false, {}, 0, {}};
    using S = ColliderShape;
    if (a.type == S::Sphere && b.type == S::Sphere) {
        r = SphereSphere(a.center, a.radius, b.center, b.radius);
    } else if (a.type == S::Sphere && b.type == S::Box) {
        r = SphereBox(a.center, a.radius, LocalBox(b));
    } else if (a.type == S::Sphere && b.type == S::Capsule) {
        // The capsule acts as a sphere at the axis point nearest to the other centre.
        r = SphereSphere(a.center, a.radius, ClosestOnSegment(a.center, b.p0, b.p1), b.radius);
    } else if (a.type == S::Box && b.type == S::Box) {
        r = BoxBoxBounds(a.bounds, b.bounds);
    } else if (a.type == S::Box && b.type == S::Capsule) {
        r = CapsuleBox(b.p0, b.p1, b.radius, LocalBox(a));
        // CapsuleBox returns the normal that pushes the capsule out, but here the box is the first
        // shape.
        std::get<1>(r) = -std::get<1>(r);
    } else {
        Vector3 c1, c2;
        ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, &c1, &c2);
        r = SphereSphere(c1, a.radius, c2, b.radius);
    }
    Hit h;
    h.hit = std::get<0>(r);
    h.normal = std::get<1>(r);
    h.depth = std::get<2>(r);
    h.point = std::get<3>(r);
    return h;
}

// ---- ray casts ------------------------------------------------------------------------

namespace {

// Entry distance of a ray into a sphere; a ray starting inside does not hit it.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float* t) {
    // Solves for the distance along d, which must have length 1. From the origin along x towards a
    // sphere of radius 1 at x = 5: b = -5, cc = 24, the root is 1 and the entry lies at 4. A
    // positive b means the centre is behind the ray.
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = m.sqrMagnitude() - r * r;
    if (cc <= 0) return false;
    if (b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    *t = -b - std::sqrt(disc);
    return *t >= 0;
}

}  // namespace

// d must be a unit vector so that t is a distance. The outputs are written only on a hit, and a
// ray that starts inside the shape does not hit it.
bool PhysicsWorld::RayShape(const WorldShape& s, Vector3 o, Vector3 d, float maxDist, float* tOut, Vector3* nOut) {
    float t = 0;
    Vector3 n;
    switch (s.type) {
        case ColliderShape::Sphere:
            if (!RaySphere(o, d, s.center, s.radius, &t)) return false;
            n = (o + d * t - s.center).normalized();
            break;
        case ColliderShape::Box: {
            LocalBox box(s);
            Vector3 lo = box.ToLocal(o), ld = box.inv * d;
            // The ray is cut against one pair of faces at a time. `tmin` is the latest entry and
            // `tmax` the earliest exit; if they cross, the ray misses the box.
            float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
            int axis = -1;
            float sign = 1;
            for (int i = 0; i < 3; ++i) {
                float oi = Axis(lo, i), di = Axis(ld, i), h = Axis(box.half, i);
                // A ray parallel to these faces either stays between them, and then they set no
                // limit, or can never meet the box. It also avoids a division by nearly zero.
                if (std::fabs(di) < 1e-9f) {
                    if (oi < -h || oi > h) return false;
                    continue;
                }
                float t1 = (-h - oi) / di, t2 = (h - oi) / di;
                // The sign of the face entered. With half extent 1, a start at -3 and direction
                // +1, t1 = 2 and t2 = 4, so the ray enters at 2 through the negative face. A ray
                // going the other way has t1 above t2 and enters through the positive one.
                float sg = -1;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sg = 1;
                }
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                    sign = sg;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axis < 0 || tmin < 0) return false;  // inside, or degenerate
            t = tmin;
            n = box.rot * (Unit(axis) * sign);
            break;
        }
        case ColliderShape::Capsule: {
            Vector3 closest = ClosestOnSegment(o, s.p0, s.p1);
            if ((o - closest).sqrMagnitude() <= s.radius * s.radius) return false;
            bool any = false;
            float best = std::numeric_limits<float>::max();
            Vector3 bestN;
            float tc;
            // The surface is made of two end spheres and a cylinder side; the nearest hit among
            // the three wins.
            for (Vector3 cap : {s.p0, s.p1})
                if (RaySphere(o, d, cap, s.radius, &tc) && tc < best) {
                    best = tc;
                    bestN = (o + d * tc - cap).normalized();
                    any = true;
                }
            Vector3 axisV = s.p1 - s.p0;
            float len = axisV.magnitude();
            if (len > kEps) {
                Vector3 a = axisV / len;
                Vector3 m = o - s.p0;
                // Removing the parts along the axis leaves a flat circle problem for the endless
                // cylinder; `along` then limits the hit to the stretch between the end centres.
                Vector3 dd = d - a * Vector3::Dot(d, a);
                Vector3 mm = m - a * Vector3::Dot(m, a);
                float A = dd.sqrMagnitude(), B = 2 * Vector3::Dot(mm, dd), C = mm.sqrMagnitude() - s.radius * s.radius;
                float disc = B * B - 4 * A * C;
                // A ray nearly parallel to the axis makes A vanish; such a ray can enter only
                // through an end sphere, which is already tested.
                if (A > 1e-9f && disc >= 0) {
                    tc = (-B - std::sqrt(disc)) / (2 * A);
                    float along = Vector3::Dot(m + d * tc, a);
                    if (tc >= 0 && along >= 0 && along <= len && tc < best) {
                        best = tc;
                        Vector3 p = o + d * tc;
                        bestN = (p - (s.p0 + a * along)).normalized();
                        any = true;
                    }
                }
            }
            if (!any) return false;
            t = best;
            n = bestN;
            break;
        }
    }
    if (t > maxDist) return false;
    *tOut = t;
    *nOut = n;
    return true;
}

// Passes slots near the ray to f, each once. As in the bounds visit, fresh slots come without a
// layer test, so f has to check layers itself. `best` carries over between grids, so a hit on one
// layer shortens the walk on the next.
template <class F>
void PhysicsWorld::VisitRayCandidates(Vector3 o, Vector3 d, float maxDist, int layerMask, F&& f) {
    NextStamp();
    // f returns the nearest hit so far, which lets each walk stop at the first cell past it.
    float best = maxDist;
    auto visit = [&](int slot) {
        auto i = static_cast<std::size_t>(slot);
        if (stamp_[i] == stampValue_) return;
        stamp_[i] = stampValue_;
        const Slot& s = slots_[i];
        if (!s.collider || !s.valid) return;
        best = std::min(best, f(slot));
    };
    for (int slot : freshSlots_) visit(slot);
    for (int layer : gridOrder_) {
        // Objects on a layer outside 0..31 are never hit by rays.
        if (layer == kNoLayer || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        const Grid& g = *grids_[layer];
        for (int slot : g.big) visit(slot);
        if (!g.any) continue;
        // Clip the ray to the occupied cells, then walk cell by cell (3D DDA).
        float t0 = 0, t1 = best;
        bool misses = false;
        for (int i = 0; i < 3 && !misses; ++i) {
            // `hi` is the last occupied cell, so its far face lies one cell further on.
            float lo = g.lo[i] * g.cell, hi = (g.hi[i] + 1) * g.cell;
            float oi = Axis(o, i), di = Axis(d, i);
            // Without movement on this axis the ray is either within the occupied slab all the way
            // or outside it all the way.
            if (std::fabs(di) < 1e-12f) {
                misses = oi < lo || oi > hi;
                continue;
            }
            float a = (lo - oi) / di, b = (hi - oi) / di;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            misses = t0 > t1;
        }
        if (misses) continue;
        Vector3 p = o + d * t0;
        int cell[3], step[3];
        float tMax[3], tDelta[3];
        for (int i = 0; i < 3; ++i) {
            // Rounding at the border can put the entry point one cell outside the occupied range;
            // the clamp brings it back.
            cell[i] = std::clamp(g.CellOf(Axis(p, i)), g.lo[i], g.hi[i]);
            float di = Axis(d, i);
            if (di > 1e-12f) {
                step[i] = 1;
                // Distance from the ray's origin, not from p, to the next cell border on this
                // axis. With cells of 2, the origin at x = 3, direction +1 and cell 1 (from 2 to
                // 4), it is (4 - 3) / 1 = 1, and each further border adds 2.
                tMax[i] = ((cell[i] + 1) * g.cell - Axis(o, i)) / di;
                tDelta[i] = g.cell / di;
            } else if (di < -1e-12f) {
                step[i] = -1;
                tMax[i] = (cell[i] * g.cell - Axis(o, i)) / di;
                tDelta[i] = -g.cell / di;
            } else {
                step[i] = 0;
                tMax[i] = std::numeric_limits<float>::max();
                tDelta[i] = std::numeric_limits<float>::max();
            }
        }
        // The walk moves one way on each axis, so it takes at most as many steps as the ranges add
        // up to. The larger bound ends the loop whatever rounding does to the distances.
        long long guard = 3LL * ((g.hi[0] - g.lo[0]) + (g.hi[1] - g.lo[1]) + (g.hi[2] - g.lo[2]) + 3);
        while (guard-- > 0) {
            g.VisitCell(cell[0], cell[1], cell[2], visit);
            int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
            float tCell = tMax[axis];
            // `tCell` is where the ray leaves this cell. Once the nearest hit lies before that,
            // later cells cannot hold a nearer one.
            if (tCell > t1 || tCell > best) break;
            cell[axis] += step[axis];
            if (cell[axis] < g.lo[axis] || cell[axis] > g.hi[axis]) break;
            tMax[axis] += tDelta[axis];
        }
    }
}

bool PhysicsWorld::Accepts(const Slot& s, int layerMask, bool queryTriggers) const {
    if (!queryTriggers && s.collider->isTrigger()) return false;
    // Tested before the shift, since this layer number has no bit in the mask.
    if (s.layer == kNoLayer) return false;
    return (static_cast<unsigned>(layerMask) >> s.layer) & 1u;
}

// d has length 1, so t serves as the distance as well. The rigidbody is null for a collider
// without a body.
RaycastHit PhysicsWorld::MakeHit(int slot, Vector3 o, Vector3 d, float t, Vector3 n) const {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    RaycastHit h;
    h.point = o + d * t;
    h.normal = n;
    h.distance = t;
    h.collider = s.collider;
    h.transform = s.collider->transform();
    h.rigidbody = s.body.get();
    return h;
}

template <class Accept>
bool PhysicsWorld::NearestHit(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, int layerMask,
                              bool queryTriggers, Accept&& accept) {
    Vector3 d = direction.normalized();
    // A usable direction has length 1 after normalising; a zero one fails the 0.5 test. The
    // negated comparison turns away NaN as well as negative distances.
    if (d.sqrMagnitude() < 0.5f || !Finite(origin) || !(maxDistance >= 0)) return false;
    EnsureSynced();
    int bestSlot = -1;
    float bestT = maxDistance;
    Vector3 bestN;
    VisitRayCandidates(origin, d, maxDistance, layerMask, [&](int slot) {
        const Slot& s = slots_[static_cast<std::size_t>(slot)];
        float t;
        Vector3 n;
        if (!Accepts(s, layerMask, queryTriggers)) return bestT;
        // The caller's test runs last, and only for a hit that would be the nearest so far.
        if (RayShape(s.shape, origin, d, bestT, &t, &n) &&
            (bestSlot < 0 || t < bestT || (t == bestT && slot < bestSlot)) && accept(*s.collider)) {
            bestT = t;
            bestN = n;
            bestSlot = slot;
        }
        return bestT;
    });
    if (bestSlot < 0) return false;
    if (hit) *hit = MakeHit(bestSlot, origin, d, bestT, bestN);
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, int layerMask,
                           bool queryTriggers) {
    return NearestHit(origin, direction, maxDistance, hit, layerMask, queryTriggers,
                      [](const Collider&) { return true; });
}

bool PhysicsWorld::RaycastWhere(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                                const std::function<bool(const Collider&)>& accept, int layerMask, bool queryTriggers) {
    // Calling an empty std::function would throw, so a missing test means that every collider is
    // accepted.
    if (!accept) return Raycast(origin, direction, maxDistance, hit, layerMask, queryTriggers);
    return NearestHit(origin, direction, maxDistance, hit, layerMask, queryTriggers, accept);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 bool queryTriggers) {
    std::vector<RaycastHit> out;
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() < 0.5f || !Finite(origin) || !(maxDistance >= 0)) return out;
    EnsureSynced();
    struct Found {
        float t;
        int slot;
        Vector3 n;
    };
    std::vector<Found> found;
    VisitRayCandidates(origin, d, maxDistance, layerMask, [&](int slot) {
        const Slot& s = slots_[static_cast<std::size_t>(slot)];
        float t;
        Vector3 n;
        if (Accepts(s, layerMask, queryTriggers) && RayShape(s.shape, origin, d, maxDistance, &t, &n))
            found.push_back({t, slot, n});
        // Returning the full distance keeps the walk going past each hit, as all of them are
        // wanted.
        return maxDistance;
    });
    // Nearest first, with the slot number settling equal distances, so the order does not depend
    // on the grid.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return std::tie(a.t, a.slot) < std::tie(b.t, b.slot); });
    out.reserve(found.size());
    for (const Found& f : found) out.push_back(MakeHit(f.slot, origin, d, f.t, f.n));
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, bool queryTriggers) {
    std::vector<Collider*> out;
    // Radius 0 is allowed and asks for the shapes at a point. Negative, NaN or infinite input
    // gives an empty list.
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return out;
    EnsureSynced();
    // The query is posed as a sphere shape so that it goes through the same tests as the contacts.
    // Touching counts, and so does a collider that encloses the centre, unlike a ray starting
    // inside one.
    WorldShape q;
    q.type = ColliderShape::Sphere;
    q.center = q.p0 = q.p1 = center;
    q.radius = radius;
    q.bounds = {center, {radius, radius, radius}};
    std::vector<int> slots;
    VisitBoundsCandidates(q.bounds, layerMask, false, [&](int slot) {
        const Slot& s = slots_[static_cast<std::size_t>(slot)];
        if (!Accepts(s, layerMask, queryTriggers) || !q.bounds.Intersects(s.shape.bounds)) return;
        if (Test(q, s.shape).hit) slots.push_back(slot);
    });
    // Ordered by slot number, not by distance.
    std::sort(slots.begin(), slots.end());
    for (int slot : slots) out.push_back(slots_[static_cast<std::size_t>(slot)].collider);
    return out;
}

// ---- the static face ------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, int layerMask,
                      bool queryTriggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, layerMask, queryTriggers);
}

bool Physics::RaycastWhere(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                           const std::function<bool(const Collider&)>& accept, int layerMask, bool queryTriggers) {
    return PhysicsWorld::Get().RaycastWhere(origin, direction, maxDistance, hit, accept, layerMask, queryTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit, int layerMask, bool queryTriggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            bool queryTriggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, queryTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool queryTriggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, queryTriggers);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    PhysicsWorld::Get().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    if (!a || !b) return false;
    return PhysicsWorld::Get().IsIgnored(a, b);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity; }
void Physics::setGravity(Vector3 g) {
    // A bad value would reach every body that uses gravity at the next step, so the old gravity
    // stays in force.
    if (!Finite(g)) {
        Log::Error("Physics.gravity: not a finite vector");
        return;
    }
    PhysicsWorld::Get().gravity = g;
}
// Needed when objects are moved and then queried within a frame that has already synced, since a
// query alone would not read the new places.
void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

}  // namespace engine
