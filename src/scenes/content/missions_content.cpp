// Reading and checking the gameplay scenes' content. See missions_content.h.
#include "scenes/content/missions_content.h"

#include <cmath>
#include <set>

#include "scenes/content/menu_content.h"
#include "state/game_configuration.h"

using engine::Json;

namespace {

// Turns the text of the missions document into a MissionsContent, checking values as they are
// copied. ParseMissionsContent drives the work: weapons first, then the optional clips, then the
// environments, with a helper for each kind of record but the clips. An entry string travels down
// with the JSON, so a refusal deep inside a nested array still names the element at fault. Rules
// that span several records, such as duplicates, minimum counts and catalogue coverage, are
// checked where the records are collected. ReadMissionsContent and LoadMissionsContent pass on the
// same parser, so both apply the same rules.
constexpr std::size_t kMaxCoverPieces = 500;
constexpr float kMaxCoverSize = 200.0f;
constexpr float kCoverClearance = 1.0f;  // room kept around a spawn point

using Size = ContentReader::Size;

// The name and fighting figures enemy kinds and team mates both carry.
template <class Content>
Content ReadCharacter(const ContentReader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    Content c;
    c.name = r.String(v, "name", entry);
    c.hitPoints = r.Number(v, "hitPoints", entry, 1, 100000);
    c.damagePerAttack = r.Number(v, "damagePerAttack", entry, 0, 100000);
    // From here on the last argument is the member's own initial value, which keeps the defaults
    // in the header: sightRange, for instance, starts at 40 in both character types. Name,
    // hitPoints and damagePerAttack are given no fallback.
    c.sightRange = r.Number(v, "sightRange", entry, 0, 10000, c.sightRange);
    c.attackRange = r.Number(v, "attackRange", entry, 0, 10000, c.attackRange);
    c.timeBetweenAttacks = r.Number(v, "timeBetweenAttacks", entry, 0.01, 600, c.timeBetweenAttacks);
    c.walkSpeed = r.Number(v, "walkSpeed", entry, 0, 100, c.walkSpeed);
    c.runSpeed = r.Number(v, "runSpeed", entry, 0, 100, c.runSpeed);
    return c;
}

EnemyKindContent ParseEnemy(const ContentReader& r, const Json& v, const std::string& entry) {
    EnemyKindContent e = ReadCharacter<EnemyKindContent>(r, v, entry);
    e.isHelicopter = r.Bool(v, "isHelicopter", entry, false);
    // A number written here lies within the catalogue, and ParseMissionsContent insists on an
    // entry for each catalogue number, so in an accepted document it matches a listed weapon.
    e.gunWeaponNumber = r.Int(v, "gunWeaponNumber", entry, 1, GameConfiguration::WeaponCount, e.gunWeaponNumber);
    // Without a "drops" key, dropChance is not read either and stays 0. An empty list has the same
    // result, while a non-empty one must come with a chance from 0.1 to 1. Repeated kinds are kept
    // as listed.
    if (v.contains("drops")) {
        const Json& drops = r.Array(v, "drops", entry, Size::Any);
        for (std::size_t i = 0; i < drops.size(); ++i) {
            const std::string de = r.At(r.Key(entry, "drops"), i);
            const std::string kind = r.String(drops[i], de);
            if (kind != "coins" && kind != "ammo") r.Fail(de, "\"" + kind + "\" is neither \"coins\" nor \"ammo\"");
            e.drops.push_back(kind);
        }
        // At least a tenth, so the drawn slots stay few.
        e.dropChance = e.drops.empty() ? 0.0f : r.Number(v, "dropChance", entry, 0.1, 1);
    }
    return e;
}

TeamMateContent ParseTeamMate(const ContentReader& r, const Json& v, const std::string& entry) {
    TeamMateContent t = ReadCharacter<TeamMateContent>(r, v, entry);
    t.portrait = r.String(v, "portrait", entry);
    return t;
}

// None of the three has a fallback, so the zeros in LevelContent don't stand in for a forgotten
// value. A reward of 0 may be written, but wave and killTarget start at 1.
LevelContent ParseLevel(const ContentReader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    LevelContent l;
    l.wave = r.Int(v, "wave", entry, 1, 10000);
    l.killTarget = r.Int(v, "killTarget", entry, 1, 100000);
    l.reward = r.Int(v, "reward", entry, 0, 10000000);
    return l;
}

// An entry count below `needed`: "`n` <what>; at least `needed` are needed<why>".
void AtLeast(const ContentReader& r, std::size_t n, std::size_t needed, const std::string& entry, const char* what,
             const std::string& why = {}) {
    // Having exactly `needed` entries passes. With n = 2 and needed = 3 the text reads "2 spawn
    // points; at least 3 are needed", followed by `why` when one is given.
    if (n < needed)
        r.Fail(entry, std::to_string(n) + " " + what + "; at least " + std::to_string(needed) + " are needed" + why);
}

// The order of reading matters: respawnEnemiesWired comes before the points, routes and enemies
// because it raises their minimums, and the spawn points come before the cover that is tested
// against them.
MissionEnvironmentContent ParseEnvironment(const ContentReader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    MissionEnvironmentContent e;
    e.environment = r.Int(v, "environment", entry, 0, kEnvironmentCount - 1);
    e.scene = r.String(v, "scene", entry);
    // The label falls back on the scene name, so the scene has to be read first.
    e.label = r.String(v, "label", entry, e.scene);
    e.skybox = r.String(v, "skybox", entry, std::string());
    e.timeBetweenSpawns = r.Number(v, "timeBetweenSpawns", entry, 0.01, 600);
    e.bankCutScene = r.Bool(v, "bankCutScene", entry, false);
    e.cutTime = r.Number(v, "cutTime", entry, 0, 600, e.cutTime);
    e.respawnEnemiesWired = r.Bool(v, "respawnEnemiesWired", entry, false);
    const std::string whenWired = e.respawnEnemiesWired ? " when respawnEnemies is wired" : "";

    const Json& points = r.Array(v, "spawnPoints", entry, Size::Any);
    // When wired, 10 + 1 = 11 points are required: one is set aside for the player and ten are
    // left for the indices 0..9. Otherwise 3 are enough.
    AtLeast(r, points.size(), e.respawnEnemiesWired ? kMinSpawnPointsWithRespawn + 1 : kMinSpawnPoints,
            r.Key(entry, "spawnPoints"), "spawn points", whenWired);
    for (std::size_t i = 0; i < points.size(); ++i)
        e.spawnPoints.push_back(r.Point(points[i], r.At(r.Key(entry, "spawnPoints"), i)));

    const Json& routes = r.Array(v, "patrolRoutes", entry, Size::Any);
    // Wiring raises the minimum from 2 routes to 3, so that index 2 exists as well.
    AtLeast(r, routes.size(), e.respawnEnemiesWired ? 3 : kMinPatrolRoutes, r.Key(entry, "patrolRoutes"),
            "patrol routes", whenWired);
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const std::string re = r.At(r.Key(entry, "patrolRoutes"), i);
        // A route is a bare nested array without a key of its own, so its shape is tested by hand.
        // An empty one would count towards the minimum above yet hold no point to walk to; a
        // single point is accepted.
        if (!routes[i].is_array() || routes[i].empty()) r.Fail(re, "expected a non-empty array of points");
        std::vector<engine::Vector3> route;
        for (std::size_t j = 0; j < routes[i].size(); ++j) route.push_back(r.Point(routes[i][j], r.At(re, j)));
        e.patrolRoutes.push_back(std::move(route));
    }

    if (v.contains("cover")) {
        const Json& cover = r.Array(v, "cover", entry, Size::Any);
        // Checked before the loop, since each piece is compared with each spawn point and the
        // limit bounds that work.
        r.InRange(cover.size(), std::size_t{0}, kMaxCoverPieces, r.Key(entry, "cover") + " (pieces)");
        for (std::size_t i = 0; i < cover.size(); ++i) {
            const std::string ce = r.At(r.Key(entry, "cover"), i);
            CoverContent piece{r.Point(cover[i], "position", ce), r.Point(cover[i], "size", ce)};
            const engine::Vector3 s = piece.size;
            // Writing the test as !(side > 0) refuses NaN along with zero and negative sides; side
            // <= 0 would let NaN through.
            for (float side : {s.x, s.y, s.z})
                if (!(side > 0) || side > kMaxCoverSize)
                    r.Fail(r.Key(ce, "size"), "every side must be above 0 and at most " + r.Readable(kMaxCoverSize));
            // A spawn point inside a wall would put enemies where nothing can reach them.
            for (std::size_t p = 0; p < e.spawnPoints.size(); ++p) {
                // Position is the box's centre, so half a side plus the clearance is the forbidden
                // distance on each axis. A box 4 wide at x = 10 claims the x values between 7 and
                // 13, and a point is refused only if its z is too close as well. Exactly 13
                // passes. Height is ignored, so a raised box still blocks the point beneath it.
                const engine::Vector3 d = e.spawnPoints[p] - piece.position;
                if (std::fabs(d.x) < s.x / 2 + kCoverClearance && std::fabs(d.z) < s.z / 2 + kCoverClearance)
                    r.Fail(ce, "stands on spawn point " + std::to_string(p));
            }
            e.cover.push_back(piece);
        }
    }

    const Json& enemies = r.Array(v, "enemies", entry);
    for (std::size_t i = 0; i < enemies.size(); ++i)
        e.enemies.push_back(ParseEnemy(r, enemies[i], r.At(r.Key(entry, "enemies"), i)));
    if (e.respawnEnemiesWired && e.enemies.size() < 2)
        r.Fail(r.Key(entry, "enemies"), "respawnEnemies spawns kinds 1 and 2 by faction; two kinds are needed");

    const Json& mates = r.Array(v, "teamMates", entry, Size::Any);
    for (std::size_t i = 0; i < mates.size(); ++i)
        e.teamMates.push_back(ParseTeamMate(r, mates[i], r.At(r.Key(entry, "teamMates"), i)));
    // The list's size is also the first missing index: with two mates, the message points at
    // element 2 and choice 2. More than three are accepted.
    if (e.teamMates.size() < static_cast<std::size_t>(kTeamMateChoices))
        r.Fail(r.At(r.Key(entry, "teamMates"), e.teamMates.size()),
               "team-mate choice " + std::to_string(e.teamMates.size()) + " has no template (" +
                   std::to_string(kTeamMateChoices) + " choices are offered)");

    const Json& levels = r.Array(v, "levels", entry, Size::Any);
    // Taken from the configuration at the time of parsing, so changing the level count means
    // changing the table of each environment too.
    const std::size_t levelCount = static_cast<std::size_t>(GameConfiguration::levelCount.get());
    for (std::size_t i = 0; i < levels.size(); ++i)
        e.levels.push_back(ParseLevel(r, levels[i], r.At(r.Key(entry, "levels"), i)));
    // The match must be exact. If 10 levels are configured and 8 listed, the message names level
    // 8, the first 0-based index without an entry; a surplus reports only the counts.
    if (e.levels.size() != levelCount)
        r.Fail(r.Key(entry, "levels"),
               std::to_string(e.levels.size()) + " levels; every environment has " + std::to_string(levelCount) +
                   (e.levels.size() < levelCount
                        ? " (level " + std::to_string(e.levels.size()) + " has no kill target or reward)"
                        : ""));
    return e;
}

MissionWeaponContent ParseWeapon(const ContentReader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    MissionWeaponContent w;
    // The limit is a fixed 99 rather than WeaponCount, which only sets the numbers that must be
    // present.
    w.weaponNumber = r.Int(v, "weaponNumber", entry, 1, 99);
    w.name = r.String(v, "name", entry);
    w.damage = r.Number(v, "damage", entry, 0, 100000);
    w.range = r.Number(v, "range", entry, 1, 10000, w.range);
    w.fireRate = r.Number(v, "fireRate", entry, 0.01, 60);
    w.reloadTime = r.Number(v, "reloadTime", entry, 0, 60, w.reloadTime);
    w.bulletsPerClip = r.Int(v, "bulletsPerClip", entry, 1, 10000);
    w.ammo = r.Int(v, "ammo", entry, 0, 100000);
    w.maxAmmo = r.Int(v, "maxAmmo", entry, 0, 100000);
    // Starting full is allowed: 180 of 180 passes, 181 of 180 is refused.
    if (w.ammo > w.maxAmmo) r.Fail(r.Key(entry, "ammo"), "is above maxAmmo");
    w.isGrenade = r.Bool(v, "isGrenade", entry, false);
    w.pickUpOnly = r.Bool(v, "pickUpOnly", entry, false);
    w.projectile = r.Bool(v, "projectile", entry, false);
    return w;
}

}  // namespace

// The pointer leads into `environments`, so it is valid only while this object lives and that
// vector is unchanged. Parsed content has unique scene names, hence at most one match.
const MissionEnvironmentContent* MissionsContent::ForScene(std::string_view scene) const {
    for (const auto& e : environments)
        if (e.scene == scene) return &e;
    return nullptr;
}

MissionsContent ParseMissionsContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    MissionsContent out;
    out.playerHitPoints = r.Number(doc, "playerHitPoints", "document", 1, 100000, out.playerHitPoints);

    const Json& weapons = r.Array(doc, "weapons", "document");
    std::set<int> numbers;
    bool grenade = false;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const std::string entry = r.At("weapons", i);
        MissionWeaponContent w = ParseWeapon(r, weapons[i], entry);
        // insert() reports false in `second` when the number is already in the set.
        if (!numbers.insert(w.weaponNumber).second)
            r.Fail(entry, "weapon number " + std::to_string(w.weaponNumber) + " is listed twice");
        grenade = grenade || w.isGrenade;
        out.weapons.push_back(std::move(w));
    }
    // The in-mission weapon switch and the stored "Selected_Gun" reach every catalogue weapon.
    for (int n = 1; n <= GameConfiguration::WeaponCount; ++n)
        if (!numbers.count(n)) r.Fail("weapons", "catalogue weapon " + std::to_string(n) + " is missing");
    if (!grenade) r.Fail("weapons", "no grenade weapon (isGrenade)");

    // Clips are optional, and repeated names are not refused.
    if (doc.contains("clips")) {
        const Json& clips = r.Array(doc, "clips", "document", Size::Any);
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const std::string entry = r.At("clips", i);
            out.clips.push_back({r.String(clips[i], "name", entry), r.Number(clips[i], "length", entry, 0.001, 3600)});
        }
    }

    const Json& envs = r.Array(doc, "environments", "document");
    std::set<std::string> scenes;
    std::set<int> indices;
    for (std::size_t i = 0; i < envs.size(); ++i) {
        const std::string entry = r.At("environments", i);
        MissionEnvironmentContent e = ParseEnvironment(r, envs[i], entry);
        // Scene and index must each be unique, or a lookup by either would be ambiguous. Gaps in
        // the indices are accepted.
        if (!scenes.insert(e.scene).second) r.Fail(r.Key(entry, "scene"), "scene \"" + e.scene + "\" is listed twice");
        if (!indices.insert(e.environment).second)
            r.Fail(r.Key(entry, "environment"), "environment " + std::to_string(e.environment) + " is listed twice");
        out.environments.push_back(std::move(e));
    }
    return out;
}

ContentResult<MissionsContent> ReadMissionsContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseMissionsContent);
}

MissionsContent LoadMissionsContent() { return LoadContent(kMissionsFile, ParseMissionsContent); }
