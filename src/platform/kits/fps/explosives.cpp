// Blasts and the objects that make them.
#include "platform/kits/fps/explosives.h"

#include <algorithm>
#include <vector>

#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/player.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace engine::fps {
namespace {

// A body with several colliders comes out of the overlap query once per collider; comparing
// pointers keeps one entry for it, so one blast hurts it once.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    if (!item) return;
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

// Distance is measured to the receiver's origin, not to the collider that was touched. With radius
// 6 and damage 200, an origin 3 away takes 100. One at 6 or more takes 0, even if its collider
// reaches into the sphere, and the caller then skips it.
float Scaled(const BlastDef& blast, Vector3 center, Vector3 at) {
    if (!blast.falloff || blast.radius <= 0.0f) return blast.damage;
    float f = 1.0f - Vector3::Distance(center, at) / blast.radius;
    return blast.damage * std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

int ApplyBlast(Vector3 center, const BlastDef& blast, const GameObject* source) {
    // Negated comparisons also turn away NaN, which a plain <= 0 test would let through.
    if (!(blast.radius > 0.0f) || !(blast.damage > 0.0f)) return 0;
    std::vector<Ref<CharacterDamage>> characters;
    std::vector<Ref<FPSPlayer>> players;
    std::vector<Ref<ExplosiveObject>> explosives;
    for (Collider* c : Physics::OverlapSphere(center, blast.radius)) {
        GameObject* g = c->gameObject();
        // The first kind found up the parents wins, so a collider counts for one list only. The
        // source is left out so that a blast does not hit its own maker.
        if (auto* d = g->GetComponentInParent<CharacterDamage>()) {
            AddOnce(characters, d);
        } else if (auto* p = g->GetComponentInParent<FPSPlayer>()) {
            AddOnce(players, p);
        } else if (auto* e = g->GetComponentInParent<ExplosiveObject>(); e && e->gameObject() != source) {
            AddOnce(explosives, e);
        }
    }
    int reached = 0;
    // Receivers are held by Ref: a death hook may remove others before their turn.
    for (auto& d : characters) {
        if (!d) continue;
        float dmg = Scaled(blast, center, d->transform()->position());
        if (dmg <= 0.0f) continue;
        d->ApplyDamage(dmg, center,
                       {.isExplosion = true, .fromPlayer = blast.fromPlayer, .fromMissile = blast.isMissile});
        ++reached;
    }
    for (auto& p : players) {
        if (!p) continue;
        float dmg = Scaled(blast, center, p->transform()->position());
        if (dmg <= 0.0f) continue;
        p->ApplyDamage(dmg);
        ++reached;
    }
    for (auto& e : explosives) {
        if (!e) continue;
        float dmg = Scaled(blast, center, e->transform()->position());
        if (dmg <= 0.0f) continue;
        // This can set off the next explosive, whose whole blast then runs inside this call before
        // the loop goes on.
        e->ApplyDamage(dmg);
        // Counts explosives the blast got to, including one that ignores the damage because it has
        // already exploded.
        ++reached;
    }
    return reached;
}

float Explosion::Progress() const {
    // A zero, negative or NaN lifetime counts as finished, which also avoids dividing by zero.
    if (!(lifetime > 0.0f)) return 1.0f;
    return std::clamp((Time::time() - startTime) / lifetime, 0.0f, 1.0f);
}

GameObject* Explosion::Spawn(Vector3 center, float radius) {
    GameObject* g = GameObject::Create("Explosion");
    g->transform()->setPosition(center);
    auto* e = g->AddComponent<Explosion>();
    e->radius = std::max(0.0f, radius);
    e->startTime = Time::time();
    // Removal is fixed here from the default lifetime; changing the field on the returned object
    // alters Progress() but not this delay.
    Destroy(g, e->lifetime);
    return g;
}

void ExplosiveObject::ApplyDamage(float damage) {
    // Zero, negative and NaN damage is dropped, so a hit can never raise the hit points.
    if (exploded || !(damage > 0.0f)) return;
    hitPoints -= damage;
    if (hitPoints <= 0.0f) Explode();
}

void ExplosiveObject::Explode() {
    if (exploded) return;
    exploded = true;  // before the blast, so a chain of barrels cannot come back here
    Vector3 at = transform()->position();
    const float radius = blast.radius;
    Ref<ExplosiveObject> self = this;
    ApplyBlast(at, blast, gameObject());
    Explosion::Spawn(at, radius);
    if (explosionSound) PlayClipAtPoint(explosionSound, at, 1.0f);
    if (self && removeOnExplode) Destroy(gameObject());
}

}  // namespace engine::fps
