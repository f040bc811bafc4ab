// Reading and checking the side panels' content. See panels_content.h.
#include "scenes/content/panels_content.h"

using engine::Json;

namespace {
constexpr int kMaxPrice = 1000000;
constexpr std::size_t kMaxPlayers = 50;
}  // namespace

// Fields are filled in the order of the document's sections, and the reader carries the file's
// name into what it reports. A wrong value ends the parse through the reader, so a caller does not
// get a half-filled PanelsContent.
PanelsContent ParsePanelsContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    PanelsContent out;

    const Json& shop = r.Object(doc, "grenadeMedic", "document");
    // A free unit would hand out stock for nothing on every tap.
    out.grenadePrice = r.Int(shop, "grenadePrice", "grenadeMedic", 1, kMaxPrice);
    out.medicKitPrice = r.Int(shop, "medicKitPrice", "grenadeMedic", 1, kMaxPrice);
    out.grenadeDescription = r.String(shop, "grenadeDescription", "grenadeMedic", ContentReader::Size::Any);
    out.medicKitDescription = r.String(shop, "medicKitDescription", "grenadeMedic", ContentReader::Size::Any);

    const Json& ranking = r.Object(doc, "ranking", "document");
    const Json& players = r.Array(ranking, "players", "ranking");
    // The count is checked before any entry is read. An empty ranking falls below the lower bound
    // of 1, and 51 players exceed the upper one.
    r.InRange(players.size(), std::size_t{1}, kMaxPlayers, "ranking.players");
    for (std::size_t i = 0; i < players.size(); ++i) {
        const std::string entry = r.At("ranking.players", i);
        r.Object(players[i], entry);
        // The braces fill RankingPlayerContent by position: name, icon, rank. All three are
        // strings, so reordering the struct's fields would still compile and swap the values.
        out.rankingPlayers.push_back({r.String(players[i], "name", entry), r.String(players[i], "icon", entry, ""),
                                      r.String(players[i], "rank", entry, "")});
    }
    return out;
}

ContentResult<PanelsContent> ReadPanelsContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParsePanelsContent);
}

PanelsContent LoadPanelsContent() { return LoadContent(kPanelsFile, ParsePanelsContent); }
