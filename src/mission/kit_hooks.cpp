// The game's bodies for the first-person kit's hook slots.
#include "mission/kit_hooks.h"

#include <algorithm>
#include <string>

#include "mission/enemy_counter.h"
#include "mission/game_controller.h"
#include "mission/game_stat.h"
#include "mission/level_controller.h"
#include "mission/my_npc_wave_manager.h"
#include "mission/player_kit_hooks.h"
#include "mission/ui_controller.h"
#include "platform/kits/fps/fps.h"
#include "state/game_configuration.h"

using engine::Log;

namespace TalentBonus {

namespace {
// Level 1..4 picks an entry; any other level adds nothing.
template <class T, std::size_t N>
T ByLevel(const T (&table)[N], int level) {
    // The table size is cast to int so that the comparison stays signed, and a negative level
    // fails the first test before it could become an index.
    return level >= 1 && level <= static_cast<int>(N) ? table[level - 1] : T{};
}
}  // namespace

float HitPoints(int healthLevel) {
    static constexpr float table[] = {15.0f, 30.0f, 45.0f, 60.0f};
    return ByLevel(table, healthLevel);
}
int Ammunition(int ammoLevel) {
    static constexpr int table[] = {15, 30, 45, 60};
    return ByLevel(table, ammoLevel);
}
// The entries are negative because WeaponStart adds them to the pause between shots: at level 4 a
// pause of 0.2 becomes 0.11.
float FireRate(int fireRateLevel) {
    static constexpr float table[] = {-0.01f, -0.015f, -0.03f, -0.09f};
    return ByLevel(table, fireRateLevel);
}
float ReloadTime(int reloadLevel) {
    static constexpr float table[] = {-0.5f, -1.0f, -1.5f, -2.0f};
    return ByLevel(table, reloadLevel);
}

}  // namespace TalentBonus

namespace {

// Ownership and level are stored under separate keys. The start hooks ask for ownership first and
// read the level only when it is there.
bool TalentOwned(int slot) {
    return GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemUnlockedKey(slot)) == 1;
}
int TalentLevel(int slot) { return GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemLevelKey(slot)); }

// Does nothing in a scene without the outcome controller or without the image, so the team mate
// hooks can call it freely.
void ShowCrossImage(bool shown) {
    GameStat* outcome = GameStat::instance->get();
    if (outcome && outcome->crossImage) outcome->crossImage->gameObject()->SetActive(shown);
}

// A dead team mate is replaced 3 s later while more than a minute is left on the clock.
engine::Routine TeamMateRespawn(engine::Ref<MyNPCWaveManager> waves) {
    co_await engine::WaitForSeconds(3.0);
    // The scene may have gone during the wait, so the reference is tested again before use.
    if (!waves) co_return;
    if (waves->min > 1.0f) waves->SpwanTeamMember(1);
    // Taken down whether or not a replacement came, since the mark is for the recent death and not
    // for the missing mate.
    ShowCrossImage(false);
}

void PlayerStart(engine::fps::FPSPlayer& player) {
    if (!TalentOwned(GameConfiguration::Health)) return;
    player.healthLevel = TalentLevel(GameConfiguration::Health);
    Log::Info("healthh Lvl : " + std::to_string(player.healthLevel));
    const float bonus = TalentBonus::HitPoints(player.healthLevel);
    // The current and the maximum hit points rise by the same amount, so a player who starts full
    // stays full: 100 of 100 becomes 130 of 130 at level 2.
    player.hitPoints += bonus;
    player.maximumHitPoints += bonus;
}

void WeaponStart(engine::fps::WeaponBehavior& weapon) {
    if (TalentOwned(GameConfiguration::Ammunition)) {
        // Stored for the grenade weapon too, although it gets no bonus, because the talent strip
        // reads the level from whichever weapon it finds.
        weapon.ammoLevel = TalentLevel(GameConfiguration::Ammunition);
        Log::Info("Ammo Lvl : " + std::to_string(weapon.ammoLevel));
        // The grenade weapon's ammunition is the stored grenade stock; a bonus there would
        // hand out grenades that were never bought, every mission.
        if (!weapon.isGrenade) {
            const int bonus = TalentBonus::Ammunition(weapon.ammoLevel);
            // The ammunition and its limit rise together, so the extra rounds fit under the limit.
            weapon.ammo += bonus;
            weapon.maxAmmo += bonus;
        }
    }
    if (TalentOwned(GameConfiguration::FireRate)) {
        weapon.fireRateLevel = TalentLevel(GameConfiguration::FireRate);
        Log::Info("Fire Rate Lvl : " + std::to_string(weapon.fireRateLevel));
        // A weapon faster than the bonus would otherwise get a negative pause between shots.
        weapon.fireRate = std::max(0.0f, weapon.fireRate + TalentBonus::FireRate(weapon.fireRateLevel));
    }
    if (TalentOwned(GameConfiguration::Reload)) {
        weapon.reloadLevel = TalentLevel(GameConfiguration::Reload);
        Log::Info("Reload Lvl : " + std::to_string(weapon.reloadLevel));
        // Held at 0 like the fire rate: a reload of 1.5 seconds at level 4 would otherwise come
        // out as -0.5.
        weapon.reloadTime = std::max(0.0f, weapon.reloadTime + TalentBonus::ReloadTime(weapon.reloadLevel));
    }
}

void WeaponsCreated(engine::fps::PlayerWeapons& weapons) {
    weapons.firstWeapon = GameConfiguration::GetIntegerKeyValue(PrefKey::SelectedGun);
    // While a weapon is lent, the selected gun is the lent one. Remembering it here would make
    // HandBackTriedWeapon hand the loan back as the player's own weapon.
    if (GameConfiguration::GetIntegerKeyValue(PrefKey::TryWeapon) == 0)
        engine::fps::PlayerWeapons::rememberedWeaponNumber = weapons.firstWeapon;
}

// Passes the death to whichever flow the scene runs. The mission controller is asked first, and
// its FailFun does its own check for a mission already decided; the objective flow is checked here
// instead.
void PlayerDied(engine::fps::FPSPlayer&) {
    if (auto* outcome = GameStat::instance->get()) {
        outcome->FailFun("health");
    } else if (auto* game = GameController::instance->get()) {
        // An objective level is lost with its player, as it is when its clock runs out.
        LevelController* level = LevelController::instance->get();
        if (level && level->isLevelCompleted) return;
        // Set before the panel, and it also stops the level's clock in FixedUpdate, so running out
        // of time cannot show the failed panel a second time.
        if (level) level->isLevelFailed = true;
        game->ShowLevelFailedPanel();
    } else
        Log::Error("The player died but there is no outcome controller to fail the mission");
}

void CharacterRemoved(engine::fps::NPCCharacter& npc) {
    if (auto* level = LevelController::instance->get()) level->UpdateEnemyCount();
    MyNPCWaveManager* waves = MyNPCWaveManager::instance->get();
    if (!waves || npc.factionNum == engine::fps::NPCCharacter::kPlayerFaction) return;
    // Lowered before the check below, which has to see the count without this character.
    // Characters of the player's faction have already returned and do not lower it.
    waves->totalEnemies_To_Be_Killed -= 1;
    waves->Check_If_Enemy_Killed();
}

// Leaves the number still to be killed alone; that is lowered in CharacterRemoved.
void EnemyDied(engine::fps::CharacterDamage&) {
    if (auto* waves = MyNPCWaveManager::instance->get()) waves->Check_If_All_Enemies_Dead();
}

void TeamMateDamaged(engine::fps::CharacterDamage&, float hitPointsBefore) {
    MyNPCWaveManager* waves = MyNPCWaveManager::instance->get();
    if (!waves || !waves->companionHealthBar) return;
    // Full health fills half of the image: 100 points give 0.5 and 60 give 0.3. A small remainder
    // is shown as empty, so 20 points, which come to 0.1, give 0.
    float fill = hitPointsBefore / 100.0f * 0.5f;
    if (fill <= 0.15f) fill = 0.0f;
    waves->companionHealthBar->setFillAmount(fill);
}

void TeamMateDied(engine::fps::CharacterDamage&) {
    ShowCrossImage(true);
    // The wait runs on the wave manager, so it belongs to the object that will spawn the
    // replacement.
    if (auto* waves = MyNPCWaveManager::instance->get())
        waves->StartCoroutine(TeamMateRespawn(engine::Ref<MyNPCWaveManager>(waves)));
}

// Pays the 50 cash at once, whatever the mission's outcome, then updates the displays that the
// scene has. The image shown here is hidden again by DisableHeadShot after two real seconds.
void HeadShot(engine::fps::BodyPart&, engine::fps::CharacterDamage&) {
    GameConfiguration::AddCash(50);
    if (auto* counter = EnemyCounter::instance->get()) counter->HeadSHotCOunter += 1;
    if (auto* outcome = GameStat::instance->get()) {
        if (outcome->headShotImage) outcome->headShotImage->SetActive(true);
        outcome->StartCoroutine(outcome->DisableHeadShot());
    }
    if (auto* ui = UIController::instance->get()) ui->ShowHeadshotTxt();
}

}  // namespace

void InstallMissionKitHooks() {
    // Taken by reference, so the assignments below fill the kit's own table and not a copy.
    auto& hooks = engine::fps::Hooks();
    hooks.playerStart = PlayerStart;
    hooks.playerDied = PlayerDied;
    hooks.weaponsCreated = WeaponsCreated;
    hooks.weaponStart = WeaponStart;
    hooks.characterRemoved = CharacterRemoved;
    hooks.enemyDied = EnemyDied;
    hooks.teamMateDamaged = TeamMateDamaged;
    hooks.teamMateDied = TeamMateDied;
    hooks.headShot = HeadShot;
    // This is how a wave level of the objective flow is won: LevelController does nothing in that
    // mode when its enemy count runs out.
    hooks.allWavesCompleted = [] {
        if (auto* game = GameController::instance->get()) game->SetLevelComplete();
    };
    InstallPlayerKitHooks(hooks);
}
