// Characters: target choice and steering, the registry of live enemies, damage and death,
// body parts and head shots.
//
// Per-frame cost is kept flat: a character re-picks its target a few times a second (the
// first pick staggered by its instance id, so a wave does not pick in the same frame), and
// in between only steers towards what it has. Enemies only ever look at the player and the
// few faction-1 characters, so the target choice does not grow with the number of enemies.
//
// Walls matter: sight rays are cast only when a target is picked and before each attack,
// never every frame; obstacle probes ahead run a few times a second while a character moves,
// and one short ray down per moving frame keeps it on the floor. Everything hangs on the
// game clock and the instance id, so a simulated run walks the same paths every time.
#include "platform/kits/fps/characters.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/anim/anim.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kits/fps/kit_format.h"
#include "platform/kits/fps/kit_hooks.h"
#include "platform/kits/fps/player.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace engine::fps {
namespace {

ClassState<std::vector<Ref<NPCCharacter>>> friendlies{};
ClassState<std::vector<Ref<NPCCharacter>>> hostiles{};

void RemoveFrom(std::vector<Ref<NPCCharacter>>& list, const NPCCharacter* npc) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == npc || !list[i]) {
            list[i] = list.back();
            list.pop_back();
            --i;
        }
    }
}

bool Alive(const GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    // Asked every frame by every character about its target, most often the player, whose
    // object has no damage receiver and many components to look through: answer it first.
    if (FPSPlayer* p = FPSPlayer::Current(); p && p->gameObject() == g) return !p->dead;
    if (auto* d = g->GetComponent<CharacterDamage>()) return !d->dead;
    if (auto* p = g->GetComponent<FPSPlayer>()) return !p->dead;
    return true;
}

float FlatDistanceSq(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

constexpr int kMaxSightChecks = 4;  // nearest candidates tried per pick before giving up
constexpr float kStepUp = 0.5f;     // highest ledge a character steps onto
constexpr float kMaxDrop = 50.0f;   // deepest floor it still finds below it
constexpr float kSideKeepSeconds = 1.0f;
constexpr float kTurnStepDegrees = 30.0f;
constexpr int kTurnSteps = 6;  // up to straight back

// Only level geometry stops sight and walkers: characters (their hit boxes and the player's
// capsule), anything moved by a rigid body and triggers are looked and walked through.
bool IsStaticBlocker(const Collider* c) {
    if (!c || c->isTrigger() || c->attachedRigidbody()) return false;
    return !c->GetComponentInParent<BodyPart>() && !c->GetComponentInParent<CharacterDamage>() &&
           !c->GetComponentInParent<NPCCharacter>() && !c->GetComponentInParent<FPSPlayer>();
}

// In a crowd every sight ray and obstacle probe meets the same few dozen colliders, and each
// answer above but the trigger flag is a walk up the tree: that part is kept while the
// object structure stays the same (a collider that changes hands, a body or character part
// added or removed, is asked again).
struct BlockerAnswers {
    std::uint64_t structure = 0;
    std::unordered_map<const Collider*, std::pair<Ref<const Collider>, bool>> byCollider;
};
ClassState<BlockerAnswers> blockerAnswers{};

bool IsStaticBlockerCached(const Collider& c) {
    if (c.isTrigger()) return false;
    BlockerAnswers& answers = blockerAnswers.get();
    if (answers.structure != GameObject::structureVersion()) {
        answers.byCollider.clear();
        answers.structure = GameObject::structureVersion();
    }
    auto [it, fresh] = answers.byCollider.try_emplace(&c);
    if (fresh || it->second.first.get() != &c) it->second = {Ref<const Collider>(&c), IsStaticBlocker(&c)};
    return it->second.second;
}

// The first static collider along a ray (direction of unit length); everything else is
// passed through. A ray that starts inside a collider does not hit it.
bool StaticHit(Vector3 origin, Vector3 dir, float maxDist, RaycastHit* out) {
    return Physics::RaycastWhere(origin, dir, maxDist, out, IsStaticBlockerCached, ~(1 << kCharacterLayer));
}

Vector3 TurnFlat(Vector3 v, float degrees) {
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.z * s, 0, -v.x * s + v.z * c};
}

}  // namespace

const std::vector<Ref<NPCCharacter>>& NPCCharacter::Friendlies() { return friendlies.get(); }
const std::vector<Ref<NPCCharacter>>& NPCCharacter::Hostiles() { return hostiles.get(); }

void NPCCharacter::JoinFactionList() {
    if (listedFaction_ == factionNum) return;
    LeaveFactionList();
    (IsPlayerSide() ? friendlies : hostiles)->emplace_back(this);
    listedFaction_ = factionNum;
}

void NPCCharacter::LeaveFactionList() {
    if (listedFaction_ == 0) return;
    RemoveFrom(listedFaction_ == kPlayerFaction ? friendlies.get() : hostiles.get(), this);
    listedFaction_ = 0;
}

void NPCCharacter::OnEnable() {
    // The spawner sets the faction after creation, so the list is chosen at Start; a
    // character switched on again rejoins at once.
    if (nextRetarget_ > 0) JoinFactionList();
}

void NPCCharacter::OnDisable() { LeaveFactionList(); }

void NPCCharacter::OnDestroy() {
    LeaveFactionList();
    if (inRegistry && registry) registry->Forget(*this);
}

void NPCCharacter::Start() {
    JoinFactionList();
    if (!IsPlayerSide()) {
        if (GameObject* manager = GameObject::Find("NPC Manager")) {
            if (NPCRegistry* r = manager->GetComponent<NPCRegistry>()) r->Register(*this);
        }
    }
    float stagger = static_cast<float>(GetInstanceID() % 8) / 8.0f * retargetInterval;
    nextRetarget_ = Time::time() + stagger + 1e-4f;
    ChooseTarget();
}

bool NPCCharacter::TargetAlive() {
    const GameObject* g = target.get();
    if (!g || !g->activeInHierarchy()) return false;
    if (FPSPlayer* p = FPSPlayer::Current(); p && p->gameObject() == g) return !p->dead;
    auto find = [g] { return Ref<CharacterDamage>(g->GetComponent<CharacterDamage>()); };
    if (CharacterDamage* d = targetDamage_.Get(g, find).get()) return !d->dead;
    return Alive(g);
}

bool NPCCharacter::CanSee(const GameObject& other) const {
    Vector3 eye = transform()->position() + Vector3::up() * eyeHeight;
    Vector3 d = other.transform()->position() - eye;
    float len = d.magnitude();
    if (!std::isfinite(len)) return false;
    if (len < 1e-4f) return true;
    return !StaticHit(eye, d / len, len, nullptr);
}

void NPCCharacter::ChooseTarget() {
    // Candidates in sight range, nearest first; ties keep the lists' order.
    static std::vector<std::pair<float, GameObject*>> inRange;
    inRange.clear();
    Vector3 me = transform()->position();
    float rangeSq = sightRange * sightRange;
    auto consider = [&](GameObject* g) {
        if (!Alive(g)) return;
        float d = FlatDistanceSq(me, g->transform()->position());
        if (d < rangeSq) inRange.emplace_back(d, g);
    };
    GameObject* hunted = nullptr;  // a hunter knows where the player is, seen or not
    if (IsPlayerSide()) {
        for (auto& h : hostiles.get())
            if (h && h.get() != this) consider(h->gameObject());
    } else {
        if (FPSPlayer* p = FPSPlayer::Current()) {
            consider(p->gameObject());
            if (huntPlayer && Alive(p->gameObject())) hunted = p->gameObject();
        }
        for (auto& f : friendlies.get())
            if (f) consider(f->gameObject());
    }
    std::stable_sort(inRange.begin(), inRange.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    GameObject* best = nullptr;
    bool seen = false, huntedChecked = false, huntedSeen = false;
    int checks = 0;
    for (auto& [d, g] : inRange) {
        if (checks++ == kMaxSightChecks) break;
        bool visible = CanSee(*g);
        if (g == hunted) huntedChecked = true, huntedSeen = visible;
        if (visible) {
            best = g;
            seen = true;
            break;
        }
    }
    if (!best && hunted) {
        best = hunted;
        seen = huntedChecked ? huntedSeen : CanSee(*hunted);
    }
    inRange.clear();
    target = best;
    targetVisible = seen;
}

bool NPCCharacter::PathBlocked(Vector3 direction) const {
    // Two rays at the shoulders, so it neither clips a corner nor squeezes through a gap
    // narrower than itself.
    Vector3 pos = transform()->position();
    Vector3 side = Vector3{direction.z, 0, -direction.x} * (bodyRadius * 0.9f);
    float reach = bodyRadius + probeDistance;
    return StaticHit(pos + side, direction, reach, nullptr) || StaticHit(pos - side, direction, reach, nullptr);
}

Vector3 NPCCharacter::Steer(Vector3 want) {
    float now = Time::time();
    bool turned = Vector3::Dot(want, steerGoal_) < 0.95f;
    if (now < nextSteer_ && !turned) {
        if (boxed_) return {};
        return detour_ ? steerDirection_ : want;
    }
    // The probe interval is spread by the instance id, so a wave does not probe in one frame.
    float spread = 0.75f + 0.5f * static_cast<float>(GetInstanceID() % 8) / 8.0f;
    nextSteer_ = now + steerInterval * spread;
    steerGoal_ = want;
    boxed_ = false;
    if (!PathBlocked(want)) {
        detour_ = false;
        if (now >= avoidUntil_) avoidSide_ = 0;
        return want;
    }
    detour_ = true;
    avoidUntil_ = now + kSideKeepSeconds;
    // Round the obstacle on the side it already took; a fresh obstacle goes to the side
    // that needs the smaller turn, the left one when both do.
    auto tryTurns = [&](int side, int k) {
        Vector3 d = TurnFlat(want, side * kTurnStepDegrees * static_cast<float>(k));
        if (PathBlocked(d)) return false;
        steerDirection_ = d;
        avoidSide_ = side;
        return true;
    };
    if (avoidSide_ != 0) {
        for (int side : {avoidSide_, -avoidSide_})
            for (int k = 1; k <= kTurnSteps; ++k)
                if (tryTurns(side, k)) return steerDirection_;
    } else {
        for (int k = 1; k <= kTurnSteps; ++k)
            for (int side : {1, -1})
                if (tryTurns(side, k)) return steerDirection_;
    }
    boxed_ = true;
    return {};
}

void NPCCharacter::MoveTowards(Vector3 point, float speed) {
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 d{point.x - pos.x, 0, point.z - pos.z};
    float len = d.magnitude();
    float step = std::min(speed * Time::deltaTime(), len);
    if (len < 1e-4f || !(step > 0.0f)) return;
    Vector3 dir = Steer(d / len);
    if (dir.sqrMagnitude() < 0.5f) return;  // walled in: it waits for the next probe
    Vector3 next = pos + dir * step;
    RaycastHit floor;
    Vector3 from{next.x, next.y - groundOffset + kStepUp, next.z};
    if (StaticHit(from, Vector3::down(), kStepUp + kMaxDrop, &floor)) next.y = floor.point.y + groundOffset;
    t->SetPositionAndRotation(next, Quaternion::LookRotation(dir));
}

void NPCCharacter::Attack() {
    float now = Time::time();
    if (now < nextAttack_) return;
    GameObject* g = target.get();
    if (!g) return;
    if (!CanSee(*g)) {
        // It goes after the target again and looks anew at the next pick.
        targetVisible = false;
        return;
    }
    nextAttack_ = now + timeBetweenAttacks;
    ++attacksMade;
    if (attackSound) PlayClipAtPoint(attackSound, transform()->position(), 1.0f);
    if (FPSPlayer* p = g->GetComponent<FPSPlayer>())
        p->ApplyDamage(damagePerAttack);
    else if (CharacterDamage* d = g->GetComponent<CharacterDamage>())
        d->ApplyDamage(damagePerAttack, transform()->position());
}

void NPCCharacter::Update() {
    if (!aiEnabled) return;
    if (listedFaction_ != factionNum) JoinFactionList();
    float now = Time::time();
    if (now >= nextRetarget_ || (target && !TargetAlive())) {
        ChooseTarget();
        nextRetarget_ = now + retargetInterval;
    }
    if (GameObject* g = target.get()) {
        Vector3 to = g->transform()->position();
        float distSq = FlatDistanceSq(transform()->position(), to);
        if (targetVisible && distSq <= attackRange * attackRange) {
            Vector3 d = to - transform()->position();
            d.y = 0;
            if (d.sqrMagnitude() > 1e-6f) transform()->setRotation(Quaternion::LookRotation(d.normalized()));
            Attack();
        } else if (!standWatch) {
            MoveTowards(to, runSpeed);
        }
        return;
    }
    if (walkOnPatrol && patrolRoute) {
        Transform* route = patrolRoute->transform();
        int n = route->childCount();
        if (n == 0) return;
        waypointIndex = ((waypointIndex % n) + n) % n;
        Vector3 wp = route->GetChild(waypointIndex)->position();
        if (FlatDistanceSq(transform()->position(), wp) <= waypointReach * waypointReach)
            waypointIndex = (waypointIndex + 1) % n;
        else
            MoveTowards(wp, walkSpeed);
    }
}

// ---------------------------------------------------------------------------------------

void NPCRegistry::Register(NPCCharacter& npc) {
    if (npc.IsPlayerSide() || npc.inRegistry) return;
    Npcs.emplace_back(&npc);
    npc.inRegistry = true;
    npc.registry = this;
}

void NPCRegistry::Unregister(NPCCharacter& npc) {
    for (auto it = Npcs.begin(); it != Npcs.end(); ++it) {
        if (it->get() != &npc) continue;
        Npcs.erase(it);
        npc.inRegistry = false;
        if (auto& h = Hooks().characterRemoved) h(npc);
        return;
    }
}

void NPCRegistry::Forget(NPCCharacter& npc) {
    std::erase_if(Npcs, [&](const Ref<NPCCharacter>& r) { return !r || r.get() == &npc; });
    npc.inRegistry = false;
}

int NPCRegistry::LiveCount() const {
    int n = 0;
    for (auto& r : Npcs)
        if (r) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------

void CharacterDamage::OnEnable() {
    if (!rewardItems.empty()) pickedReward = Random::Range(0, static_cast<int>(rewardItems.size()));
}

int CharacterDamage::Faction() const {
    if (auto* npc = GetComponent<NPCCharacter>()) return npc->factionNum;
    return 2;
}

void CharacterDamage::ApplyDamage(float damage, Vector3 attackerPosition, Hit hit) {
    if (dead || !std::isfinite(damage) || damage <= 0.0f) return;
    if (isHelicopter && !hit.fromMissile) damage = kHelicopterHitDamage;
    float before = hitPoints;
    bool teamMate = Faction() == NPCCharacter::kPlayerFaction;
    if (teamMate)
        if (auto& h = Hooks().teamMateDamaged) h(*this, before);
    hitPoints -= damage;
    if (hitPoints > 0.0f) {
        if (!teamMate && damageText) {
            if (Text* t = damageText->GetComponent<Text>()) t->text = detail::FormatNumber(hitPoints);
            damageText->SetActive(true);
        }
        if (painSound) PlayClipAtPoint(painSound, transform()->position(), 1.0f);
        return;
    }
    hitPoints = 0.0f;
    Die();
}

bool CharacterDamage::WouldDie(float damage, bool fromMissile) const {
    if (dead || !std::isfinite(damage) || damage <= 0.0f) return false;
    if (isHelicopter && !fromMissile) damage = kHelicopterHitDamage;
    return hitPoints - damage <= 0.0f;
}

void CharacterDamage::Die() {
    dead = true;
    ragdoll = true;
    NPCCharacter* npc = GetComponent<NPCCharacter>();
    if (npc) {
        npc->aiEnabled = false;
        npc->target = nullptr;
        npc->setEnabled(false);
        if (npc->inRegistry && npc->registry) npc->registry->Unregister(*npc);
    }
    // The body falls: it no longer blocks shots or walkers, and its parts take no hits.
    for (Collider* c : GetComponentsInChildren<Collider>(true)) c->setEnabled(false);
    if (animator) animator->SetBool("Dead", true);
    if (damageText) damageText->SetActive(false);
    if (deathSound) PlayClipAtPoint(deathSound, transform()->position(), 1.0f);
    DropItems();

    if (Faction() == NPCCharacter::kPlayerFaction) {
        if (auto& h = Hooks().teamMateDied) h(*this);
    } else {
        if (auto& h = Hooks().enemyDied) h(*this);
    }
    auto listeners = onDeath;  // a listener may add listeners or destroy this character
    Ref<CharacterDamage> self = this;
    for (auto& l : listeners)
        if (l && self) l(*this);
    if (self) Destroy(gameObject(), removeBodyDelay);
}

void CharacterDamage::DropItems() {
    if (!gun) return;
    Transform* g = gun->transform();
    Vector3 at = g->position();
    Quaternion rot = g->rotation();
    Vector3 forward = transform()->forward();
    if (gunPickup) droppedGun = Instantiate(gunPickup, at + forward * 0.45f, rot);
    gun->SetActive(false);
    if (pickedReward < 0 || pickedReward >= static_cast<int>(rewardItems.size()) || !rewardItems[pickedReward]) return;
    GameObject* reward = Instantiate(rewardItems[pickedReward], at + forward * 1.8f, rot);
    if (!reward) return;
    droppedReward = reward;
    for (Collider* mine : GetComponentsInChildren<Collider>(true))
        for (Collider* its : reward->GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(mine, its);
}

// ---------------------------------------------------------------------------------------

void BodyPart::Awake() {
    if (!receiver) receiver = GetComponentInParent<CharacterDamage>();
}

void BodyPart::ApplyDamage(float damage, Vector3 attackerPosition, Hit hit) {
    if (!receiver) receiver = GetComponentInParent<CharacterDamage>();
    if (!receiver || receiver->dead) return;
    CharacterDamage& r = *receiver;
    float amount = hit.fromPlayer ? damage * damageMultiplier : damage;
    // A head shot is reported before the killing hit lands: that death may end the mission,
    // and the result figures made then must already count it.
    if (IsHead() && hit.fromPlayer && !hit.isExplosion && !headShotReported && r.WouldDie(amount, hit.fromMissile) &&
        Vector3::Distance(attackerPosition, transform()->position()) <= kHeadShotDistance) {
        headShotReported = true;
        if (headShotClip) PlayClipAtPoint(headShotClip, transform()->position(), 0.6f);
        if (auto& h = Hooks().headShot) h(*this, r);
    }
    r.ApplyDamage(amount, attackerPosition, hit);
}

}  // namespace engine::fps
