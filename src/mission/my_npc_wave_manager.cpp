// Level set-up, placement, enemy waves, kill counting, the mission clock and the result
// arithmetic of a story mission.
#include "mission/my_npc_wave_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "analytics/tark_analytics_manager.h"
#include "mission/component_lookup.h"
#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission/level_index.h"
#include "platform/audio/audio.h"
#include "platform/kits/fps/fps.h"
#include "services/tark_sound_manager.h"
#include "state/cash_sum.h"
#include "state/game_configuration.h"

using engine::Log;
using engine::Random;

// Runs a story mission from set-up to payout. Start loads the level's data, places the player and
// team mate, then starts the enemy wave as a coroutine. Each reported death can start one
// replacement until the kill target has been spawned, and the win test compares spawned, pending
// and dead enemies before paying. Update drives a countdown that reports a loss through GameStat
// when it runs out. Win and failure both compute their cash in SetGameCompleteTexts, which adds to
// the running totalcash that the later bonuses build on.
engine::ClassState<engine::Ref<MyNPCWaveManager>> MyNPCWaveManager::instance{};

namespace {

// At least two digits of the whole part. A count-down shows the whole seconds it has not yet
// used up: rounded, 59.6 left would read 60, and the minute that has just begun would show
// ":60" for half a second.
std::string TwoDigits(float value) {
    // The cast drops the fraction and the floor of 0 keeps a minus sign off the display: 5.9 gives
    // "05", -1.5 gives "00" and 123 stays "123".
    const long whole = std::max(0L, static_cast<long>(value));
    std::string digits = std::to_string(whole);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return digits;
}

}  // namespace

// Only the instance that wins the claim sets up the mission, so a duplicate spawns no second wave.
void MyNPCWaveManager::Start() {
    if (!Singleton()) return;
    // The registry is looked up by object name only when the scene has not set it. The win test
    // uses it to see whether any enemy is still alive.
    if (!npcRegistry) {
        if (auto* manager = engine::GameObject::Find("NPC Manager"))
            npcRegistry = manager->GetComponent<engine::fps::NPCRegistry>();
    }
    // This has to run first: it fills activeEnvironment_Logic, currentTeamMemmber and the spawn
    // delay, which the two calls after it read.
    Initialization();
    // The player is placed before the first enemy is drawn, so that enemy avoids the
    // player's point too (the wave's routine spawns its first enemy as soon as it starts).
    PlayerInitialization();
    LevelInitialization();
}

void MyNPCWaveManager::Update() { MissionClock(); }

// The shared reference is cleared only by the object that holds it.
void MyNPCWaveManager::OnDestroy() {
    if (instance->get() == this) instance = engine::Ref<MyNPCWaveManager>();
}

bool MyNPCWaveManager::Singleton() { return engine::ClaimSingleInstance(this, instance, engine::KeepAcrossLoads::No); }

// Loads what the rest of the mission reads: spawn delay, environment and level numbers, spawn data
// and kill target. Missing scene data is logged and replaced by empty values, so later steps find
// nothing to spawn instead of reading past a table.
void MyNPCWaveManager::Initialization() {
    if (auto* sound = TarkSoundManager::Instance()) {
        sound->PlayBGMusic("GamePlayBG");
        if (sound->_audioSourceMusic) sound->_audioSourceMusic->setVolume(0.2f);
    }

    wfs = engine::WaitForSeconds(time_BTW_NPC_Spawn);
    wfs_Enemies_Count_Check = engine::WaitForSeconds(1.0);

    current_Environment_Number = _testenv ? _envno : LevelIndex::StoredEnvironment();
    // The level is stored per environment, so the environment number must be settled first. A test
    // environment without a test level therefore reads that environment's own stored level.
    current_Level_Number = _testlvl ? _levlno : LevelIndex::StoredFor(current_Environment_Number);

    if (!environments.empty() && environments[0]) environments[0]->SetActive(true);

    currentTeamMemmber = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_TEAM_MEMBER);

    if (env_Enem_Player_SP_Array.empty()) {
        Log::Error("MyNPCWaveManager: the scene gives no environment spawn data; no enemies will come");
        activeEnvironment_Logic = EnvironmentLogic{};
    } else {
        // Entry 0 is used whatever the environment number is; that number only picks the level key
        // and the analytics name.
        activeEnvironment_Logic = env_Enem_Player_SP_Array[0];
    }

    // The clamped row is kept apart from current_Level_Number, so the analytics event still
    // reports the stored level. With an empty table the row is -1 and the kill target becomes 0.
    killTargetIndex_ =
        LevelIndex::ClampToTable(current_Level_Number, activeEnvironment_Logic.enemies_ToBe_Killed_PerLevel.size(),
                                 "enemies_ToBe_Killed_PerLevel");
    totalEnemies_To_Be_Killed = KillTargetOfCurrentLevel();

    if (companionImage) {
        // The same index picks the portrait here and the template in SpwanTeamMember, so both
        // lists need the same order.
        if (currentTeamMemmber >= 0 && currentTeamMemmber < static_cast<int>(teamMemberSprites.size()))
            companionImage->sprite = teamMemberSprites[currentTeamMemmber];
        else
            Log::Warning("MyNPCWaveManager: no portrait for team mate " + std::to_string(currentTeamMemmber));
    }

    if (EnvironmentSkybox) engine::RenderSettings::skybox = EnvironmentSkybox;

    // Both numbers count from 0 and are reported from 1: environment 0, level 4 is sent as
    // "Episode-1-level-5-play".
    if (auto* analytics = TarkAnalyticsManager::Instance())
        analytics->LogEvent("Episode-" + std::to_string(current_Environment_Number + 1) + "-level-" +
                            std::to_string(current_Level_Number + 1) + "-play");
}

void MyNPCWaveManager::LevelInitialization() {
    StartCoroutine(SpawnEnemies(activeEnvironment_Logic.enemies_PerLevel_AtStart));
}

// Draws a random spawn point, moves the player there and then adds the team mate. With no spawn
// points it returns early, so `t` is not set here and no team mate is created.
void MyNPCWaveManager::PlayerInitialization() {
    engine::GameObject* parentObject = activeEnvironment_Logic.spawnPoints_Parent.get();
    engine::Transform* parent = parentObject ? parentObject->transform() : nullptr;
    if (!parent || parent->childCount() == 0) {
        Log::Error("MyNPCWaveManager: no spawn points; the player stays where the scene put it");
        return;
    }
    // The index is recorded while the point is still a child; the enemy draws compare against this
    // number later.
    player_SpawnPoint_Number = Random::Range(0, parent->childCount());
    engine::Transform* point = parent->GetChild(player_SpawnPoint_Number);
    t = point;
    playerTransformDebug = point;

    // Once detached, the point no longer appears among the parent's children, so the team mate's
    // search over them cannot pick it. The child count also drops by one.
    point->SetParent(nullptr, true);

    if (fps_Player) fps_Player->transform()->setPosition(point->position());
    if (playerLook) {
        // Pitch and yaw come from the point; roll is set to 0 so a tilted point does not tilt the
        // view.
        const engine::Vector3 euler = point->eulerAngles();
        playerLook->SetBaseOrientation(engine::Quaternion::Euler({euler.x, euler.y, 0.0f}));
    }

    SpwanTeamMember(1);
}

// Needs `t` from PlayerInitialization, since the mate's position is measured from it. A bad index,
// an empty template slot or a missing point logs a warning and the mission goes on without a mate.
void MyNPCWaveManager::SpwanTeamMember(int setFaction) {
    if (currentTeamMemmber < 0 || currentTeamMemmber >= static_cast<int>(teamMembers.size()) ||
        !teamMembers[currentTeamMemmber]) {
        Log::Warning("MyNPCWaveManager: no team mate template " + std::to_string(currentTeamMemmber));
        return;
    }
    if (!t) {
        Log::Warning("MyNPCWaveManager: the player has no spawn point; no team mate");
        return;
    }
    engine::GameObject* mate =
        engine::Instantiate(teamMembers[currentTeamMemmber], TeamMateSpawnPosition(), engine::Quaternion::identity());
    if (!mate) return;

    if (auto* damage = FindOn<engine::fps::CharacterDamage>(mate)) {
        if (companionHealthBar) companionHealthBar->setFillAmount(damage->hitPoints);
    }
    // The mate patrols along route child 1 and does not hunt the player; its faction comes from
    // the caller.
    if (auto* npc = FindOn<engine::fps::NPCCharacter>(mate)) {
        npc->walkOnPatrol = true;
        npc->huntPlayer = false;
        npc->factionNum = setFaction;
        npc->patrolRoute = PatrolRoute(1);
    }
}

engine::Vector3 MyNPCWaveManager::TeamMateSpawnPosition() const {
    // Standing on the player's own point, the mate takes the first missile fired after OK,
    // and its blast takes the player. It goes to the nearest spawn point out of blast reach
    // (the farthest one when none is that far).
    const engine::Vector3 player = t->position();
    engine::GameObject* parentObject = activeEnvironment_Logic.spawnPoints_Parent.get();
    engine::Transform* parent = parentObject ? parentObject->transform() : nullptr;
    const int count = parent ? parent->childCount() : 0;
    int nearestClear = -1, farthest = -1;
    float nearestClearDistance = 0.0f, farthestDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float d = engine::Vector3::Distance(parent->GetChild(i)->position(), player);
        // Tracks two candidates in one pass. With a clearance of 10, distances 4, 12 and 30 choose
        // 12; distances 4 and 7 have none clear, so 7 is taken as the farthest.
        if (d > teamMateClearance && (nearestClear < 0 || d < nearestClearDistance)) {
            nearestClear = i;
            nearestClearDistance = d;
        }
        if (farthest < 0 || d > farthestDistance) {
            farthest = i;
            farthestDistance = d;
        }
    }
    const int chosen = nearestClear >= 0 ? nearestClear : farthest;
    if (chosen < 0) {
        Log::Warning("MyNPCWaveManager: no spawn point apart from the player's; the team mate stands beside it");
        // One unit more than the clearance keeps even this fallback outside the distance the loop
        // tests for.
        return player + engine::Vector3{teamMateClearance + 1.0f, 0.0f, 0.0f};
    }
    return parent->GetChild(chosen)->position();
}

// Spawns the given number of enemies, one per wait. Several of these routines can overlap, the
// opening wave and the replacements, so they share the spawned and pending counters by adding to
// them and never resetting them.
engine::Routine MyNPCWaveManager::SpawnEnemies(int enemies_PerLevel_AtStart) {
    const int planned = std::max(0, enemies_PerLevel_AtStart);
    // The whole plan is booked before the first wait, so the win test knows about enemies that are
    // still to come.
    enemiesStillToSpawn_ += planned;
    for (int i = 0; i < planned; ++i) {
        if (typesOfNPC.empty()) {
            Log::Error("MyNPCWaveManager: no enemy kinds in typesOfNPC; spawning stops");
            // Gives back the part that will not be spawned. If 5 were planned and spawning stops
            // at i = 2, two were already taken off and 3 go now; otherwise the pending count would
            // block the win for good.
            enemiesStillToSpawn_ -= planned - i;
            co_return;
        }
        const int kind = Random::Range(0, static_cast<int>(typesOfNPC.size()));

        engine::GameObject* parentObject = activeEnvironment_Logic.spawnPoints_Parent.get();
        engine::Transform* parent = parentObject ? parentObject->transform() : nullptr;
        const int point = parent ? DrawEnemySpawnPoint(*parent) : -1;
        if (point < 0) {
            Log::Error("MyNPCWaveManager: no spawn point left apart from the player's; spawning stops");
            enemiesStillToSpawn_ -= planned - i;
            co_return;
        }

        engine::GameObject* enemy =
            engine::Instantiate(typesOfNPC[kind], parent->GetChild(point)->position(), engine::Quaternion::identity());
        if (auto* npc = FindOn<engine::fps::NPCCharacter>(enemy)) ApplyEnemyBehaviourCycle(*npc);

        // Both counters change before the wait, so a death handled in between sees this enemy as
        // spawned and no longer pending.
        totalEnemies_Spawned += 1;
        enemiesStillToSpawn_ -= 1;
        co_await wfs;
    }
}

// Draws a child index other than player_SpawnPoint_Number, or -1 when no such index exists.
// Callers must test for -1 before using it. One child left gives -1 if the excluded index is 0,
// and 0 if it is, say, 3.
int MyNPCWaveManager::DrawEnemySpawnPoint(engine::Transform& parent) {
    const int count = parent.childCount();
    // Only the excluded index left (or nothing at all): redrawing could never end.
    const bool otherPointLeft = count > 1 || (count == 1 && player_SpawnPoint_Number != 0);
    if (!otherPointLeft) return -1;
    int point = Random::Range(0, count);
    while (point == player_SpawnPoint_Number) point = Random::Range(0, count);
    return point;
}

// Hands out behaviours in turn through tempCounter: hunt the player, stand watch, patrol a random
// route, then hunt again. The patrol case leaves huntPlayer as the template set it.
void MyNPCWaveManager::ApplyEnemyBehaviourCycle(engine::fps::NPCCharacter& npc) {
    switch (tempCounter) {
        case 0:
            npc.huntPlayer = true;
            npc.standWatch = false;
            npc.walkOnPatrol = false;
            npc.patrolRoute = PatrolRoute(1);
            break;
        case 1:
            npc.huntPlayer = false;
            npc.standWatch = true;
            npc.walkOnPatrol = false;
            npc.patrolRoute = PatrolRoute(1);
            break;
        default: {
            npc.standWatch = false;
            npc.walkOnPatrol = true;
            engine::GameObject* routes = activeEnvironment_Logic.enemyPatrolPointsParent.get();
            const int count = routes ? routes->transform()->childCount() : 0;
            npc.patrolRoute = PatrolRoute(Random::Range(0, count));
            break;
        }
    }
    tempCounter += 1;
    if (tempCounter >= 3) tempCounter = 0;
}

// Returns null with a warning for a missing parent or an index outside its children, so a random
// draw over zero routes is also caught here.
engine::GameObject* MyNPCWaveManager::PatrolRoute(int child) const {
    engine::GameObject* routes = activeEnvironment_Logic.enemyPatrolPointsParent.get();
    if (!routes || child < 0 || child >= routes->transform()->childCount()) {
        Log::Warning("MyNPCWaveManager: no patrol route " + std::to_string(child));
        return nullptr;
    }
    return routes->transform()->GetChild(child)->gameObject();
}

// Creates one enemy whose kind is checkfaction - 1. Faction 1 draws from spawn indices 0 to 4 and
// any other value from 5 to 9.
void MyNPCWaveManager::respawnEnemies(int checkfaction) {
    Log::Info("respawn AI here");
    engine::GameObject* parentObject = activeEnvironment_Logic.spawnPoints_Parent.get();
    if (!parentObject) {
        Log::Error("MyNPCWaveManager: no spawn points; no enemy respawned");
        return;
    }
    engine::Transform* parent = parentObject->transform();
    const int count = parent->childCount();
    int point = checkfaction == 1 ? Random::Range(0, 5) : Random::Range(5, 10);
    if (point == player_SpawnPoint_Number) {
        // The redraw covers all remaining children, so the replacement index may fall outside the
        // faction's own range.
        point = DrawEnemySpawnPoint(*parent);
        if (point < 0) {
            Log::Error("MyNPCWaveManager: no spawn point left apart from the player's; no enemy respawned");
            return;
        }
    }
    // The ranges above are fixed while the child count depends on the scene and shrinks when the
    // player's point is detached, so the index is checked before GetChild.
    if (point >= count) {
        Log::Error("MyNPCWaveManager: spawn point " + std::to_string(point) + " does not exist (" +
                   std::to_string(count) + " left); no enemy respawned");
        return;
    }
    const int kind = checkfaction - 1;
    if (kind < 0 || kind >= static_cast<int>(typesOfNPC.size())) {
        Log::Error("MyNPCWaveManager: no enemy kind " + std::to_string(checkfaction) + "; no enemy respawned");
        return;
    }
    engine::GameObject* enemy =
        engine::Instantiate(typesOfNPC[kind], parent->GetChild(point)->position(), engine::Quaternion::identity());
    if (auto* npc = FindOn<engine::fps::NPCCharacter>(enemy)) {
        // The template's huntPlayer survives only when tempCounter is 2, which also selects route
        // 2; otherwise hunting is off and route 1 is used.
        npc->huntPlayer = tempCounter == 2 ? npc->huntPlayer : false;
        npc->standWatch = false;
        npc->walkOnPatrol = true;
        npc->patrolRoute = PatrolRoute(tempCounter == 2 ? 2 : 1);
        tempCounter += 1;
        // Wraps to 1, unlike the wave's cycle, which shares this counter and wraps to 0. Repeated
        // respawns from 0 therefore see 0, 1, 2, 1, 2.
        if (tempCounter >= 3) tempCounter = 1;
    }
}

// Reacts to one enemy death with a delayed sound and, while fewer enemies than the target have
// been spawned, one replacement. With a target of 10 and 4 spawned, a death starts the fifth; at
// 10 spawned no more follow.
void MyNPCWaveManager::Check_If_Enemy_Killed() {
    StartCoroutine(EnemyDownSoundCR());
    if (totalEnemies_Spawned < KillTargetOfCurrentLevel()) {
        Log::Info("Total Enemies To Be Killed: " + std::to_string(totalEnemies_To_Be_Killed));
        StartCoroutine(SpawnEnemies(1));
    }
}

engine::Routine MyNPCWaveManager::EnemyDownSoundCR() {
    co_await engine::WaitForSeconds(2.0);
    if (auto* sound = TarkSoundManager::Instance()) sound->PlaySound("iSR-Enemy_Down");
}

// Pays and ends the mission once the last enemy is gone. It can be called on any death, since
// every early return leaves the state untouched and winCredited_ lets the payment happen once.
void MyNPCWaveManager::Check_If_All_Enemies_Dead() {
    // Without a registry this check is skipped and the counters below decide alone.
    if (npcRegistry && npcRegistry->LiveCount() > 0) return;
    // A mission already lost (the team mate's kill in the moments before the fail panel) is
    // not won as well: its level cash was paid by the failure.
    if (GameConfiguration::isGameFailed) return;
    // An enemy enters the registry only when it first runs, so an empty registry can still
    // hide one that has just been created (the replacement this very death started) or
    // one the wave has yet to send. The mission is over only once the wave and the kill
    // target have been spawned and every spawned enemy has died.
    const int target = KillTargetOfCurrentLevel();
    // Deaths are derived from the remaining count. With a target of 10 and a starting wave of 4, 9
    // spawned is too few, and 10 spawned with 1 remaining means 9 deaths, so both cases wait.
    const int deaths = target - totalEnemies_To_Be_Killed;
    const int toSpawn = std::max(target, activeEnvironment_Logic.enemies_PerLevel_AtStart);
    if (totalEnemies_Spawned < toSpawn || totalEnemies_Spawned > deaths) return;
    if (enemiesStillToSpawn_ > 0 || winCredited_) return;
    winCredited_ = true;
    // The remaining time is paid now, so the clock stops here: running on through the flag
    // timer it could still fail a mission that is won.
    useTime = false;

    // The cash is credited before the flag timer starts, so the payment does not depend on that
    // timer finishing.
    GameConfiguration::AddCash(SetGameCompleteTexts());

    if (auto* counter = EnemyCounter::instance->get())
        StartCoroutine(counter->DisbaleFlagIndicator());
    else
        Log::Error("MyNPCWaveManager: no enemy counter; the flag timer cannot complete the mission");
}

// Gives 0 when there is no target row, in which case Check_If_Enemy_Killed starts no replacements.
int MyNPCWaveManager::KillTargetOfCurrentLevel() const {
    const auto& targets = activeEnvironment_Logic.enemies_ToBe_Killed_PerLevel;
    if (killTargetIndex_ < 0 || killTargetIndex_ >= static_cast<int>(targets.size())) return 0;
    return targets[killTargetIndex_];
}

// Fills the result texts and returns the cash for kills and remaining time. It adds onto
// totalcash, so a second call would count the same kills and seconds again. Without an enemy
// counter, headshots are 0 and the remaining kills come from this object's own count.
int MyNPCWaveManager::SetGameCompleteTexts() {
    EnemyCounter* counter = EnemyCounter::instance->get();
    // The counter copies the remaining count once a frame; the win test runs inside the last
    // death, before that copy, and would pay one kill short without this refresh.
    if (counter) counter->IsInfiniteMode();
    const int H = counter ? counter->HeadSHotCOunter : 0;
    const int C = CoinsCollected;
    const int remaining = counter ? counter->RemainingEnemies : totalEnemies_To_Be_Killed;
    const int K = KillTargetOfCurrentLevel() - remaining;

    auto show = [](const engine::Ref<engine::Text>& text, const std::string& value) {
        if (text) text->text = value;
    };
    show(HeadShot, std::to_string(H));
    show(Coinheadshot, std::to_string(H * 50));
    show(Coincollected, std::to_string(C * 50));
    show(NoofCollectcoinpack, std::to_string(C));
    show(totalEnemykilled, std::to_string(K));
    show(Coinenemykilled, std::to_string(K * 200));

    // From a totalcash of 0, 10 kills add 2000.
    totalcash = CashSum(totalcash, K * 200);

    secd = static_cast<int>(sec);
    show(Timeremain, std::to_string(static_cast<int>(min)) + ":" + std::to_string(secd));
    // Whole seconds are paid at one cash each: min 1 and sec 30.7 give 90, taking 2000 to 2090.
    const int secondsLeft = static_cast<int>(min * 60.0f + static_cast<float>(secd));
    show(Cointime, std::to_string(secondsLeft));
    totalcash = CashSum(totalcash, secondsLeft);

    // Coins and headshots enter the displayed total only: 2 coins and 3 headshots show 2090 + 250
    // = 2340, while 2090 is returned.
    show(TotalCash, std::to_string(CashSum((C + H) * 50, totalcash)));
    Log::Info("Total Cash : " + std::to_string(totalcash));
    return totalcash;
}

// A failed mission is paid for its kills and remaining time by the same arithmetic as a won one.
void MyNPCWaveManager::GameFailrComplete() {
    Log::Info("Current Cash Before : " + std::to_string(GameConfiguration::getTotalCash()));
    currentCash = GameConfiguration::AddCash(SetGameCompleteTexts());
    Log::Info("Current Cash After : " + std::to_string(currentCash));
}

// Relies on totalcash as SetGameCompleteTexts left it. With 2090 there, 2 coins and 3 headshots,
// the reward is 2340: the text shows 4680 and 2340 is credited.
void MyNPCWaveManager::DoubleCash() {
    EnemyCounter* counter = EnemyCounter::instance->get();
    const int H = counter ? counter->HeadSHotCOunter : 0;
    // The first half of the doubled reward was paid with the mission; the video pays the other.
    const int reward = CashSum((CoinsCollected + H) * 50, totalcash);
    fullTotalCash = CashSum(reward, reward);
    if (TotalCash) TotalCash->text = std::to_string(fullTotalCash);
    currentCash = GameConfiguration::getTotalCash();
    // The field held the doubled reward for the text; from here it holds what AddCash returns.
    fullTotalCash = GameConfiguration::AddCash(reward);
    Log::Info("After Double Cash :  " + std::to_string(fullTotalCash));
}

// Adds `amount` percent of totalcash, counted in full hundreds: 20 percent of 2090 is 20 * 20 =
// 400, and a total below 100 earns nothing. The product is formed in long long so it cannot
// overflow before the clamp, and a negative amount gives 0.
void MyNPCWaveManager::AddMoreCoins(int amount) {
    const int bonus = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(amount) * (totalcash / 100), 0, std::numeric_limits<int>::max()));
    totalcash = CashSum(totalcash, bonus);
    if (TotalCash) TotalCash->text = std::to_string(totalcash);
    currentCash = GameConfiguration::getTotalCash();
    // Only the bonus is credited, because totalcash also contains the amount it was computed from.
    GameConfiguration::AddCash(bonus);
}

// MissionClock counts only while this flag is set; a win or an expired clock clears it.
void MyNPCWaveManager::TimeCounterStart() { useTime = true; }

void MyNPCWaveManager::MissionClock() {
    if (!useTime) return;
    // The text is written before this frame's time is taken off, so it shows the value the frame
    // began with.
    if (gameplayTimeText) gameplayTimeText->text = TwoDigits(min) + ":" + TwoDigits(sec);

    sec -= engine::Time::deltaTime();
    secd = static_cast<int>(sec);

    // A minute is borrowed when the seconds go below zero: 2 min 0.01 s less a 0.02 s frame
    // becomes 1 min 59.99 s. The early return leaves the expiry test to later frames.
    if (sec < 0.0f && min > 0.0f) {
        // The part of the frame that ran past the minute comes off the new one, so the
        // seconds run 59 down to 00.
        min -= 1.0f;
        sec += 60.0f;
        secd = static_cast<int>(sec);
        return;
    }
    if (sec <= 0.0f && min <= 0.0f) {
        // Cleared before the loss is reported, so the next Update does not report it again.
        useTime = false;
        if (auto* outcome = GameStat::instance->get())
            outcome->FailFun("time");
        else
            Log::Error("MyNPCWaveManager: the mission clock ran out but there is no outcome controller");
    }
}
