// Mission drive commands. See drive_mission_commands.h.
//
//   {"cmd":"damage","target":"Insurgent","amount":50,"part":"Head","distance":5,
//    "explosion":false,"from_player":true}       hits a character (or the player)
//   {"cmd":"move","x":0,"y":0,"z":10}            puts the player there
//   {"cmd":"hold","button":"Fire"} / {"cmd":"release","button":"Fire"}
//   {"cmd":"enemies"}  {"cmd":"weapons"}  {"cmd":"clock"}  {"cmd":"mission"}
#include "app/drive_mission_commands.h"

#include <algorithm>
#include <cmath>

#include "app/drive.h"
#include "mission/enemy_counter.h"
#include "mission/game_stat.h"
#include "mission/level_index.h"
#include "mission/my_npc_wave_manager.h"
#include "platform/core/time.h"
#include "platform/kits/fps/fps.h"
#include "platform/kits/fps/weapons.h"
#include "platform/kits/touch/touch_button.h"
#include "platform/kits/touch/touch_input.h"
#include "state/game_configuration.h"

namespace squad {

using engine::GameObject;
using engine::Json;

namespace {

// Largest magnitude accepted for a coordinate, and for the distance of a damage command. The
// parsed doubles are narrowed to float afterwards; at this size neighbouring floats are still less
// than 0.01 apart.
constexpr double kMaxCoordinate = 100000.0;
// Below 2^24 (16777216), so a whole-number amount survives the cast to float unchanged.
constexpr double kMaxDamage = 1e7;

Json Point(engine::Vector3 p) { return Json::array({DriveFloat(p.x), DriveFloat(p.y), DriveFloat(p.z)}); }

// Resolves the target, reads and checks the arguments, and only then hurts anything, so a refused
// command leaves the mission as it was. There are two ways out after that: the player takes a
// plain amount, while a character is hit as a whole or on one body part.
DriveAnswer Damage(DriveSession& s, DriveArgs& args) {
    // Equal answers mean that both keys were given or neither was, and both cases are refused.
    if (args.Has("id") == args.Has("target")) return DriveAnswer::Fail("give exactly one of \"target\" or \"id\"");
    GameObject* g = nullptr;
    if (args.Has("id")) {
        auto id = args.Int("id", 1, INT32_MAX);
        if (!id) return args.Fail();
        g = s.ByStableId(*id);
        if (!g)
            return DriveAnswer::Fail("no character with id " + std::to_string(*id) + " (ids come from \"enemies\")");
    } else {
        // A null from here leaves through args.Fail() below, which reports what was noted in args.
        // The id branch has already returned its own message by then.
        g = FindDriveTarget(s, args);
    }
    if (!g) return args.Fail();
    auto amount = args.Number("amount", 0, kMaxDamage);
    if (!amount) return args.Fail();
    // The attacker's distance when the command does not give one.
    double distance = 5.0;
    if (args.Has("distance")) {
        auto d = args.Number("distance", 0, kMaxCoordinate);
        if (!d) return args.Fail();
        distance = *d;
    }
    auto explosion = args.Bool("explosion", false);
    auto fromPlayer = args.Bool("from_player", true);
    // These are optionals, so the test asks whether the values could be read, not whether they are
    // true: "explosion":false passes.
    if (!explosion || !fromPlayer) return args.Fail();
    const float damage = static_cast<float>(*amount);

    // The player is looked for first and is handled apart from characters. Its ApplyDamage takes
    // just the amount, so distance, explosion and from_player are checked but play no part here.
    if (auto* player = g->GetComponent<engine::fps::FPSPlayer>()) {
        if (args.Has("part")) return DriveAnswer::Fail("the player has no body parts; leave out \"part\"");
        player->ApplyDamage(damage);
        // The fields are built before SettleDriveAnswer is entered, so hitPoints is the value
        // right after the hit.
        return SettleDriveAnswer(s, {{"target", g->transform()->Path()}, {"hitPoints", DriveFloat(player->hitPoints)}});
    }
    // The target may be a child of the character, so the parents are searched when the object
    // itself has no CharacterDamage. For "Insurgent/Head" this finds the component on "Insurgent".
    auto* receiver = g->GetComponent<engine::fps::CharacterDamage>();
    if (!receiver) receiver = g->GetComponentInParent<engine::fps::CharacterDamage>();
    if (!receiver) return DriveAnswer::Fail("object " + Quoted(g->transform()->Path()) + " is no character");
    if (receiver->dead) return DriveAnswer::Fail("character " + Quoted(receiver->transform()->Path()) + " is dead");

    engine::fps::BodyPart* part = nullptr;
    if (args.Has("part")) {
        auto name = args.String("part");
        if (!name) return args.Fail();
        // The loop does not stop at a match, so if several parts share the name, the last one
        // found is hit.
        for (auto* p : receiver->GetComponentsInChildren<engine::fps::BodyPart>(true))
            if (p->gameObject()->name() == *name) part = p;
        if (!part)
            return DriveAnswer::Fail("character " + Quoted(receiver->transform()->Path()) + " has no body part " +
                                     Quoted(*name));
    } else if (auto* own = g->GetComponent<engine::fps::BodyPart>()) {
        // A target that is a body part ("Insurgent/Head") is hit there, multiplier and
        // head-shot rule included, as a shot at it would be.
        part = own;
    }
    // The attacker stands `distance` in front of what it hits.
    const engine::Vector3 hit = part ? part->transform()->position() : receiver->transform()->position();
    // The offset runs along the world's z axis, whichever way the character faces. A hit at (2,
    // 1.5, 10) with distance 5 puts the attacker at (2, 1.5, 15).
    const engine::Vector3 attacker = hit + engine::Vector3{0, 0, static_cast<float>(distance)};
    // Taken before the hit, because the hit may remove the character and its path could not be
    // read afterwards.
    const std::string path = receiver->transform()->Path();
    // From the hit on, the character is reached through this reference and no longer through the
    // raw receiver pointer, which may dangle by then.
    engine::Ref<engine::fps::CharacterDamage> ref(receiver);
    if (part)
        part->ApplyDamage(damage, attacker, {.isExplosion = *explosion, .fromPlayer = *fromPlayer});
    else
        receiver->ApplyDamage(damage, attacker, {.isExplosion = *explosion, .fromPlayer = *fromPlayer});
    Json fields = {{"target", path}};
    // The id needs a live object, so it is left out when the character is gone.
    if (auto* r = ref.get()) fields["id"] = s.StableId(*r->gameObject());
    if (auto* r = ref.get()) {
        fields["hitPoints"] = DriveFloat(r->hitPoints);
        fields["dead"] = r->dead;
    } else {
        // A character that no longer exists is reported as dead, without hitPoints. A caller must
        // not expect that key after a killing hit.
        fields["dead"] = true;
    }
    return SettleDriveAnswer(s, std::move(fields));
}

// Moves the player at once, with no path walked and no check of what is at the new place. All
// three coordinates are required.
DriveAnswer Move(DriveSession& s, DriveArgs& args) {
    auto x = args.Number("x", -kMaxCoordinate, kMaxCoordinate);
    // Each coordinate is read only if the one before it was good. A failure therefore carries
    // through to z, one test covers all three, and args reports the first problem.
    auto y = x ? args.Number("y", -kMaxCoordinate, kMaxCoordinate) : std::nullopt;
    auto z = y ? args.Number("z", -kMaxCoordinate, kMaxCoordinate) : std::nullopt;
    if (!z) return args.Fail();
    auto* player = engine::fps::FPSPlayer::Current();
    if (!player) return DriveAnswer::Fail("no player in the loaded scenes");
    engine::Vector3 p{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)};
    player->transform()->setPosition(p);
    // Drops the speed built up before the move. Otherwise a player moved in mid-fall would arrive
    // with the old falling speed.
    if (auto* walker = player->GetComponent<engine::fps::GroundWalker>()) walker->velocity = {};
    return SettleDriveAnswer(
        s, {{"target", player->transform()->Path()}, {"position", Point(player->transform()->position())}});
}

// Serves both hold and release, which differ only in the flag. The button state lives in
// TouchInput and not in this command, so a held button outlasts the answer until something
// releases it.
DriveAnswer HoldOrRelease(DriveSession& s, DriveArgs& args, bool hold) {
    auto button = args.String("button");
    if (!button) return args.Fail();
    if (button->empty()) return DriveAnswer::Fail("key \"button\": empty button name");
    // Only a button the screen has can be held; a misspelt name would otherwise be held for ever.
    std::vector<std::string> names;
    // Several buttons may share one buttonName, and each name is kept once so that the error
    // message below does not repeat it. The order is that in which the buttons were found.
    for (auto* b : engine::FindObjectsOfType<engine::touch::TouchButton>(true))
        if (std::find(names.begin(), names.end(), b->buttonName) == names.end()) names.push_back(b->buttonName);
    // The check comes before either action, so a release also needs a button of that name in the
    // loaded scenes.
    if (std::find(names.begin(), names.end(), *button) == names.end()) {
        std::string known;
        for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
        return DriveAnswer::Fail("no touch button " + Quoted(*button) + " in the loaded scenes" +
                                 (known.empty() ? std::string() : " (there are: " + known + ")"));
    }
    if (hold)
        engine::touch::TouchInput::Press(*button);
    else
        engine::touch::TouchInput::Release(*button);
    // The state is read back from TouchInput after the change instead of echoing the request.
    return SettleDriveAnswer(s, {{"button", *button}, {"held", engine::touch::TouchInput::GetButton(*button)}});
}

// Each character in the scene (the registry's live enemies first, in its order, then the
// fallen, team mates and any other), with the run-long id `damage` takes.
DriveAnswer Enemies(DriveSession& s, DriveArgs&) {
    // The registry is found through its object's name. A scene without it gives an error, not an
    // empty list, so a caller can tell "no registry" from "no enemies".
    GameObject* manager = GameObject::Find("NPC Manager");
    auto* registry = manager ? manager->GetComponent<engine::fps::NPCRegistry>() : nullptr;
    if (!registry) return DriveAnswer::Fail("no enemy registry (\"NPC Manager\") in the loaded scenes");
    std::vector<engine::fps::CharacterDamage*> characters;
    // References whose character is gone are skipped, and so are registered characters without
    // CharacterDamage, which have no hit points to report.
    for (const auto& ref : registry->Npcs)
        if (auto* npc = ref.get())
            if (auto* d = npc->GetComponent<engine::fps::CharacterDamage>()) characters.push_back(d);
    // Adds the characters the registry does not hold. Without the search by pointer, a registered
    // enemy would be listed twice.
    for (auto* d : engine::FindObjectsOfType<engine::fps::CharacterDamage>())
        if (std::find(characters.begin(), characters.end(), d) == characters.end()) characters.push_back(d);
    Json list = Json::array();
    for (engine::fps::CharacterDamage* d : characters) {
        GameObject* g = d->gameObject();
        Json e = {{"id", s.StableId(*g)},
                  {"name", g->name()},
                  {"path", d->transform()->Path()},
                  {"alive", !d->dead},
                  {"position", Point(d->transform()->position())},
                  {"hitPoints", DriveFloat(d->hitPoints)},
                  {"faction", d->Faction()}};
        // These three keys exist only for characters that have an NPCCharacter component, so a
        // reader has to treat them as optional.
        if (auto* npc = g->GetComponent<engine::fps::NPCCharacter>()) {
            e["huntPlayer"] = npc->huntPlayer;
            e["standWatch"] = npc->standWatch;
            e["walkOnPatrol"] = npc->walkOnPatrol;
        }
        list.push_back(std::move(e));
    }
    // The count comes from the registry and not from the list's length. With three live enemies
    // and one fallen, count is 3 while the list has four entries.
    return SettleDriveAnswer(s, {{"count", registry->LiveCount()}, {"enemies", std::move(list)}});
}

DriveAnswer Weapons(DriveSession& s, DriveArgs&) {
    auto* player = engine::fps::FPSPlayer::Current();
    // Null both when there is no player and when the player has no weapons linked, so the single
    // check below covers the two cases.
    engine::fps::PlayerWeapons* weapons = player ? player->weapons.get() : nullptr;
    if (!weapons) return DriveAnswer::Fail("no player with weapons in the loaded scenes");
    Json list = Json::array();
    for (const auto& ref : weapons->AllWeapons()) {
        const engine::fps::WeaponBehavior* w = ref.get();
        // Empty slots are left out, so an entry's place in the list need not match its slot.
        // Identify a weapon by weaponNumber, which is also what inHand compares with
        // currentWeapon.
        if (!w) continue;
        list.push_back(
            {{"name", w->gameObject()->name()},
             {"weaponNumber", w->weaponNumber},
             {"carried", w->haveWeapon},
             {"inHand", w->weaponNumber == weapons->currentWeapon},
             {"ammo", w->ammo},
             {"maxAmmo", w->maxAmmo},
             {"magazine", w->bulletsPerClip},
             {"bulletsLeft", w->bulletsLeft},
             {"fireRate", DriveFloat(w->fireRate)},
             {"reloadTime", DriveFloat(w->reloadTime)},
             {"damage", DriveFloat(w->damage)},
             {"reloading", w->reloading},
             {"talents", {{"ammo", w->ammoLevel}, {"fireRate", w->fireRateLevel}, {"reload", w->reloadLevel}}}});
    }
    return SettleDriveAnswer(s, {{"currentWeapon", weapons->currentWeapon}, {"weapons", std::move(list)}});
}

// Reports the engine's clocks in any scene, and the mission's own clock only where a wave manager
// exists.
DriveAnswer Clock(DriveSession& s, DriveArgs&) {
    Json fields = {{"time", DriveFloat(engine::Time::time())},
                   {"unscaledTime", DriveFloat(engine::Time::unscaledTime())},
                   {"timeScale", DriveFloat(engine::Time::timeScale())}};
    // Without a wave manager the missionClock key is absent, not zero.
    if (auto* waves = MyNPCWaveManager::instance->get()) {
        Json mission = {{"min", DriveFloat(waves->min)}, {"sec", DriveFloat(waves->sec)}, {"running", waves->useTime}};
        // The on-screen text is optional, as the manager may have no text object linked.
        if (waves->gameplayTimeText) mission["text"] = waves->gameplayTimeText->text;
        fields["missionClock"] = std::move(mission);
    }
    return SettleDriveAnswer(s, std::move(fields));
}

// An unlinked panel counts as hidden. The test is for being active in the hierarchy, so a panel
// under an inactive parent is not reported as shown.
bool Shown(const engine::Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// The first block is read from stored and static state and is there in every scene. Each later
// block is added only when its object exists, so a missing key means a missing object.
// ComputeStateDigest hashes this answer: adding, renaming or removing a field changes the digests,
// and recordings made before then no longer match.
DriveAnswer Mission(DriveSession& s, DriveArgs&) {
    Json fields = {{"environment", LevelIndex::StoredEnvironment()},
                   {"level", LevelIndex::Stored()},
                   {"cash", GameConfiguration::getTotalCash()},
                   {"isGameFailed", static_cast<bool>(GameConfiguration::isGameFailed)},
                   {"isGameComplete", static_cast<bool>(GameConfiguration::isGameComplete)},
                   {"levelCompleteCounter", static_cast<int>(GameStat::levelCompleteCounter)}};
    if (auto* stat = GameStat::instance->get()) {
        Json panels = Json::array();
        // Pairs each reported name with the address of the reference, so nothing is copied. A new
        // panel in GameStat has to be added here to show up in the answer.
        const std::pair<const char*, const engine::Ref<GameObject>*> named[] = {
            {"PausePanel", &stat->PausePanel},     {"CompletePanel", &stat->CompletePanel},
            {"FailPanel", &stat->FailPanel},       {"FailPanelInifiniteMode", &stat->FailPanelInifiniteMode},
            {"StatsPanel", &stat->StatsPanel},     {"giftPanel", &stat->giftPanel},
            {"RateUsPanel", &stat->RateUsPanel},   {"weaponSelectionPanel", &stat->weaponSelectionPanel},
            {"talentsBar", &stat->talentsBar},     {"talentsBarForPause", &stat->talentsBarForPause},
            {"LoadingPanel", &stat->LoadingPanel}, {"tryWeaponBtn", &stat->tryWeaponBtn}};
        for (const auto& [name, ref] : named)
            if (Shown(*ref)) panels.push_back(name);
        // This panel is not taken from GameStat but looked up by name, hence the separate test.
        if (GameObject* objectives = GameObject::Find("ObjectivePanel"); objectives && objectives->activeInHierarchy())
            panels.push_back("ObjectivePanel");
        fields["panels"] = std::move(panels);
        fields["FailDueTo"] = stat->FailDueTo;
        fields["isPause"] = stat->isPause;
    }
    if (auto* waves = MyNPCWaveManager::instance->get()) {
        fields["totalEnemies_To_Be_Killed"] = waves->totalEnemies_To_Be_Killed;
        fields["totalEnemies_Spawned"] = waves->totalEnemies_Spawned;
        fields["killTarget"] = waves->KillTargetOfCurrentLevel();
        fields["CoinsCollected"] = waves->CoinsCollected;
        fields["totalcash"] = waves->totalcash;
    }
    if (auto* counter = EnemyCounter::instance->get()) {
        fields["RemainingEnemies"] = counter->RemainingEnemies;
        fields["HeadSHotCOunter"] = counter->HeadSHotCOunter;
    }
    // The player's state is left out, without an error, when the loaded scenes have no player.
    if (auto* player = engine::fps::FPSPlayer::Current()) {
        fields["playerHitPoints"] = DriveFloat(player->hitPoints);
        fields["playerPosition"] = Point(player->transform()->position());
    }
    return SettleDriveAnswer(s, std::move(fields));
}

}  // namespace

// Each entry gives the command's name, the keys it takes, a help line and the handler. For damage
// both "target" and "id" are listed, and the handler itself enforces that exactly one is used.
void AddMissionDriveCommands(DriveRegistry& r) {
    r.Add({"damage",
           {"target", "id", "amount", "part", "distance", "explosion", "from_player"},
           true,
           "{\"cmd\":\"damage\",\"target\":NAME|PATH|\"id\":N,\"amount\":X[,\"part\":NAME,\"distance\":X,\"explosion\":"
           "false,"
           "\"from_player\":true]} hits a character or the player",
           Damage});
    r.Add({"move", {"x", "y", "z"}, true, "{\"cmd\":\"move\",\"x\":X,\"y\":Y,\"z\":Z} puts the player there", Move});
    // hold and release share one handler, so small lambdas supply the flag that the handler
    // signature has no room for.
    r.Add({"hold",
           {"button"},
           true,
           "{\"cmd\":\"hold\",\"button\":NAME} holds a touch-input button",
           [](DriveSession& s, DriveArgs& a) { return HoldOrRelease(s, a, true); }});
    r.Add({"release",
           {"button"},
           true,
           "{\"cmd\":\"release\",\"button\":NAME} releases a touch-input button",
           [](DriveSession& s, DriveArgs& a) { return HoldOrRelease(s, a, false); }});
    r.Add({"enemies",
           {},
           true,
           "{\"cmd\":\"enemies\"} lists the characters: id (for damage), position, alive, hit points",
           Enemies});
    r.Add({"weapons",
           {},
           true,
           "{\"cmd\":\"weapons\"} lists the player's weapons: ammunition, magazine, fire rate, reload time, talents",
           Weapons});
    r.Add({"clock", {}, true, "{\"cmd\":\"clock\"} reads the game clock and the mission clock", Clock});
    r.Add({"mission",
           {},
           true,
           "{\"cmd\":\"mission\"} reads the mission state: panels shown, FailDueTo, counts",
           Mission});
}

}  // namespace squad
