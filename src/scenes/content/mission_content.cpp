// Reading and checking the gameplay scenes' content. See mission_content.h.
#include "scenes/content/mission_content.h"

#include <cmath>
#include <set>

#include "platform/core/scene.h"
#include "platform/json/json.h"
#include "platform/resources/resources.h"
#include "state/game_configuration.h"

using engine::Json;

namespace {

// Environment indices run from 0 to 5, one below this count.
constexpr int kEnvironmentCount = 6;
// Limit on the absolute value of each coordinate, with the limit itself allowed.
constexpr double kMaxCoordinate = 100000.0;
// Each piece is compared with every spawn point of its environment, so this also bounds that work.
constexpr std::size_t kMaxCoverPieces = 500;
constexpr float kMaxCoverSize = 200.0f;
constexpr float kCoverClearance = 1.0f;  // room kept around a spawn point

// Checks the values of one file. Each method either returns a value that meets its rule or throws
// through Fail, so the parsers below use results without testing them. Methods that return a
// reference hand back part of the caller's document, which must outlive it.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& entry, const std::string& problem) const {
        // The three parts give messages such as "file: weapons[2]: ammo is above maxAmmo".
        throw engine::ContentError{file_ + ": " + entry + ": " + problem};
    }

    const Json& Object(const Json& v, const std::string& entry) const {
        if (!v.is_object()) Fail(entry, std::string("expected an object, found ") + engine::JsonKindName(v));
        return v;
    }
    // The key is tested before the lookup, so the lookup only runs on a key that exists. Callers
    // that have their own minimum count pass false for nonEmpty, so that an empty list gets their
    // more exact message.
    const Json& Array(const Json& obj, const char* key, const std::string& entry, bool nonEmpty = true) const {
        if (!obj.contains(key)) Fail(entry + "." + key, "missing");
        const Json& v = obj[key];
        if (!v.is_array()) Fail(entry + "." + key, std::string("expected an array, found ") + engine::JsonKindName(v));
        if (nonEmpty && v.empty()) Fail(entry + "." + key, "is empty");
        return v;
    }
    // When the value can't be read, the helper's own error text is reported under the entry; an
    // empty string is reported under the entry and key.
    std::string String(const Json& obj, const char* key, const std::string& entry, bool nonEmpty = true) const {
        std::string error;
        auto v = engine::JsonGetString(obj, key, &error);
        if (!v) Fail(entry, error);
        if (nonEmpty && v->empty()) Fail(entry + "." + key, "is empty");
        return *v;
    }
    int Int(const Json& obj, const char* key, const std::string& entry, int min, int max) const {
        std::string error;
        auto v = engine::JsonGetInt(obj, key, &error);
        if (!v) Fail(entry, error);
        // The range is tested on the value as read, before the cast, so the cast only sees numbers
        // between min and max.
        if (*v < min || *v > max)
            Fail(entry + "." + key, std::to_string(*v) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return static_cast<int>(*v);
    }
    float Number(const Json& obj, const char* key, const std::string& entry, double min, double max) const {
        std::string error;
        auto v = engine::JsonGetNumber(obj, key, &error);
        if (!v) Fail(entry, error);
        // Written as a negated "inside" test so that a NaN, for which every comparison is false,
        // is refused too.
        if (!(*v >= min && *v <= max))
            Fail(entry + "." + key, "must be between " + Trim(min) + " and " + Trim(max));
        return static_cast<float>(*v);
    }
    // An optional number: the default when the key is absent.
    float Number(const Json& obj, const char* key, const std::string& entry, double min, double max, float def) const {
        // The default is returned as it is, without a range check; a key that is present goes
        // through the full check.
        return obj.contains(key) ? Number(obj, key, entry, min, max) : def;
    }
    bool Bool(const Json& obj, const char* key, const std::string& entry, bool def) const {
        if (!obj.contains(key)) return def;
        std::string error;
        auto v = engine::JsonGetBool(obj, key, &error);
        if (!v) Fail(entry, error);
        return *v;
    }
    // Accepts exactly three numbers. Extra elements are refused, not ignored.
    engine::Vector3 Point(const Json& v, const std::string& entry) const {
        if (!v.is_array() || v.size() != 3) Fail(entry, "expected a point [x, y, z]");
        float xyz[3];
        for (std::size_t i = 0; i < 3; ++i) {
            if (!v[i].is_number()) Fail(entry, "expected a point [x, y, z] of numbers");
            double d = v[i].get<double>();
            // Tested as a double, before narrowing to float, so an enormous value is refused here
            // and never converted.
            if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) Fail(entry, "coordinate out of range");
            xyz[i] = static_cast<float>(d);
        }
        return {xyz[0], xyz[1], xyz[2]};
    }

private:
    // std::to_string writes six decimals, so 0.01 becomes "0.010000" and is cut to "0.01". For 600
    // the zeros are cut back to "600." and then the point goes; the point stops the loop, which
    // keeps the zeros of 600 itself.
    static std::string Trim(double d) {
        std::string s = std::to_string(d);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string file_;
};

// Name, hit points and damage per attack are required. The other numbers pass the record's current
// value as their default, so the initial values in the content record decide what an omitted field
// means.
EnemyKindContent ParseEnemy(const Reader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    EnemyKindContent e;
    e.name = r.String(v, "name", entry);
    e.hitPoints = r.Number(v, "hitPoints", entry, 1, 100000);
    e.damagePerAttack = r.Number(v, "damagePerAttack", entry, 0, 100000);
    e.sightRange = r.Number(v, "sightRange", entry, 0, 10000, e.sightRange);
    e.attackRange = r.Number(v, "attackRange", entry, 0, 10000, e.attackRange);
    e.timeBetweenAttacks = r.Number(v, "timeBetweenAttacks", entry, 0.01, 600, e.timeBetweenAttacks);
    e.walkSpeed = r.Number(v, "walkSpeed", entry, 0, 100, e.walkSpeed);
    e.runSpeed = r.Number(v, "runSpeed", entry, 0, 100, e.runSpeed);
    e.isHelicopter = r.Bool(v, "isHelicopter", entry, false);
    // An omitted gun means weapon 9; a given one must be a catalogue number.
    e.gunWeaponNumber = v.contains("gunWeaponNumber") ? r.Int(v, "gunWeaponNumber", entry, 1, 17) : 9;
    if (v.contains("drops")) {
        // The array may be empty, which means no drops and a chance of 0. The chance is required
        // as soon as one drop is listed, and is not read at all when the list is empty or absent.
        const Json& drops = r.Array(v, "drops", entry, false);
        for (std::size_t i = 0; i < drops.size(); ++i) {
            const std::string de = entry + ".drops[" + std::to_string(i) + "]";
            // The type is tested first because converting a JSON value that is not a string would
            // throw a different kind of exception, without the file and entry.
            if (!drops[i].is_string()) r.Fail(de, "expected \"coins\" or \"ammo\"");
            const std::string kind = drops[i].get<std::string>();
            if (kind != "coins" && kind != "ammo") r.Fail(de, "\"" + kind + "\" is neither \"coins\" nor \"ammo\"");
            e.drops.push_back(kind);
        }
        // At least a tenth, so the drawn slots stay few.
        e.dropChance = e.drops.empty() ? 0.0f : r.Number(v, "dropChance", entry, 0.1, 1);
    }
    return e;
}

// Follows the same scheme as the enemies, with a portrait that is also required and no drops or
// gun.
TeamMateContent ParseTeamMate(const Reader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    TeamMateContent t;
    t.name = r.String(v, "name", entry);
    t.portrait = r.String(v, "portrait", entry);
    t.hitPoints = r.Number(v, "hitPoints", entry, 1, 100000);
    t.damagePerAttack = r.Number(v, "damagePerAttack", entry, 0, 100000);
    t.sightRange = r.Number(v, "sightRange", entry, 0, 10000, t.sightRange);
    t.attackRange = r.Number(v, "attackRange", entry, 0, 10000, t.attackRange);
    t.timeBetweenAttacks = r.Number(v, "timeBetweenAttacks", entry, 0.01, 600, t.timeBetweenAttacks);
    t.walkSpeed = r.Number(v, "walkSpeed", entry, 0, 100, t.walkSpeed);
    t.runSpeed = r.Number(v, "runSpeed", entry, 0, 100, t.runSpeed);
    return t;
}

LevelContent ParseLevel(const Reader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    LevelContent l;
    // These two are tested ahead of the general field checks so that a level without them gets a
    // message in plain words, even when its wave is wrong too.
    if (!v.contains("killTarget")) r.Fail(entry, "no kill target (\"killTarget\")");
    if (!v.contains("reward")) r.Fail(entry, "no reward (\"reward\")");
    l.wave = r.Int(v, "wave", entry, 1, 10000);
    l.killTarget = r.Int(v, "killTarget", entry, 1, 100000);
    // A level may pay nothing, but its wave and kill target start at 1.
    l.reward = r.Int(v, "reward", entry, 0, 10000000);
    return l;
}

// The order matters. The respawn flag is read first because it raises the minimum number of spawn
// points, routes and enemy kinds, and the spawn points are read before the cover because each
// cover piece is tested against them.
MissionEnvironmentContent ParseEnvironment(const Reader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    MissionEnvironmentContent e;
    e.environment = r.Int(v, "environment", entry, 0, kEnvironmentCount - 1);
    e.scene = r.String(v, "scene", entry);
    // A missing label shows the scene's name instead, while a label given as an empty string stays
    // empty.
    e.label = v.contains("label") ? r.String(v, "label", entry, false) : e.scene;
    e.skybox = v.contains("skybox") ? r.String(v, "skybox", entry, false) : "";
    e.timeBetweenSpawns = r.Number(v, "timeBetweenSpawns", entry, 0.01, 600);
    e.bankCutScene = r.Bool(v, "bankCutScene", entry, false);
    e.cutTime = r.Number(v, "cutTime", entry, 0, 600, e.cutTime);
    e.respawnEnemiesWired = r.Bool(v, "respawnEnemiesWired", entry, false);

    const Json& points = r.Array(v, "spawnPoints", entry, false);
    // With respawning wired one more point is needed than the respawn minimum itself, so a list of
    // exactly that minimum is refused.
    const std::size_t needed = e.respawnEnemiesWired ? kMinSpawnPointsWithRespawn + 1 : kMinSpawnPoints;
    if (points.size() < needed)
        r.Fail(entry + ".spawnPoints",
               std::to_string(points.size()) + " spawn points; at least " + std::to_string(needed) + " are needed" +
                   (e.respawnEnemiesWired ? " when respawnEnemies is wired" : ""));
    for (std::size_t i = 0; i < points.size(); ++i)
        e.spawnPoints.push_back(r.Point(points[i], entry + ".spawnPoints[" + std::to_string(i) + "]"));

    const Json& routes = r.Array(v, "patrolRoutes", entry, false);
    // Respawning has its own minimum of 3 routes in place of the general one.
    const std::size_t routesNeeded = e.respawnEnemiesWired ? 3 : kMinPatrolRoutes;
    if (routes.size() < routesNeeded)
        r.Fail(entry + ".patrolRoutes", std::to_string(routes.size()) + " patrol routes; at least " +
                                            std::to_string(routesNeeded) + " are needed");
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const std::string re = entry + ".patrolRoutes[" + std::to_string(i) + "]";
        // A route needs at least one point, so code that follows a route can read its first point.
        if (!routes[i].is_array() || routes[i].empty()) r.Fail(re, "expected a non-empty array of points");
        std::vector<engine::Vector3> route;
        for (std::size_t j = 0; j < routes[i].size(); ++j)
            route.push_back(r.Point(routes[i][j], re + "[" + std::to_string(j) + "]"));
        e.patrolRoutes.push_back(std::move(route));
    }

    if (v.contains("cover")) {
        const Json& cover = r.Array(v, "cover", entry, false);
        // Tested before the loop, so an oversized list is refused before any piece is parsed or
        // compared.
        if (cover.size() > kMaxCoverPieces)
            r.Fail(entry + ".cover", std::to_string(cover.size()) + " pieces; at most " +
                                         std::to_string(kMaxCoverPieces) + " are allowed");
        for (std::size_t i = 0; i < cover.size(); ++i) {
            const std::string ce = entry + ".cover[" + std::to_string(i) + "]";
            r.Object(cover[i], ce);
            if (!cover[i].contains("position") || !cover[i].contains("size")) r.Fail(ce, "needs a position and a size");
            CoverContent piece{r.Point(cover[i]["position"], ce + ".position"), r.Point(cover[i]["size"], ce + ".size")};
            const engine::Vector3 s = piece.size;
            // The size was read as a point, which allows zero and negative numbers, so the sides
            // get their own limits: above 0 and up to 200 included.
            if (!(s.x > 0 && s.y > 0 && s.z > 0) || s.x > kMaxCoverSize || s.y > kMaxCoverSize || s.z > kMaxCoverSize)
                r.Fail(ce + ".size", "every side must be above 0 and at most " + std::to_string(static_cast<int>(kMaxCoverSize)));
            // A spawn point inside a wall would put enemies where nothing can reach them.
            for (std::size_t p = 0; p < e.spawnPoints.size(); ++p) {
                const engine::Vector3 d = e.spawnPoints[p] - piece.position;
                // Compares the distance from the centre with half the side plus the clearance, on
                // x and z only, so height plays no part. A piece 4 wide centred at x = 10 has a
                // reach of 4 / 2 + 1 = 3: a point at x = 12.5 is too close if z is close as well,
                // while one at exactly x = 13 passes. Both axes must be close for a refusal.
                if (std::fabs(d.x) < s.x / 2 + kCoverClearance && std::fabs(d.z) < s.z / 2 + kCoverClearance)
                    r.Fail(ce, "stands on spawn point " + std::to_string(p));
            }
            e.cover.push_back(piece);
        }
    }

    const Json& enemies = r.Array(v, "enemies", entry);
    for (std::size_t i = 0; i < enemies.size(); ++i)
        e.enemies.push_back(ParseEnemy(r, enemies[i], entry + ".enemies[" + std::to_string(i) + "]"));
    // Kinds are chosen by their place in this list, so their order in the file has meaning and not
    // just their number.
    if (e.respawnEnemiesWired && e.enemies.size() < 2)
        r.Fail(entry + ".enemies", "respawnEnemies spawns kinds 1 and 2 by faction; two kinds are needed");

    const Json& mates = r.Array(v, "teamMates", entry, false);
    for (std::size_t i = 0; i < mates.size(); ++i)
        e.teamMates.push_back(ParseTeamMate(r, mates[i], entry + ".teamMates[" + std::to_string(i) + "]"));
    // The path names the first missing choice: with one team-mate listed it ends in
    // "teamMates[1]". More entries than choices are accepted.
    if (e.teamMates.size() < static_cast<std::size_t>(kTeamMateChoices))
        r.Fail(entry + ".teamMates[" + std::to_string(e.teamMates.size()) + "]",
               "team-mate choice " + std::to_string(e.teamMates.size()) + " has no template (" +
                   std::to_string(kTeamMateChoices) + " choices are offered)");

    const Json& levels = r.Array(v, "levels", entry, false);
    const int levelCount = GameConfiguration::levelCount;
    // The levels are parsed before they are counted, so a faulty level is reported ahead of a
    // wrong number of levels.
    for (std::size_t i = 0; i < levels.size(); ++i)
        e.levels.push_back(ParseLevel(r, levels[i], entry + ".levels[" + std::to_string(i) + "]"));
    // The count must match exactly. When there are too few, the message adds the first missing
    // index: 8 levels out of 10 would give "level 8", since indices start at 0. With too many that
    // part is left out.
    if (static_cast<int>(e.levels.size()) != levelCount)
        r.Fail(entry + ".levels", std::to_string(e.levels.size()) + " levels; every environment has " +
                                      std::to_string(levelCount) + (e.levels.size() < static_cast<std::size_t>(levelCount)
                                                                        ? " (level " + std::to_string(e.levels.size()) +
                                                                              " has no kill target or reward)"
                                                                        : ""));
    return e;
}

// Checks one weapon on its own. Rules that span the list, such as unique numbers, a full catalogue
// and a grenade, are left to the caller.
MissionWeaponContent ParseWeapon(const Reader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    MissionWeaponContent w;
    // The range goes past the 17 catalogue weapons, so the file can also list weapons outside the
    // catalogue.
    w.weaponNumber = r.Int(v, "weaponNumber", entry, 1, 99);
    w.name = r.String(v, "name", entry);
    w.damage = r.Number(v, "damage", entry, 0, 100000);
    w.range = r.Number(v, "range", entry, 1, 10000, w.range);
    w.fireRate = r.Number(v, "fireRate", entry, 0.01, 60);
    w.reloadTime = r.Number(v, "reloadTime", entry, 0, 60, w.reloadTime);
    w.bulletsPerClip = r.Int(v, "bulletsPerClip", entry, 1, 10000);
    w.ammo = r.Int(v, "ammo", entry, 0, 100000);
    w.maxAmmo = r.Int(v, "maxAmmo", entry, 0, 100000);
    // A full load is fine: 30 of 30 passes, 31 of 30 is refused.
    if (w.ammo > w.maxAmmo) r.Fail(entry, "ammo is above maxAmmo");
    w.isGrenade = r.Bool(v, "isGrenade", entry, false);
    w.pickUpOnly = r.Bool(v, "pickUpOnly", entry, false);
    w.projectile = r.Bool(v, "projectile", entry, false);
    return w;
}

}  // namespace

// Gives null when no environment has this scene, so callers must test the result. The pointer
// leads into the environments vector and is valid only while this object lives and the vector is
// unchanged. Parsed content has at most one match, because the parser refuses a repeated scene
// name.
const MissionEnvironmentContent* MissionsContent::ForScene(std::string_view scene) const {
    for (const auto& e : environments)
        if (e.scene == scene) return &e;
    return nullptr;
}

// Checks each weapon and environment alone first, then against the ones before it, and adds it to
// the result only after both. The first refusal throws, so no partial content is returned.
MissionsContent ParseMissionsContent(std::string_view text, const std::string& file) {
    Reader r(file);
    // Owns the whole document. The references taken below point into it, so it must stay alive
    // until the end of the parse.
    engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.ok()) r.Fail("document", parsed.error);
    const Json& doc = r.Object(*parsed.value, "document");
    MissionsContent out;
    out.playerHitPoints = r.Number(doc, "playerHitPoints", "document", 1, 100000, out.playerHitPoints);

    const Json& weapons = r.Array(doc, "weapons", "document");
    // Serves two checks: a number already present is a duplicate, and after the loop any of 1..17
    // not in the set is a missing weapon.
    std::set<int> numbers;
    bool grenade = false;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const std::string entry = "weapons[" + std::to_string(i) + "]";
        MissionWeaponContent w = ParseWeapon(r, weapons[i], entry);
        if (!numbers.insert(w.weaponNumber).second)
            r.Fail(entry, "weapon number " + std::to_string(w.weaponNumber) + " is listed twice");
        // Stays true once any weapon is a grenade; which one it is makes no difference to the
        // check after the loop.
        grenade = grenade || w.isGrenade;
        out.weapons.push_back(std::move(w));
    }
    // The in-mission weapon switch and the stored "Selected_Gun" reach every catalogue weapon.
    for (int n = 1; n <= 17; ++n)
        if (!numbers.count(n)) r.Fail("weapons", "catalogue weapon " + std::to_string(n) + " is missing");
    if (!grenade) r.Fail("weapons", "no grenade weapon (isGrenade)");

    if (doc.contains("clips")) {
        // Clips are optional and the list may be empty. Names are not compared, so a repeated name
        // is accepted.
        const Json& clips = r.Array(doc, "clips", "document", false);
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const std::string entry = "clips[" + std::to_string(i) + "]";
            r.Object(clips[i], entry);
            out.clips.push_back({r.String(clips[i], "name", entry), r.Number(clips[i], "length", entry, 0.001, 3600)});
        }
    }

    const Json& envs = r.Array(doc, "environments", "document");
    // The scene name and the environment index must each be unique on their own, so two sets are
    // kept. Sharing either one is enough for a refusal.
    std::set<std::string> scenes;
    std::set<int> indices;
    for (std::size_t i = 0; i < envs.size(); ++i) {
        const std::string entry = "environments[" + std::to_string(i) + "]";
        // The environment is checked in full first, so a problem inside it is reported before a
        // repeated scene or index.
        MissionEnvironmentContent e = ParseEnvironment(r, envs[i], entry);
        if (!scenes.insert(e.scene).second) r.Fail(entry + ".scene", "scene \"" + e.scene + "\" is listed twice");
        if (!indices.insert(e.environment).second)
            r.Fail(entry + ".environment", "environment " + std::to_string(e.environment) + " is listed twice");
        out.environments.push_back(std::move(e));
    }
    return out;
}

// Reads the packaged text and hands it to the parser under the same file name, so messages name
// the file that was read. Both a missing resource and refused content leave as a content error.
MissionsContent LoadMissionsContent() {
    auto text = engine::Resources::LoadText(kMissionsFile);
    // Built by hand because no Reader exists yet, in the same "file: entry: problem" shape.
    if (!text) throw engine::ContentError{std::string(kMissionsFile) + ": document: not found among the packaged resources"};
    return ParseMissionsContent(*text, kMissionsFile);
}
