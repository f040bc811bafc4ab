// Characters: target choice and steering, the registry of live enemies, damage and death,
// body parts and head shots.
//
// Per-frame cost is kept flat: a character re-picks its target a few times a second (the
// first pick staggered by its instance id, so a wave does not pick in the same frame), and
// in between only steers towards what it has. Enemies only ever look at the player and the
// few faction-1 characters, so the target choice does not grow with the number of enemies.
#include "platform/kits/fps/characters.h"

#include <algorithm>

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
    if (auto* d = g->GetComponent<CharacterDamage>()) return !d->dead;
    if (auto* p = g->GetComponent<FPSPlayer>()) return !p->dead;
    return true;
}

float FlatDistanceSq(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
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

void NPCCharacter::ChooseTarget() {
    Vector3 me = transform()->position();
    GameObject* best = nullptr;
    float bestSq = sightRange * sightRange;
    auto consider = [&](GameObject* g, bool always) {
        if (!Alive(g)) return;
        float d = FlatDistanceSq(me, g->transform()->position());
        if (d < bestSq || (always && !best)) {
            best = g;
            bestSq = always ? std::min(d, bestSq) : d;
        }
    };
    if (IsPlayerSide()) {
        for (auto& h : hostiles.get())
            if (h && h.get() != this) consider(h->gameObject(), false);
    } else {
        if (FPSPlayer* p = FPSPlayer::Current()) consider(p->gameObject(), huntPlayer);
        for (auto& f : friendlies.get())
            if (f) consider(f->gameObject(), false);
    }
    target = best;
}

void NPCCharacter::MoveTowards(Vector3 point, float speed) {
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 d{point.x - pos.x, 0, point.z - pos.z};
    float len = d.magnitude();
    if (len < 1e-4f) return;
    float step = std::min(speed * Time::deltaTime(), len);
    t->setPosition(pos + d / len * step);
    t->setRotation(Quaternion::LookRotation(d / len));
}

void NPCCharacter::Attack() {
    float now = Time::time();
    if (now < nextAttack_) return;
    nextAttack_ = now + timeBetweenAttacks;
    GameObject* g = target.get();
    if (!g) return;
    ++attacksMade;
    if (attackSound) PlayClipAtPoint(attackSound, transform()->position(), 1.0f);
    if (FPSPlayer* p = g->GetComponent<FPSPlayer>()) p->ApplyDamage(damagePerAttack);
    else if (CharacterDamage* d = g->GetComponent<CharacterDamage>())
        d->ApplyDamage(damagePerAttack, transform()->position(), false, false, false);
}

void NPCCharacter::Update() {
    if (!aiEnabled) return;
    if (listedFaction_ != factionNum) JoinFactionList();
    float now = Time::time();
    if (now >= nextRetarget_ || (target && !Alive(target.get()))) {
        ChooseTarget();
        nextRetarget_ = now + retargetInterval;
    }
    if (GameObject* g = target.get()) {
        Vector3 to = g->transform()->position();
        float distSq = FlatDistanceSq(transform()->position(), to);
        if (distSq <= attackRange * attackRange) {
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

void CharacterDamage::ApplyDamage(float damage, Vector3 attackerPosition, bool isExplosion, bool fromPlayer,
                                  bool fromMissile) {
    if (dead || !std::isfinite(damage) || damage <= 0.0f) return;
    if (isHelicopter && !fromMissile) damage = kHelicopterHitDamage;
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

void BodyPart::ApplyDamage(float damage, Vector3 attackerPosition, bool isExplosion, bool fromPlayer,
                           bool fromMissile) {
    if (!receiver) receiver = GetComponentInParent<CharacterDamage>();
    if (!receiver || receiver->dead) return;
    CharacterDamage& r = *receiver;
    float amount = fromPlayer ? damage * damageMultiplier : damage;
    r.ApplyDamage(amount, attackerPosition, isExplosion, fromPlayer, fromMissile);
    if (!r.dead || !IsHead() || !fromPlayer || isExplosion || headShotReported) return;
    if (Vector3::Distance(attackerPosition, transform()->position()) > kHeadShotDistance) return;
    headShotReported = true;
    if (headShotClip) PlayClipAtPoint(headShotClip, transform()->position(), 0.6f);
    if (auto& h = Hooks().headShot) h(*this, r);
}

}  // namespace engine::fps
