// The death-bound kill count of every enemy.
#include "mission/decrease_enemy_counter.h"

#include "mission/enemy_counter.h"
#include "platform/kits/fps/fps.h"
#include "state/game_configuration.h"

// Hooks the enemy's death to the shared EnemyCounter. Awake finds the damage component here or on
// a parent and adds a callback, which later runs DecreaseCounter to move the count according to
// the stored mode.
void DecreaseEnemyCounter::Awake() {
    if (bound_) return;
    auto* damage = GetComponent<engine::fps::CharacterDamage>();
    if (!damage) damage = GetComponentInParent<engine::fps::CharacterDamage>();
    if (!damage) {
        engine::Log::Warning("DecreaseEnemyCounter: no character beside it on " + gameObject()->name() +
                             "; its death is not counted");
        return;
    }
    // Set once a character is found, so a repeated Awake cannot add a second callback and count
    // one death twice.
    bound_ = true;
    engine::Ref<DecreaseEnemyCounter> self(this);
    damage->onDeath.push_back([self](engine::fps::CharacterDamage&) {
        // The handle is tested because the character may outlive this component.
        if (self) self->DecreaseCounter();
    });
}

void DecreaseEnemyCounter::DecreaseCounter() {
    EnemyCounter* counter = EnemyCounter::instance->get();
    if (!counter) return;
    const std::string mode = GameConfiguration::GetStringKeyValue(PrefKey::InfiniteMode);
    if (mode == "No")
        counter->RemainingEnemies -= 1;
    else if (mode == "Yes")
        counter->RemainingEnemies += 1;
}
