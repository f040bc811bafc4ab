// Reading and checking the talents and team content. See progression_content.h.
#include "scenes/content/progression_content.h"

#include <set>

using engine::Json;

namespace {

using Size = ContentReader::Size;

constexpr long long kMaxPrice = 100000000;
constexpr long long kMaxPercent = 1000;
constexpr long long kMaxCombatPoints = 1000000;

// A whole number in an array, in min..max, refused the way ContentReader::Int refuses a field.
int IntAt(const ContentReader& r, const Json& v, const std::string& at, long long min, long long max) {
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(max))
        r.Fail(at, std::to_string(v.get<unsigned long long>()) + " is outside " + ContentReader::Readable(min) + ".." +
                       ContentReader::Readable(max));
    if (!v.is_number_integer()) r.Fail(at, std::string("expected an integer, found ") + engine::JsonKindName(v));
    return static_cast<int>(r.InRange(v.get<long long>(), min, max, at));
}

void Exactly(const ContentReader& r, std::size_t found, std::size_t expected, const std::string& entry,
             const char* what) {
    if (found != expected)
        r.Fail(entry, "expected " + std::to_string(expected) + " " + what + ", found " + std::to_string(found));
}

std::array<int, kTalentLevels> LevelTable(const ContentReader& r, const Json& talent, const char* key,
                                          const std::string& entry, long long max) {
    const Json& list = r.Array(talent, key, entry, Size::Any);
    const std::string listEntry = r.Key(entry, key);
    Exactly(r, list.size(), kTalentLevels, listEntry, "values (levels 0 to 4)");
    std::array<int, kTalentLevels> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = IntAt(r, list[i], r.At(listEntry, i), 0, max);
    }
    return out;
}

}  // namespace

TalentsContent ParseTalentsContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    TalentsContent out;
    const Json& prices = r.Array(doc, "prices", "document");
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const std::string at = r.At("prices", i);
        const int price = IntAt(r, prices[i], at, 1, kMaxPrice);
        // Each upgrade costs more than the one before.
        if (!out.prices.empty() && price <= out.prices.back())
            r.Fail(at, "does not rise above the price before it (" + std::to_string(out.prices.back()) + ")");
        out.prices.push_back(price);
    }
    const Json& talents = r.Array(doc, "talents", "document", Size::Any);
    Exactly(r, talents.size(), GameConfiguration::TalentSlotCount, "talents", "talents (one per slot)");
    for (std::size_t i = 0; i < talents.size(); ++i) {
        const std::string entry = r.At("talents", i);
        const Json& t = r.Object(talents[i], entry);
        TalentContent c;
        c.name = r.String(t, "name", entry);
        c.popupName = r.String(t, "popupName", entry);
        c.message = r.String(t, "message", entry, Size::Any);
        c.picture = r.String(t, "picture", entry);
        c.levelValues = LevelTable(r, t, "levelValues", entry, kMaxPercent);
        c.combatPoints = LevelTable(r, t, "combatPoints", entry, kMaxCombatPoints);
        out.talents.push_back(std::move(c));
    }
    return out;
}

std::vector<TeamMemberContent> ParseTeamContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    const Json& list = r.Array(doc, "members", "document", Size::Any);
    Exactly(r, list.size(), kTeamMemberCount, "members", "team mates");
    std::vector<TeamMemberContent> out;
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
        c.price = r.Int(m, "price", entry, 0, kMaxPrice);
        const std::string statsEntry = r.Key(entry, "stats");
        const Json& stats = r.Object(m, "stats", entry);
        for (auto [key, field] :
             {std::pair{"health", &TeamMemberContent::health}, std::pair{"damage", &TeamMemberContent::damage},
              std::pair{"fireRate", &TeamMemberContent::fireRate}, std::pair{"accuracy", &TeamMemberContent::accuracy}})
            c.*field = static_cast<float>(r.Number(stats, key, statsEntry, 0, 1));
        out.push_back(std::move(c));
    }
    return out;
}

ContentResult<TalentsContent> ReadTalentsContent(const std::string& file, std::string_view text) {
    return CatchContent([&] { return ParseTalentsContent(text, file); });
}

ContentResult<std::vector<TeamMemberContent>> ReadTeamContent(const std::string& file, std::string_view text) {
    return CatchContent([&] { return ParseTeamContent(text, file); });
}

TalentsContent LoadTalentsContent() {
    return ParseTalentsContent(ContentReader(kTalentsFile).LoadText(), kTalentsFile);
}

std::vector<TeamMemberContent> LoadTeamContent() {
    return ParseTeamContent(ContentReader(kTeamFile).LoadText(), kTeamFile);
}
