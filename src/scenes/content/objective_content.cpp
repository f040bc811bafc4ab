// Reading and checking the objective levels' campaign. See objective_content.h.
#include "scenes/content/objective_content.h"

using engine::Json;

namespace {

// Builds the objective campaign from its document: two spawn timings and 1 to 100 levels in play
// order of the array. ParseObjectiveContent reads the fields common to all levels, and the type
// that TypeOf derives from the level's text then decides which further keys are needed. Type names
// are matched exactly, including case. TypeOf has no return after its last Fail, so it depends on
// Fail never returning. Reading and loading both go through this one parser.
LevelType TypeOf(const ContentReader& r, const std::string& name, const std::string& entry) {
    if (name == "Simple") return LevelType::SimpleMode;
    if (name == "Wave") return LevelType::WaveMode;
    if (name == "Destination") return LevelType::DestinationMode;
    r.Fail(entry, "type \"" + name + "\" is none of Simple, Wave, Destination");
}

}  // namespace

ObjectiveContent ParseObjectiveContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    ObjectiveContent out;
    out.timeBetweenWaves =
        static_cast<float>(r.Number(doc, "timeBetweenWaves", "document", 0, 600, out.timeBetweenWaves));
    out.timeBetweenSpawns =
        static_cast<float>(r.Number(doc, "timeBetweenSpawns", "document", 0, 60, out.timeBetweenSpawns));

    const Json& levels = r.Array(doc, "levels", "document");
    r.InRange<std::size_t>(levels.size(), 1, 100, "levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string entry = r.At("levels", i);
        const Json& l = r.Object(levels[i], entry);
        ObjectiveLevelContent level;
        // Read first, as the branches below depend on it.
        level.type = TypeOf(r, r.String(l, "type", entry), entry);
        level.environment = r.Int(l, "environment", entry, 0, 5);
        level.objective = r.String(l, "objective", entry);
        level.reward = r.Int(l, "reward", entry, 0, 1000000);
        level.time = static_cast<float>(r.Number(l, "time", entry, 1, 3600));
        level.start = r.Point(l, "start", entry);
        level.startHeading = static_cast<float>(r.Number(l, "startHeading", entry, -360, 360, 0));
        level.cutScene = r.Bool(l, "cutScene", entry, false);

        // Only wave levels read "waves"; the other two types read "enemies". The list that doesn't
        // belong to the type is not looked at and stays empty. [[0, 0, 3], [2]] gives two waves,
        // of three enemies and of one.
        if (level.type == LevelType::WaveMode) {
            const Json& waves = r.Array(l, "waves", entry);
            for (std::size_t w = 0; w < waves.size(); ++w) {
                const std::string waveEntry = r.At(ContentReader::Key(entry, "waves"), w);
                if (!waves[w].is_array() || waves[w].empty())
                    r.Fail(waveEntry, "must be a non-empty array of enemy kinds");
                std::vector<int> kinds;
                for (std::size_t k = 0; k < waves[w].size(); ++k) {
                    const Json& kind = waves[w][k];
                    // Refuses 2.0 and "2" as well, since neither is stored as a JSON integer.
                    if (!kind.is_number_integer()) r.Fail(r.At(waveEntry, k), "must be an enemy kind index");
                    // The range is tested on the long long, before narrowing to int. Otherwise
                    // 4294967297 could wrap round to 1 and pass as a valid kind.
                    kinds.push_back(r.InRange<long long>(kind.get<long long>(), 0, 15, r.At(waveEntry, k)));
                }
                level.waves.push_back(std::move(kinds));
            }
        } else {
            const Json& enemies = r.Array(l, "enemies", entry);
            for (std::size_t e = 0; e < enemies.size(); ++e) {
                const std::string enemyEntry = r.At(ContentReader::Key(entry, "enemies"), e);
                r.Object(enemies[e], enemyEntry);
                level.enemies.push_back(
                    {r.Int(enemies[e], "kind", enemyEntry, 0, 15), r.Int(enemies[e], "spawnPoint", enemyEntry, 0, 63)});
            }
        }
        // Needed in addition to the enemies, and only for this type; other levels keep the
        // member's initial value.
        if (level.type == LevelType::DestinationMode) level.destination = r.Point(l, "destination", entry);
        out.levels.push_back(std::move(level));
    }
    return out;
}

ContentResult<ObjectiveContent> ReadObjectiveContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseObjectiveContent);
}

ObjectiveContent LoadObjectiveContent() { return LoadContent(kObjectiveFile, ParseObjectiveContent); }
