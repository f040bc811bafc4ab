// Physics, small and our own: sphere, box and capsule colliders, rigid bodies that the fixed
// step integrates, contacts (trigger enter/stay/exit, collision enter) and scene queries
// (ray casts, sphere overlaps).
//
// Depends on platform/core only. Colliders and bodies register with the run's PhysicsWorld
// when they become active and leave it when they stop being active; the world is created
// on first use through Runtime::GetSubsystem and dies with the run.
//
// Rules the game can observe:
// - Contacts are found in the physics step, right after FixedUpdate. A pair reports only when
//   one side has a rigid body (static-static pairs never report). Triggers report with any
//   body, kinematic ones included; a collision enter needs a non-kinematic body on one side.
// - Callbacks reach every active-and-enabled Behaviour on the collider's object and, when the
//   collider belongs to a rigid body on another object, on the body's object too.
// - A collider that leaves while touching (deactivated, disabled, destroyed) sends the exit
//   at once, while it is still there to be named; receivers being torn down hear nothing.
// - Queries see the shapes as they were at the last sync: each physics step syncs, and so
//   does the first query of a frame in which no step ran. Colliders registered since the
//   last sync are always tested where they are now. SyncTransforms forces a sync. A sync
//   costs what moved since the last one: the world watches its colliders' transforms and
//   re-files only those that changed (a level that stands still is never walked again).
// - Layers, trigger flags and enabled flags are seen at once, by the next query.
// - Boxes are oriented for spheres, capsules and ray casts; a box against a box is tested as
//   the two world-aligned bounds of the rotated boxes (cheap, and exact when neither turns).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

// A world-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& o) const;
    static Bounds FromMinMax(Vector3 mn, Vector3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

enum class ColliderShape { Sphere, Box, Capsule };

// A collider's shape in world space, as the world last synced it.
struct WorldShape {
    ColliderShape type = ColliderShape::Sphere;
    Vector3 center;       // sphere and box centre; capsule mid-point
    Quaternion rotation;  // box orientation
    Vector3 halfExtents;  // box
    float radius = 0;     // sphere, capsule
    Vector3 p0, p1;       // capsule segment ends (the centres of its end caps)
    Bounds bounds;
    void Translate(Vector3 d);
};

// A collider's own size and placement, in its transform's space: what the world keeps of it,
// so a sync reads the transforms and its own table, not the components.
struct LocalShape {
    ColliderShape type = ColliderShape::Sphere;
    Vector3 center;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule
    int direction = 1;      // capsule
    // The shape placed by `t` where it is now (position, rotation, lossy scale).
    WorldShape Place(const Transform& t) const;
};

class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape shape() const { return shape_; }
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t) { isTrigger_ = t; }
    // A disabled collider leaves the world (and its contacts) like a deactivated one.
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) {
        center_ = c;
        ShapeChanged();
    }

    // The rigid body this collider moves with: the nearest one on its object or above.
    Rigidbody* attachedRigidbody() const;
    // World-aligned bounds of the shape where the transform is now.
    Bounds bounds() const;
    // The shape where the transform is now (position, rotation, lossy scale).
    WorldShape ComputeWorldShape() const;
    LocalShape localShape() const;
    bool registered() const { return slot_ >= 0; }

    void OnComponentActivated() override;
    void OnComponentDeactivated() override;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    // The size or placement changed: the world re-reads the shape at its next sync.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    ColliderShape shape_;
    bool isTrigger_ = false;
    bool enabled_ = true;
    bool active_ = false;  // the object is active in the hierarchy (as last told)
    Vector3 center_{};
    int slot_ = -1;  // place in the world's collider table while registered
    int contactCount_ = 0;
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r < 0 ? 0 : r;
        ShapeChanged();
    }

private:
    float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 size() const { return size_; }
    void setSize(Vector3 s) {
        size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        ShapeChanged();
    }

private:
    Vector3 size_{1, 1, 1};
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r < 0 ? 0 : r;
        ShapeChanged();
    }
    // Full height, end caps included; a height below twice the radius makes a sphere.
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h < 0 ? 0 : h;
        ShapeChanged();
    }
    // The local axis the capsule runs along: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void setDirection(int d) {
        direction_ = (d >= 0 && d <= 2) ? d : 1;
        ShapeChanged();
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
public:
    Vector3 velocity() const { return velocity_; }
    void setVelocity(Vector3 v) { velocity_ = v; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g) { useGravity_ = g; }
    // Kinematic bodies move only when told (MovePosition, the transform); they report
    // triggers and are never pushed.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k) { isKinematic_ = k; }
    float mass() const { return mass_; }
    void setMass(float m) { mass_ = m > 1e-7f ? m : 1e-7f; }
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
    Vector3 position() const;
    bool registered() const { return slot_ >= 0; }

    // Force and Acceleration act over the next physics step; Impulse and VelocityChange
    // change the velocity at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Moves the body to `position` in the next physics step.
    void MovePosition(Vector3 position);

    void OnComponentActivated() override;
    void OnComponentDeactivated() override;

private:
    friend class PhysicsWorld;
    Vector3 velocity_{};
    Vector3 pendingAcceleration_{};
    Vector3 movePosition_{};
    bool hasMovePosition_ = false;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    int slot_ = -1;
};

// What a collision callback receives: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 point;
    Vector3 normal;            // points from the other collider towards the receiver
    Vector3 relativeVelocity;  // the receiver's velocity less the other's
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction.normalized() * distance; }
};

// The scene queries and settings the game calls. All of them use the run's PhysicsWorld.
class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray within maxDistance. A ray that starts inside a collider
    // does not hit that collider. Triggers are skipped unless asked for.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, RaycastHit* hit = nullptr,
                        int layerMask = kAllLayers, bool queryTriggers = false);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, RaycastHit* hit = nullptr,
                        int layerMask = kAllLayers, bool queryTriggers = false);
    // Nearest hit among the colliders `accept` takes; the ones it refuses are passed through as
    // if they were not there (one walk along the ray, however many it passes).
    static bool RaycastWhere(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                             const std::function<bool(const Collider&)>& accept, int layerMask = kAllLayers,
                             bool queryTriggers = false);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers, bool queryTriggers = false);
    // Every collider touching or inside the sphere, in a stable order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                                bool queryTriggers = false);
    // An ignored pair never touches and never reports; ending an existing contact sends its exit
    // at the next step. Kept until undone or one of the two is destroyed.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);
    static Vector3 gravity();
    static void setGravity(Vector3 g);
    static void SyncTransforms();
};

// The run's physics: the registered colliders and bodies, the broad phase, the contacts.
//
// Broad phase: one uniform grid per layer, kept from sync to sync. A collider stays filed in
// its cells until its transform (or an ancestor's) reports a change; then only its shape is
// re-read, and it moves to other cells only when its bounds now cover other cells. A query
// walks the grids of the layers its mask takes, so a ray that leaves a layer out never meets
// that layer's colliders. A grid picks its cell size from its colliders' median size, again
// whenever its population has doubled or shrunk to a quarter; colliders too large for a few
// dozen cells go to a short list that every query of that grid also tests. Only colliders
// with a rigid body look for partners, so a mostly static level costs work near the moving
// bodies and nothing for the rest.
//
// Orders that reach the game never depend on the grid: contacts are found body by body in
// slot order and their candidates in slot order, ties along a ray go to the lower slot.
class PhysicsWorld final : public RuntimeSubsystem, public TransformWatcher {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    static PhysicsWorld& Get();

    void FixedStep(float dt) override;

    Vector3 gravity{0, -9.81f, 0};

    void Sync();
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, int layerMask,
                 bool queryTriggers);
    bool RaycastWhere(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                      const std::function<bool(const Collider&)>& accept, int layerMask, bool queryTriggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       bool queryTriggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool queryTriggers);
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b);

    // Introspection for tests and benchmarks.
    std::size_t ignoredPairCount() const { return ignored_.size(); }
    std::size_t colliderCount() const { return colliderCount_; }
    std::size_t bodyCount() const { return bodyCount_; }
    std::size_t contactCount() const { return contacts_.size(); }
    std::uint64_t stepCount() const { return stepCount_; }
    std::uint64_t syncCount() const { return syncCount_; }
    // Shapes re-read and colliders moved to other cells by syncs so far.
    std::uint64_t shapesRead() const { return shapesRead_; }
    std::uint64_t refiled() const { return refiled_; }

    // Registration, driven by the components' activation.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void ShapeChanged(Collider* c);

    void OnTransformChanged(Transform& t, bool reparented) override;
    void OnLayerChanged(GameObject& g) override;

private:
    static constexpr int kNoLayer = 32;  // the grid of objects on a layer outside 0..31
    struct CellRange {
        int lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};
        bool operator==(const CellRange&) const = default;
    };
    struct Slot {
        Collider* collider = nullptr;
        Transform* transform = nullptr;  // the collider's, read by every sync that re-reads it
        LocalShape local;                // the collider's, as its setters last told
        Ref<Collider> ref;
        Ref<Rigidbody> body;  // cached attachedRigidbody, refreshed when bodies or parents change
        WorldShape shape;
        int layer = 0;             // the object's layer as last told (kNoLayer outside 0..31)
        int nextOnTransform = -1;  // another collider on the same transform
        int member = -1;           // place in its grid's member list while filed
        CellRange cells;           // where it is filed
        bool filed = false;        // in its layer's grid
        bool big = false;          // filed in the grid's list of large colliders
        bool fresh = false;        // registered since the last sync: tested where it is now
        bool valid = false;        // the shape is finite (a broken transform touches nothing)
        bool dirty = false;        // its transform changed since the last sync
        bool rebind = false;       // ... under new parents: the body it moves with may differ
    };
    struct Contact {
        Ref<Collider> a, b;
        bool trigger = false;
        bool entered = false;  // the enter callback went out (so an exit is owed)
        std::uint64_t lastStep = 0;
    };
    struct Hit {
        bool hit = false;
        Vector3 normal;  // pushes the first shape out of the second
        float depth = 0;
        Vector3 point;
    };
    struct Grid;

    static std::uint64_t PairKey(const Collider* a, const Collider* b);
    void RebindBodies(Rigidbody* changed, bool leaving);
    void Integrate(float dt);
    void FindContacts();
    void Resolve(int ia, int ib, const Hit& h);
    static Hit Test(const WorldShape& a, const WorldShape& b);
    static bool RayShape(const WorldShape& s, Vector3 o, Vector3 d, float maxDist, float* t, Vector3* n);
    void EnsureSynced();
    Grid& GridOf(int layer);
    CellRange RangeOf(const Grid& g, const Bounds& b) const;
    void File(int slot);
    void File(int slot, Grid& g, const CellRange& r);
    void Unfile(int slot);
    void Refile(int slot);
    void Rebuild(Grid& g);
    void ReadShape(Slot& s);
    void NextStamp();
    template <class F>
    void VisitRayCandidates(Vector3 o, Vector3 d, float maxDist, int layerMask, F&& f);
    template <class F>
    void VisitBoundsCandidates(const Bounds& b, int layerMask, bool outsideLayers, F&& f);
    bool Accepts(const Slot& s, int layerMask, bool queryTriggers) const;
    template <class Accept>
    bool NearestHit(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, int layerMask,
                    bool queryTriggers, Accept&& accept);
    RaycastHit MakeHit(int slot, Vector3 o, Vector3 d, float t, Vector3 n) const;
    void Deliver(int kind, Collider* self, Collider* other, const Collision* collision, bool skipDying);
    void SendExit(Contact& c, bool skipDying);

    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::vector<int> freshSlots_;  // registered since the last sync
    std::vector<int> dirtySlots_;  // transforms changed since the last sync
    std::size_t colliderCount_ = 0;
    std::vector<Rigidbody*> bodies_;
    std::size_t bodyCount_ = 0;

    std::unordered_map<std::uint64_t, Contact> contacts_;
    std::unordered_map<std::uint64_t, std::pair<Ref<Collider>, Ref<Collider>>> ignored_;
    std::size_t ignoredSweepAt_ = 64;  // see IgnoreCollision
    std::uint64_t stepCount_ = 0;
    std::uint64_t syncCount_ = 0;
    std::uint64_t shapesRead_ = 0;
    std::uint64_t refiled_ = 0;
    int syncFrame_ = -1;
    bool everSynced_ = false;

    std::unique_ptr<Grid> grids_[kNoLayer + 1];
    std::vector<int> gridOrder_;   // layers that have a grid, ascending
    std::vector<int> candidates_;  // scratch for the contact search
    std::vector<int> bodySlots_;   // slots moved by a body, ascending: the ones that look for partners
    bool bodySlotsStale_ = true;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t stampValue_ = 0;
};

}  // namespace engine
