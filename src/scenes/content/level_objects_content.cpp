// Reading and checking the level objects. See level_objects_content.h.
#include "scenes/content/level_objects_content.h"

#include "state/game_configuration.h"

using engine::Json;
using Size = ContentReader::Size;

namespace {

// Shared by the three pickup lists, which differ only in their key and in the range allowed for
// the amount. A missing key and an empty array both give an empty list.
std::vector<PickupDef> Pickups(const ContentReader& r, const Json& doc, const char* key, int min, int max) {
    std::vector<PickupDef> out;
    if (!doc.contains(key)) return out;
    const Json& list = r.Array(doc, key, "document", Size::Any);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = r.At(key, i);
        out.push_back({r.Point(list[i], "position", entry), r.Int(list[i], "amount", entry, min, max)});
    }
    return out;
}

}  // namespace

// The list is optional and may be empty, so a caller can't tell a document without the key from
// one with no flags.
std::vector<FlagDef> ParseFlags(const ContentReader& r, const Json& doc, const char* key) {
    std::vector<FlagDef> out;
    if (!doc.contains(key)) return out;
    const Json& list = r.Array(doc, key, "document", Size::Any);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = r.At(key, i);
        FlagDef f;
        f.position = r.Point(list[i], "position", entry);
        // A new record is made for each flag, so the fallback is its initial radius of 2 and not
        // the radius of the flag before. A given radius must lie in 0.1..100.
        f.radius = static_cast<float>(r.Number(list[i], "radius", entry, 0.1, 100, f.radius));
        out.push_back(f);
    }
    return out;
}

// Every section is optional, so an empty object parses to empty lists and no rocket launcher. A
// section that is present is checked in full, and its first problem ends the parse.
LevelObjectsContent ParseLevelObjectsContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    LevelObjectsContent out;
    // All three ranges start at 1, so a pickup that gives nothing is refused. Only the upper
    // limits differ.
    out.healthKits = Pickups(r, doc, "healthKits", 1, 1000);
    out.coins = Pickups(r, doc, "coins", 1, 100000);
    out.bullets = Pickups(r, doc, "bullets", 1, 10000);
    if (doc.contains("weaponPickups")) {
        const Json& list = r.Array(doc, "weaponPickups", "document", Size::Any);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string entry = r.At("weaponPickups", i);
            const int number = r.Int(list[i], "weaponNumber", entry, 1, GameConfiguration::WeaponCount);
            // Being a catalogue number is not enough, since only two weapons can lie in a level. A
            // number outside the catalogue is already refused above with the range message, and
            // any other wrong one is refused here by a message naming the two choices.
            if (number != kM64PickUpWeapon && number != kScriflePickUpWeapon)
                r.Fail(r.Key(entry, "weaponNumber"), std::to_string(number) + " is neither " +
                                                         std::to_string(kM64PickUpWeapon) + " nor " +
                                                         std::to_string(kScriflePickUpWeapon));
            out.weaponPickups.push_back({r.Point(list[i], "position", entry), number});
        }
    }
    if (doc.contains("doors")) {
        const Json& list = r.Array(doc, "doors", "document", Size::Any);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string entry = r.At("doors", i);
            // Both fields are required: the default size in the door record is not used as a
            // fallback here.
            out.doors.push_back({r.Point(list[i], "position", entry), r.Point(list[i], "size", entry)});
        }
    }
    out.flags = ParseFlags(r, doc, "flags");
    if (doc.contains("rocketLauncher")) {
        const Json& v = r.Object(doc, "rocketLauncher", "document");
        const char* entry = "rocketLauncher";
        // A reference into the result, so the record's initial values serve as fallbacks and each
        // field read lands directly in the output.
        RocketLauncherDef& d = out.rocketLauncher;
        // This flag is what tells a configured launcher from an absent one. Without the section
        // the record still holds usable-looking defaults, such as weapon number 17.
        out.withRocketLauncher = true;
        d.weaponNumber = r.Int(v, "weaponNumber", entry, 1, GameConfiguration::WeaponCount);
        // The weapon number and the fire time must be given once the section exists; the missile
        // and blast fields below may be left out.
        d.nextFireTime = static_cast<float>(r.Number(v, "nextFireTime", entry, 0.1, 60));
        d.missileVelocity = static_cast<float>(r.Number(v, "missileVelocity", entry, 1, 100000, d.missileVelocity));
        d.blastRadius = static_cast<float>(r.Number(v, "blastRadius", entry, 0.1, 100, d.blastRadius));
        d.blastDamage = static_cast<float>(r.Number(v, "blastDamage", entry, 0, 100000, d.blastDamage));
    }
    return out;
}

ContentResult<LevelObjectsContent> ReadLevelObjectsContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseLevelObjectsContent);
}

LevelObjectsContent LoadLevelObjectsContent() { return LoadContent(kLevelObjectsFile, ParseLevelObjectsContent); }
