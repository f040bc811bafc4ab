// Reading and checking the menu's content files. See menu_content.h.
#include "scenes/content/menu_content.h"

#include <set>

#include "state/game_configuration.h"

using engine::Json;

namespace {

// The two file names are private to this source file, so other code reaches the packaged files
// through the two load functions below.
constexpr const char* kEnvironmentsFile = "content/environments.json";
constexpr const char* kShopFile = "content/shop.json";

}  // namespace

// The number of environments is fixed by the code, so the file can change their texts and
// thresholds but can't add or remove one.
EnvironmentsContent ParseEnvironmentsContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    EnvironmentsContent out;
    out.levelsPerEnvironment = r.Int(doc, "levelsPerEnvironment", "document", 1, GameConfiguration::levelCount.get());
    // An empty list is let through here so that the exact count below refuses it with the more
    // useful "expected 6 environments, found 0".
    const Json& list = r.Array(doc, "environments", "document", ContentReader::Size::Any);
    r.ExactCount(list.size(), kEnvironmentCount, "environments", "environments");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = r.At("environments", i);
        r.Object(list[i], entry);
        EnvironmentContent env;
        env.name = r.String(list[i], "name", entry, ContentReader::Size::Any);
        // The limit is the number of levels in the whole game: with 10 levels per environment it
        // would be 6 * 10 = 60, and 61 would be refused.
        env.unlockAt = r.Int(list[i], "unlockAt", entry, 0, kEnvironmentCount * GameConfiguration::levelCount.get());
        env.description = r.String(list[i], "description", entry, ContentReader::Size::Any);
        out.environments.push_back(std::move(env));
    }
    return out;
}

// Entries are returned in file order, and the first one has a fixed weapon. The code is read
// before the other fields because the checks and later messages use it.
std::vector<ShopEntryContent> ParseShopContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    const Json& list = r.Array(doc, "entries", "document", ContentReader::Size::Any);
    r.ExactCount(list.size(), GameConfiguration::WeaponCount, "entries", "entries");
    std::vector<ShopEntryContent> out;
    // Codes met so far, for refusing a second entry with the same weapon.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string entry = r.At("entries", i);
        const Json& e = r.Object(list[i], entry);
        ShopEntryContent s;
        s.code = r.String(e, "code", entry, ContentReader::Size::Any);
        // From here on messages name the weapon as well as the position: with code "X" a wrong
        // price in the fourth entry is reported under "entries[3] (X).price".
        entry += " (" + s.code + ")";
        // The lookup's 0 is taken as "no such weapon"; catalogue numbers start at 1.
        if (GameConfiguration::WeaponNumber(s.code) == 0)
            r.Fail(r.Key(entry, "code"), "is not a weapon of the catalogue");
        // Inserting fails when the code is already in the set. With the exact count above, this
        // means a weapon can't be listed twice to make up for one left out.
        if (!seen.insert(s.code).second) r.Fail(r.Key(entry, "code"), "appears twice");
        // The first entry is the one owned from the start and always selectable.
        if (i == 0 && s.code != GameConfiguration::WeaponCode(1))
            r.Fail(r.Key(entry, "code"), "the first entry must be " + std::string(GameConfiguration::WeaponCode(1)));
        s.itemIndex = r.Int(e, "itemIndex", entry, 0, GameConfiguration::WeaponCount);
        s.price = r.Int(e, "price", entry, 0, 100000000);
        s.description = r.String(e, "description", entry, ContentReader::Size::Any);
        using S = ShopEntryContent;
        // All five fractions are required, each within 0..1, and are written straight into the
        // entry. A wrong one is reported under the "stats" path, as in "entries[3]
        // (X).stats.damage".
        r.Fractions<S>(e, "stats", entry, s,
                       {{"damage", &S::damage},
                        {"accuracy", &S::accuracy},
                        {"range", &S::range},
                        {"fireRate", &S::fireRate},
                        {"mobility", &S::mobility}});
        out.push_back(std::move(s));
    }
    return out;
}

// Takes the text from the caller; the file name is used for the messages and nothing is opened.
ContentResult<EnvironmentsContent> ReadEnvironmentsContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseEnvironmentsContent);
}

ContentResult<std::vector<ShopEntryContent>> ReadShopContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseShopContent);
}

EnvironmentsContent LoadEnvironmentsContent() { return LoadContent(kEnvironmentsFile, ParseEnvironmentsContent); }

std::vector<ShopEntryContent> LoadShopContent() { return LoadContent(kShopFile, ParseShopContent); }
