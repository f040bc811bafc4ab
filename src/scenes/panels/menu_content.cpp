// Reading and checking the menu's content files.
#include "scenes/panels/menu_content.h"

#include <set>

#include "platform/core/scene.h"
#include "platform/json/json.h"
#include "platform/resources/resources.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

// Reads the menu's two content files into plain structures and stops at the first problem with a
// ContentError that names file, entry and cause. The Load functions fetch the packaged text and
// pass it to the Parse functions, which check the document, then the length of its list, then each
// entry field by field. Since each list must have exactly the expected length, the panel builders
// can index it without checks of their own. The small field readers share this one way of failing,
// so a value they return has already passed its check.
[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& problem) {
    throw ContentError{file + ": " + entry + ": " + problem};
}

// Reports both a syntax error and a root that is not an object under the entry "document", so the
// field readers can rely on having an object.
Json ParseDocument(std::string_view text, const std::string& file) {
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.ok()) Fail(file, "document", parsed.error);
    if (!parsed.value->is_object()) Fail(file, "document", "expected an object");
    return std::move(*parsed.value);
}

// Returns a reference into `doc`, so the document must outlive its use. Both parsers keep it in a
// local variable for that reason.
const Json& ArrayField(const Json& doc, const char* key, const std::string& file) {
    if (!doc.contains(key) || !doc[key].is_array()) Fail(file, key, "expected an array");
    return doc[key];
}

// A missing value is reported with the reason JsonGetString left in `error`.
std::string StringField(const Json& obj, const char* key, const std::string& file, const std::string& entry) {
    std::string error;
    auto v = JsonGetString(obj, key, &error);
    if (!v) Fail(file, entry, error);
    return *v;
}

// Both bounds are inclusive.
int IntField(const Json& obj, const char* key, const std::string& file, const std::string& entry, long lo,
             long hi) {
    std::string error;
    auto v = JsonGetInt(obj, key, &error);
    if (!v) Fail(file, entry, error);
    // Tested before the cast, so a number too large for an int is refused and not cut down.
    if (*v < lo || *v > hi)
        Fail(file, entry, std::string(key) + " must be " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(*v);
}

float StatField(const Json& obj, const char* key, const std::string& file, const std::string& entry) {
    std::string error;
    auto v = JsonGetNumber(obj, key, &error);
    if (!v) Fail(file, entry, error);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(*v >= 0.0 && *v <= 1.0)) Fail(file, entry, std::string(key) + " must be 0 to 1");
    return static_cast<float>(*v);
}

// `name` is the resource's name without an extension, while `file` appears only in the message.
std::string LoadFile(const char* name, const std::string& file) {
    auto text = Resources::LoadText(name);
    if (!text) Fail(file, "document", "not found among the packaged resources");
    return *text;
}

}  // namespace

EnvironmentsContent ParseEnvironmentsContent(std::string_view text, const std::string& file) {
    Json doc = ParseDocument(text, file);
    EnvironmentsContent out;
    out.levelsPerEnvironment =
        IntField(doc, "levelsPerEnvironment", file, "document", 1, GameConfiguration::levelCount.get());
    const Json& list = ArrayField(doc, "environments", file);
    // BuildLevelSelectionPanel loops up to kEnvironmentCount and indexes this list directly, so a
    // shorter one must not get through.
    if (list.size() != kEnvironmentCount)
        Fail(file, "environments", "expected " + std::to_string(kEnvironmentCount) + " environments, found " +
                                       std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string entry = "environments[" + std::to_string(i) + "]";
        const Json& e = list[i];
        if (!e.is_object()) Fail(file, entry, "expected an object");
        EnvironmentContent env;
        env.name = StringField(e, "name", file, entry);
        // The highest threshold allowed is the number of levels in all environments together: with
        // 5 environments of 10 levels, 50 would pass and 51 fail.
        env.unlockAt = IntField(e, "unlockAt", file, entry, 0, kEnvironmentCount * GameConfiguration::levelCount.get());
        env.description = StringField(e, "description", file, entry);
        out.environments.push_back(std::move(env));
    }
    return out;
}

std::vector<ShopEntryContent> ParseShopContent(std::string_view text, const std::string& file) {
    Json doc = ParseDocument(text, file);
    const Json& list = ArrayField(doc, "entries", file);
    // The shop needs as many entries as there are weapons, so a weapon added to the catalogue
    // needs its entry in the file as well.
    if (list.size() != GameConfiguration::WeaponCount)
        Fail(file, "entries", "expected " + std::to_string(GameConfiguration::WeaponCount) + " entries, found " +
                                  std::to_string(list.size()));
    std::vector<ShopEntryContent> out;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string entry = "entries[" + std::to_string(i) + "]";
        const Json& e = list[i];
        if (!e.is_object()) Fail(file, entry, "expected an object");
        ShopEntryContent s;
        s.code = StringField(e, "code", file, entry);
        // From here on messages carry the code next to the index, which helps to find the entry
        // after the list has been reordered.
        entry += " (" + s.code + ")";
        // WeaponNumber gives 0 for a code it does not know, as weapon numbers start at 1.
        if (GameConfiguration::WeaponNumber(s.code) == 0) Fail(file, entry, "code is not a weapon of the catalogue");
        // insert reports false for a code already in the set. Together with the exact count, this
        // keeps a repeated code from taking another weapon's place.
        if (!seen.insert(s.code).second) Fail(file, entry, "code appears twice");
        // The first entry is the one owned from the start and always selectable.
        if (i == 0 && s.code != GameConfiguration::WeaponCode(1))
            Fail(file, entry, "the first entry must be " + std::string(GameConfiguration::WeaponCode(1)));
        // Zero is accepted as well as WeaponCount itself.
        s.itemIndex = IntField(e, "itemIndex", file, entry, 0, GameConfiguration::WeaponCount);
        s.price = IntField(e, "price", file, entry, 0, 100000000);
        s.description = StringField(e, "description", file, entry);
        // Checked before the reference below is taken, because the five stat readers expect an
        // object.
        if (!e.contains("stats") || !e["stats"].is_object()) Fail(file, entry, "stats: expected an object");
        const Json& st = e["stats"];
        s.damage = StatField(st, "damage", file, entry);
        s.accuracy = StatField(st, "accuracy", file, entry);
        s.range = StatField(st, "range", file, entry);
        s.fireRate = StatField(st, "fireRate", file, entry);
        s.mobility = StatField(st, "mobility", file, entry);
        out.push_back(std::move(s));
    }
    return out;
}

EnvironmentsContent LoadEnvironmentsContent() {
    const std::string file = "content/environments.json";
    return ParseEnvironmentsContent(LoadFile("content/environments", file), file);
}

std::vector<ShopEntryContent> LoadShopContent() {
    const std::string file = "content/shop.json";
    return ParseShopContent(LoadFile("content/shop", file), file);
}
