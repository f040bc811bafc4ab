// Reading and checking the infinite mode's content. See infinite_content.h.
#include "scenes/content/infinite_content.h"

using engine::Json;

// Works through the document one key at a time, and the first refusal throws, so a caller gets a
// complete record or none. The document is held by value for the whole parse because the lists
// read below are references to its parts.
InfiniteContent ParseInfiniteContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    InfiniteContent out;

    const Json& starts = r.Array(doc, "playerSpawnPoints", "document");
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::string entry = r.At("playerSpawnPoints", i);
        // Checked before the fields, so a start that is not an object is refused under its own
        // path, such as "playerSpawnPoints[0]".
        r.Object(starts[i], entry);
        // The rotation may be left out, which gives zero angles, but the position must be there.
        out.playerSpawnPoints.push_back(
            {r.Point(starts[i], "position", entry),
             starts[i].contains("rotation") ? r.Point(starts[i], "rotation", entry) : engine::Vector3{}});
    }
    const Json& spawns = r.Array(doc, "enemySpawnPoints", "document");
    for (std::size_t i = 0; i < spawns.size(); ++i)
        out.enemySpawnPoints.push_back(r.Point(spawns[i], "position", r.At("enemySpawnPoints", i)));

    const Json& kinds = r.Array(doc, "enemyKinds", "document");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string entry = r.At("enemyKinds", i);
        const Json& k = kinds[i];
        // The kit's definition for this name supplies the starting values. Hit points must come
        // from the file, while the ranges, attack interval and speeds below pass the definition's
        // own value as the fallback.
        engine::fps::CharacterDef def = engine::fps::EnemyDef(r.String(k, "name", entry));
        def.hitPoints = static_cast<float>(r.Number(k, "hitPoints", entry, 1, 100000));
        def.attackRange = static_cast<float>(r.Number(k, "attackRange", entry, 0, 1000, def.attackRange));
        def.sightRange = static_cast<float>(r.Number(k, "sightRange", entry, 0, 10000, def.sightRange));
        def.timeBetweenAttacks =
            static_cast<float>(r.Number(k, "timeBetweenAttacks", entry, 0.05, 60, def.timeBetweenAttacks));
        def.walkSpeed = static_cast<float>(r.Number(k, "walkSpeed", entry, 0, 100, def.walkSpeed));
        def.runSpeed = static_cast<float>(r.Number(k, "runSpeed", entry, 0, 100, def.runSpeed));
        // The spawner sets the hunt flag and the damage of each attack.
        def.huntPlayer = false;
        out.enemyKinds.push_back(std::move(def));
    }

    const Json& levels = r.Array(doc, "levels", "document");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string entry = r.At("levels", i);
        // Braced values are evaluated left to right, so a level with both fields wrong is refused
        // for its enemies first.
        out.levels.push_back({r.Int(levels[i], "enemies", entry, 1, 1000),
                              static_cast<float>(r.Number(levels[i], "damageToPlayer", entry, 0, 1000))});
    }
    // Both timings fall back to the record's initial values, 5 before the start and 3 between
    // spawns.
    out.timeBeforeStartSpawning =
        static_cast<float>(r.Number(doc, "timeBeforeStartSpawning", "document", 0, 600, out.timeBeforeStartSpawning));
    out.timeBetweenSpawns =
        static_cast<float>(r.Number(doc, "timeBetweenSpawns", "document", 0, 600, out.timeBetweenSpawns));
    out.flags = ParseFlags(r, doc, "flags");
    return out;
}

ContentResult<InfiniteContent> ReadInfiniteContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseInfiniteContent);
}

InfiniteContent LoadInfiniteContent() { return LoadContent(kInfiniteFile, ParseInfiniteContent); }
