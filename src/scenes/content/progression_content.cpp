// Reading and checking the talents and team content. See progression_content.h.
#include "scenes/content/progression_content.h"

#include <set>

using engine::Json;

namespace {

using Size = ContentReader::Size;

constexpr long long kMaxPrice = 100000000;
constexpr long long kMaxPercent = 1000;
constexpr long long kMaxCombatPoints = 1000000;

// Reads one per-level table of a talent, with every value held to 0..max. The index in the
// returned array is the talent's level, so the third value in the JSON list is the one for level
// 2.
std::array<int, kTalentLevels> LevelTable(const ContentReader& r, const Json& talent, const char* key,
                                          const std::string& entry, long long max) {
    const Json& list = r.Array(talent, key, entry, Size::Any);
    const std::string listEntry = r.Key(entry, key);
    // This check has to come before the loop. The loop runs over the five slots of `out`, not over
    // the list, so a list of three values would otherwise be read past its end.
    r.ExactCount(list.size(), kTalentLevels, listEntry, "values (levels 0 to 4)");
    std::array<int, kTalentLevels> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = r.Int(list[i], r.At(listEntry, i), 0, max);
    }
    return out;
}

}  // namespace

TalentsContent ParseTalentsContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    TalentsContent out;
    const Json& prices = r.Array(doc, "prices", "document");
    // Each price is compared with the last one already accepted. With 100, 250, 250 the third
    // entry fails, because an equal price does not count as rising; the first entry has just the
    // range to pass.
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const std::string at = r.At("prices", i);
        const int price = r.Int(prices[i], at, 1, kMaxPrice);
        // Each upgrade costs more than the one before.
        if (!out.prices.empty() && price <= out.prices.back())
            r.Fail(at, "does not rise above the price before it (" + std::to_string(out.prices.back()) + ")");
        out.prices.push_back(price);
    }
    const Json& talents = r.Array(doc, "talents", "document", Size::Any);
    // A talent's position in the list is its slot, so reordering the JSON moves talents to other
    // slots.
    r.ExactCount(talents.size(), GameConfiguration::TalentSlotCount, "talents", "talents (one per slot)");
    for (std::size_t i = 0; i < talents.size(); ++i) {
        const std::string entry = r.At("talents", i);
        const Json& t = r.Object(talents[i], entry);
        TalentContent c;
        c.name = r.String(t, "name", entry);
        c.popupName = r.String(t, "popupName", entry);
        c.message = r.String(t, "message", entry, Size::Any);
        c.picture = r.String(t, "picture", entry);
        // Both tables have the same shape and differ in their limit: up to 1000 for the
        // percentages, up to 1000000 for the combat points.
        c.levelValues = LevelTable(r, t, "levelValues", entry, kMaxPercent);
        c.combatPoints = LevelTable(r, t, "combatPoints", entry, kMaxCombatPoints);
        out.talents.push_back(std::move(c));
    }
    return out;
}

// Beyond the type and range of the fields, three rules hold for the list as a whole: its exact
// length, names that differ, and a fixed name for entry 0.
std::vector<TeamMemberContent> ParseTeamContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    const Json& list = r.Array(doc, "members", "document", Size::Any);
    r.ExactCount(list.size(), kTeamMemberCount, "members", "team mates");
    std::vector<TeamMemberContent> out;
    // Lives for one parse. Inserting a name that is already there reports false, which is how a
    // duplicate is found whatever its distance from the first.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string entry = r.At("members", i);
        const Json& m = r.Object(list[i], entry);
        TeamMemberContent c;
        c.name = r.String(m, "name", entry);
        // The name is the ownership key: two entries under one name would be bought together.
        if (!seen.insert(c.name).second) r.Fail(r.Key(entry, "name"), "\"" + c.name + "\" appears twice");
        // The screen gives entry 0 away under this name, so a fresh player has a team mate.
        if (i == 0 && c.name != kFreeTeamMember)
            r.Fail(r.Key(entry, "name"), "the first team mate must be \"" + std::string(kFreeTeamMember) + "\"");
        // Zero is accepted here, unlike for talent upgrades, since a team mate may cost nothing.
        c.price = r.Int(m, "price", entry, 0, kMaxPrice);
        using M = TeamMemberContent;
        // Each pair ties a JSON key under "stats" to the float member it fills in `c`. A new stat
        // needs both the member in TeamMemberContent and a pair here.
        r.Fractions<M>(
            m, "stats", entry, c,
            {{"health", &M::health}, {"damage", &M::damage}, {"fireRate", &M::fireRate}, {"accuracy", &M::accuracy}});
        out.push_back(std::move(c));
    }
    return out;
}

ContentResult<TalentsContent> ReadTalentsContent(const std::string& file, std::string_view text) {
    // Uses the same parser as LoadTalentsContent, so a rule added to ParseTalentsContent applies
    // to both ways in.
    return ReadContent(file, text, ParseTalentsContent);
}

ContentResult<std::vector<TeamMemberContent>> ReadTeamContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseTeamContent);
}

TalentsContent LoadTalentsContent() { return LoadContent(kTalentsFile, ParseTalentsContent); }

std::vector<TeamMemberContent> LoadTeamContent() { return LoadContent(kTeamFile, ParseTeamContent); }
