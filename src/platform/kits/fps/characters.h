// Characters of the first-person kit: the AI (enemies and team mates), the damage receiver
// with death and rag-doll, body parts with multipliers and head shots, and the registry of
// live enemies that sits on the scene object "NPC Manager".
//
// Factions: 1 is the player's side; every other number is an enemy. Team mates hunt
// enemies; enemies hunt the player and team mates; enemies never fight each other.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/object.h"
#include "platform/kits/fps/kit_audio.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace engine::fps {

class CharacterDamage;
class NPCRegistry;

// The kit's rigs (characters and the player) put every object they build on this layer, so
// the rays that look for level geometry only (sight, steering, floors) leave them out by
// mask before any test. Characters put together by hand are still told apart by their
// components; the layer only makes the common case cheap.
inline constexpr int kCharacterLayer = 9;

class NPCCharacter : public Behaviour {
public:
    static constexpr int kPlayerFaction = 1;

    // What every frame of every character reads comes first, beside the behaviour's own
    // fields: a crowd standing and firing reads each character from two cache lines or three.
    int factionNum = 2;
    float attackRange = 20.0f;
    Ref<GameObject> target;  // what it is attacking now (state)
    bool aiEnabled = true;         // state
    bool targetVisible = false;    // state: the line of sight to the target was clear when last checked
    bool standWatch = false;
    bool huntPlayer = false;

private:
    int listedFaction_ = 0;  // 0: in no list
    float nextRetarget_ = 0;
    float nextAttack_ = 0;
    // ... and what a moving character's frame reads.
    float nextSteer_ = 0;
    Vector3 steerDirection_{};
    Vector3 steerGoal_{};   // the wanted direction the steering was worked out for
    bool detour_ = false;   // the last probe found the way ahead blocked
    bool boxed_ = false;    // ... and no way round it
    int avoidSide_ = 0;     // +1 / -1: the side it goes round the obstacle on, 0: none
    float avoidUntil_ = 0;  // the side is kept until then after the last block

public:
    float runSpeed = 4.0f;
    float walkSpeed = 2.5f;
    // Sight and footing. The origin is the body's centre: the eyes sit eyeHeight above it,
    // the feet groundOffset below it.
    float groundOffset = 1.0f;
    float bodyRadius = 0.45f;
    float probeDistance = 1.0f;  // how far past its body it looks for obstacles ahead
    float steerInterval = 0.1f;  // seconds between obstacle probes while moving
    float retargetInterval = 0.25f;  // seconds between target choices
    float eyeHeight = 0.75f;

    bool walkOnPatrol = true;
    Ref<GameObject> patrolRoute;  // a waypoint group: its children are the waypoints

    float sightRange = 40.0f;
    float damagePerAttack = 5.0f;
    float timeBetweenAttacks = 1.0f;
    float waypointReach = 1.0f;
    Clip attackSound;

    // State.
    int waypointIndex = 0;
    bool inRegistry = false;
    int attacksMade = 0;

    // A clear line from this character's eyes to the body of `other`: no static collider
    // (one that is neither a trigger, nor moved by a rigid body, nor part of a character) in between.
    bool CanSee(const GameObject& other) const;

    bool IsPlayerSide() const { return factionNum == kPlayerFaction; }
    Ref<NPCRegistry> registry;  // taken from "NPC Manager" when it first runs

    // Every character of the run with its faction, kept for target choice.
    static const std::vector<Ref<NPCCharacter>>& Friendlies();
    static const std::vector<Ref<NPCCharacter>>& Hostiles();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    friend class NPCRegistry;
    void ChooseTarget();
    bool TargetAlive();  // Alive(target), with the target's damage receiver kept
    CachedLookup<Ref<CharacterDamage>> targetDamage_;
    void JoinFactionList();
    void LeaveFactionList();
    void MoveTowards(Vector3 point, float speed);
    Vector3 Steer(Vector3 desired);
    bool PathBlocked(Vector3 direction) const;
    void Attack();
};

class NPCRegistry : public Behaviour {
public:
    // Every live enemy of the scene.
    std::vector<Ref<NPCCharacter>> Npcs;

    void Register(NPCCharacter& npc);
    // Drops a character that left without dying (its object was destroyed): no hook runs.
    void Forget(NPCCharacter& npc);
    // Removes a dead character; when it was listed, the characterRemoved hook runs after.
    void Unregister(NPCCharacter& npc);
    int LiveCount() const;
};

// How a hit came, for the rules that tell hits apart: only the player's own shots are
// multiplied by a body part and may be head shots, a blast never is one, and a helicopter
// loses its hit points only to missiles.
struct Hit {
    bool isExplosion = false;
    bool fromPlayer = false;
    bool fromMissile = false;
};

class CharacterDamage : public Behaviour {
public:
    float hitPoints = 100.0f;
    float removeBodyDelay = 8.0f;  // seconds of game time the body lies before removal
    bool isHelicopter = false;     // only missile blasts do full damage
    static constexpr float kHelicopterHitDamage = 7.0f;

    Ref<GameObject> damageText;  // floating damage number (object with a Text)
    Ref<Animator> animator;      // gets bool "Dead" when it falls
    Ref<GameObject> gun;         // dropped as a pickup when it falls
    Template gunPickup;          // what the dropped gun becomes
    int gunWeaponNumber = 0;     // the weapon the gun in hand is (0: not known), for its look
    std::vector<Template> rewardItems;
    int pickedReward = -1;  // index into rewardItems, re-drawn each time it is enabled
    Clip deathSound, painSound;

    // State.
    bool dead = false;
    bool ragdoll = false;
    Ref<GameObject> droppedGun;
    Ref<GameObject> droppedReward;

    // Listeners on this character's death (bound on templates, e.g. the infinite-mode kill
    // counter). Called after the kit's own hooks.
    std::vector<std::function<void(CharacterDamage&)>> onDeath;

    void ApplyDamage(float damage, Vector3 attackerPosition, Hit hit = {});
    // Whether such a hit would bring this character to 0 hit points (the helicopter rule applied).
    bool WouldDie(float damage, bool fromMissile = false) const;
    int Faction() const;

    void OnEnable() override;

private:
    void Die();
    void DropItems();
};

// One hit box of a character. A head is a part with a head-shot clip.
class BodyPart : public Behaviour {
public:
    float damageMultiplier = 1.0f;
    Clip headShotClip;
    bool headShotClipSet = false;  // a head even while the clip could not be loaded
    bool headShotReported = false;
    static constexpr float kHeadShotDistance = 15.0f;
    Ref<CharacterDamage> receiver;  // found in the parents when unset

    bool IsHead() const { return headShotClipSet || headShotClip != nullptr; }
    void ApplyDamage(float damage, Vector3 attackerPosition, Hit hit = {});

    void Awake() override;
};

}  // namespace engine::fps
