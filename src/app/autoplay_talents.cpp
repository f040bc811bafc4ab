// The bot on the talents and team screens. See autoplay_talents.h.
#include "app/autoplay_talents.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>

#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_query.h"
#include "scenes/content/progression_content.h"
#include "state/game_configuration.h"

namespace squad {

namespace {

// Spends spare cash on talents and team mates over a series of looks, each giving one tap, a wait
// or a pass. Menu continues an open screen through Talents or Team, and otherwise decides whether
// to open one. State kept between looks links a tap to its outcome: a purchase is noted when a
// later look sees its result, not when it is tapped. Prices read on a visit decide whether
// WantsHome asks for another. ReadProgression joins these notes with the stored values for the
// text and JSON reports.
constexpr int kMissionsBetweenVisits = 3;
constexpr int kUpgradesPerVisit = 3;
constexpr int kTalentShare = 3;  // a talent costs at most a third of the balance
constexpr int kTeamShare = 2;    // a team mate at most half
constexpr double kRouletteWait = 4.0;

const std::string kTalents = "Canvas/talentPanel/";
const std::string kTeam = "Canvas/teamSelectionPanel/";

engine::GameObject* Find(const std::string& path) { return engine::ui::Find(path, engine::ui::Scope::All); }

bool Shown(const std::string& path) {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
}

bool Tappable(const std::string& path) {
    auto* b = engine::ui::FindButton(path, engine::ui::Scope::All);
    return b && engine::ui::CheckPress(*b).delivered;
}

std::string TextOf(const std::string& path) {
    engine::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}

// The whole number a label starts with ("2000", "300 cash"), if it starts with one.
std::optional<int> Number(const std::string& text) {
    std::size_t i = 0;
    long long v = 0;
    // Stops adding digits once the value reaches two thousand million, and the clamp below then
    // makes it fit an int: "9999999999" gives 2000000000.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && v < 2'000'000'000LL)
        v = v * 10 + (text[i++] - '0');
    if (i == 0) return std::nullopt;
    return static_cast<int>(std::min(v, 2'000'000'000LL));
}

ProgressionBot::Action TapOn(std::string path) { return {ProgressionBot::Step::Tap, std::move(path)}; }

std::string CardPath(std::size_t k) { return kTalents + "TalentCard_" + std::to_string(k + 1); }

// The talent cards' level labels ("Lvl 2"), in slot order.
std::vector<std::string> CardLevels() {
    std::vector<std::string> levels;
    // The first slot without a card ends the list, so index k matches slot k.
    for (std::size_t k = 0; Find(CardPath(k)); ++k) levels.push_back(TextOf(CardPath(k) + "/Level"));
    return levels;
}

// The level the card titled `name` went up to since `before` was read, or 0 when it did not
// go up (the roulette landed on a talent at its top).
int RaisedLevel(const std::string& name, const std::vector<std::string>& before) {
    const std::vector<std::string> now = CardLevels();
    for (std::size_t k = 0; k < now.size() && k < before.size(); ++k) {
        // The title and a changed label must both match, so a card that stayed at its level is
        // passed over.
        if (TextOf(CardPath(k) + "/Name") != name || now[k] == before[k]) continue;
        // Skips the words before the number, so "Lvl 3" gives 3; a label without digits gives 0.
        const std::size_t digits = now[k].find_first_of("0123456789");
        return digits == std::string::npos ? 0 : Number(now[k].substr(digits)).value_or(0);
    }
    return 0;
}

}  // namespace

void ProgressionBot::Line(const std::string& text) const {
    if (!progress_) return;
    *progress_ << "autoplay: " << text << '\n';
    progress_->flush();
}

bool ProgressionBot::TalentDue(std::optional<int> cash) const {
    if (talentsFull_) return false;
    // An unknown price counts as due, because a visit is the way to learn it. After that, a price
    // of 1000 needs a balance of at least 3000.
    return !talentPrice_ || (cash && *talentPrice_ <= *cash / kTalentShare);
}

bool ProgressionBot::TeamDue(std::optional<int> cash) const {
    // The first visit needs no price. Later ones need a team mate seen as not owned: at a price of
    // 2000 the balance must be 4000 or more.
    return !teamSeen_ || (cheapestUnowned_ && cash && *cheapestUnowned_ <= *cash / kTeamShare);
}

bool ProgressionBot::WantsHome(std::optional<int> cash, int missions) const {
    // The last visit starts at -1000, so the gap alone would let the first win through; the first
    // test holds the bot back until three missions are played.
    return missions >= kMissionsBetweenVisits && missions - lastVisit_ >= kMissionsBetweenVisits &&
           (TeamDue(cash) || TalentDue(cash));
}

ProgressionBot::Action ProgressionBot::Menu(double now, std::optional<int> cash, int missions, bool mayOpen) {
    // An open screen is carried on whatever mayOpen says, so a visit is not left halfway. The
    // substr drops the closing slash to get the panel's own path.
    if (Shown(kTalents.substr(0, kTalents.size() - 1))) return Talents(now, cash, missions);
    if (Shown(kTeam.substr(0, kTeam.size() - 1))) return Team(cash, missions);
    if (!mayOpen || missions == 0 || !Shown("Canvas/MainMenuPanel")) return {};
    // Equal numbers mean that a screen was already opened after this mission. The gap test is
    // skipped then, so the talents can follow the team screen in the same stay.
    if (lastVisit_ != missions) {
        // Not yet this visit: only every few missions.
        if (missions - lastVisit_ < kMissionsBetweenVisits) return {};
        // Cleared only when a new visit may start; clearing them on every look would reopen the
        // same screen again and again.
        talentsDone_ = teamDone_ = false;
    }
    if (!teamDone_ && TeamDue(cash)) {
        lastVisit_ = missions;
        teamDone_ = true;  // one try a visit, whether the tap opens it or not
        return TapOn("Canvas/MainMenuPanel/TeamBtn");
    }
    if (!talentsDone_ && TalentDue(cash)) {
        lastVisit_ = missions;
        talentsDone_ = true;
        return TapOn("Canvas/MainMenuPanel/talentBtn");
    }
    return {};
}

ProgressionBot::Action ProgressionBot::Talents(double now, std::optional<int> cash, int missions) {
    // Tested before the roulette wait, so a result is taken as soon as it shows.
    if (Shown(kTalents + "UnlockedPopup")) {
        const std::string name = TextOf(kTalents + "UnlockedPopup/popupTitle");
        // Compares the cards now with the labels kept when the upgrade was tapped.
        const int level = RaisedLevel(name, cardLevels_);
        upgrades_.push_back({name, level, paying_, missions});
        Line("upgraded talent " + name + (level ? " to level " + std::to_string(level) : " (at its top already)") +
             " for " + std::to_string(paying_));
        // The result has arrived, so the wait ends and the next look reads the new price.
        rouletteTappedAt_ = -1;
        return TapOn(kTalents + "UnlockedPopup");
    }
    // A negative time means that no roulette is running.
    if (rouletteTappedAt_ >= 0) {
        if (now - rouletteTappedAt_ < kRouletteWait) return {Step::Wait, {}};
        rouletteTappedAt_ = -1;  // no result: the balance was lower than the bot thought
        // Using up the allowance makes this same look fall through to the close button instead of
        // tapping the upgrade again.
        upgradesThisVisit_ = kUpgradesPerVisit;
    }
    const std::string price = TextOf(kTalents + "upgradePriceText");
    talentsFull_ = price == "Full";
    talentPrice_ = talentsFull_ ? std::nullopt : Number(price);
    // TalentDue accepts an unknown price, so the separate price test is needed before the value is
    // read below.
    if (upgradesThisVisit_ < kUpgradesPerVisit && TalentDue(cash) && talentPrice_ &&
        Tappable(kTalents + "upgradeBtn")) {
        ++upgradesThisVisit_;
        paying_ = *talentPrice_;
        // Must be read before the tap; afterwards the old levels could no longer be compared.
        cardLevels_ = CardLevels();
        rouletteTappedAt_ = now;
        return TapOn(kTalents + "upgradeBtn");
    }
    // Starts the next visit with a full allowance.
    upgradesThisVisit_ = 0;
    talentsDone_ = true;
    return TapOn(kTalents + "TalentCloseBtn");
}

ProgressionBot::Action ProgressionBot::Team(std::optional<int> cash, int missions) {
    // Sets up a new pass over the team. The lowest price is forgotten too, since its owner may
    // have been bought since.
    if (!teamVisit_) {
        teamVisit_ = true;
        teamSeen_ = true;
        entry_ = kTeamMemberCount - 1;  // the best first
        inspect_ = true;
        cheapestUnowned_.reset();
        buying_.reset();
    }
    const std::string entryPath = kTeam + "TeamEntries/TeamEntry_" + std::to_string(entry_ + 1);
    // Selects the entry first and leaves the reading to the next look, so the name, price and
    // buttons belong to this entry.
    if (inspect_) {
        inspect_ = false;
        return TapOn(entryPath);
    }
    const std::string name = TextOf(kTeam + "teamStats/memberName");
    bool finished = false;
    if (Tappable(kTeam + "TeamSelectBtn")) {
        // The select button on an entry just paid for shows that the purchase went through, so it
        // is booked here, once.
        if (buying_) {
            teamMates_.push_back({*buying_, 0, buyingPrice_, missions});
            Line("bought team mate " + *buying_ + " for " + std::to_string(buyingPrice_));
            buying_.reset();
        }
        ++equips_;
        Line("equipped team mate " + name);
        // If the screen stays open, the next look starts again at the top entry and can leave
        // through the Equipped mark.
        teamVisit_ = false;
        return TapOn(kTeam + "TeamSelectBtn");
    }
    if (Tappable(kTeam + "TeamPurchaseBtn")) {
        const std::optional<int> price = Number(TextOf(kTeam + "teamStats/memberPrice"));
        // After a buy tap the same entry is looked at again. If it still offers the purchase while
        // buying_ is set, the purchase failed and the code below gives it up.
        if (!buying_ && price && cash && *price <= *cash / kTeamShare) {
            buying_ = name;
            buyingPrice_ = *price;
            return TapOn(kTeam + "TeamPurchaseBtn");
        }
        buying_.reset();  // a purchase refused: the balance was lower than the bot thought
        // Keeps the lowest price among those passed over: 5000 and then 3000 leaves 3000, which
        // TeamDue weighs against the balance.
        if (price) cheapestUnowned_ = std::min(cheapestUnowned_.value_or(*price), *price);
    } else if (Shown(entryPath + "/Equipped")) {
        finished = true;  // the best it owns is on already
    }
    // Moves down one entry, and the wait leaves its tap to the next look. At the lowest entry, or
    // once the equipped one is found, the visit ends.
    if (!finished && entry_ > 0) {
        --entry_;
        inspect_ = true;
        return {Step::Wait, {}};
    }
    teamVisit_ = false;
    teamDone_ = true;
    return TapOn(kTeam + "TeamBackBtn");
}

AutoplayProgression ReadProgression(const ProgressionBot& bot) {
    AutoplayProgression p;
    // Levels come from the store rather than from the noted upgrades, so changes made in other
    // ways are included.
    for (int k = 0; k < GameConfiguration::TalentSlotCount; ++k)
        p.talentLevels[static_cast<std::size_t>(k)] =
            GameConfiguration::GetIntegerKeyValue(GameConfiguration::ItemLevelKey(k));
    p.combatValue = GameConfiguration::GetIntegerKeyValue(PrefKey::CombatValue);
    p.teamMember = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_TEAM_MEMBER);
    // Names for the report only: a content file that does not read leaves them out.
    if (auto text = engine::Resources::LoadText(kTalentsFile))
        if (auto talents = ReadTalentsContent(kTalentsFile, *text); talents.ok())
            for (const TalentContent& t : talents.records->talents) p.talentNames.push_back(t.name);
    if (auto text = engine::Resources::LoadText(kTeamFile))
        if (auto team = ReadTeamContent(kTeamFile, *text);
            team.ok() && p.teamMember >= 0 && p.teamMember < static_cast<int>(team.records->size()))
            p.teamMateName = (*team.records)[static_cast<std::size_t>(p.teamMember)].name;
    p.upgrades = bot.upgrades();
    p.teamMates = bot.teamMates();
    p.equips = bot.equips();
    return p;
}

std::string ProgressionText(const AutoplayProgression& p) {
    std::ostringstream out;
    int spent = 0;
    for (const auto& u : p.upgrades) spent += u.price;
    out << "talents:";
    for (std::size_t k = 0; k < p.talentLevels.size(); ++k)
        out << (k ? ", " : " ") << (k < p.talentNames.size() ? p.talentNames[k] : std::to_string(k)) << ' '
            << p.talentLevels[k];
    out << " (combat " << p.combatValue << "; " << p.upgrades.size() << " upgrades for " << spent << ")\n";
    out << "team mate: " << (p.teamMateName.empty() ? std::to_string(p.teamMember) : p.teamMateName) << " (bought";
    if (p.teamMates.empty()) out << " none";
    for (std::size_t i = 0; i < p.teamMates.size(); ++i)
        out << (i ? ", " : " ") << p.teamMates[i].what << " for " << p.teamMates[i].price;
    out << ")\n";
    return out.str();
}

engine::Json ProgressionJson(const AutoplayProgression& p) {
    auto buys = [](const std::vector<AutoplayProgressionBuy>& list, bool levels) {
        engine::Json out = engine::Json::array();
        for (const auto& b : list) {
            engine::Json j = {{"name", b.what}, {"price", b.price}, {"afterMission", b.afterMission}};
            // Team mates have no level, so the field is written for talents alone.
            if (levels) j["level"] = b.level;
            out.push_back(std::move(j));
        }
        return out;
    };
    return {{"talents",
             {{"levels", p.talentLevels},
              {"names", p.talentNames},
              {"combat", p.combatValue},
              {"upgrades", buys(p.upgrades, true)}}},
            {"teamMate",
             {{"index", p.teamMember},
              {"name", p.teamMateName},
              {"bought", buys(p.teamMates, false)},
              {"equips", p.equips}}}};
}

}  // namespace squad
