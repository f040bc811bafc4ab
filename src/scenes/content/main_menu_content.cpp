// Reading and checking the main menu's content. See main_menu_content.h.
#include "scenes/content/main_menu_content.h"

using engine::Json;

namespace {

// Upper limit for one day's prize. Zero is accepted as an amount.
constexpr int kMaxPrizeAmount = 1000000;

// The list itself must have at least one element, but an element may be an empty string. Paths are
// built from both levels, so a wrong third tip is reported as "loading.tips[2]".
std::vector<std::string> Texts(const ContentReader& r, const Json& object, const char* key, const std::string& entry) {
    const Json& list = r.Array(object, key, entry);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(r.String(list[i], r.At(r.Key(entry, key), i), ContentReader::Size::Any));
    return out;
}

}  // namespace

// The loading lists, the daily prizes and the texts are all required, so a file lacking one of
// them is refused and no partly filled record gets out.
MainMenuContent ParseMainMenuContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    MainMenuContent out;

    const Json& loading = r.Object(doc, "loading", "document");
    out.loadingBackgrounds = Texts(r, loading, "backgrounds", "loading");
    out.tips = Texts(r, loading, "tips", "loading");

    const Json& prizes = r.Array(doc, "dailyPrizes", "document");
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const std::string entry = r.At("dailyPrizes", i);
        r.Object(prizes[i], entry);
        engine::dailyrewards::DailyPrize prize;
        // The label may be empty but the key may not. Prizes keep the order of the file.
        prize.label = r.String(prizes[i], "label", entry, ContentReader::Size::Any);
        prize.prefKey = r.String(prizes[i], "key", entry);
        prize.amount = r.Int(prizes[i], "amount", entry, 0, kMaxPrizeAmount);
        out.dailyPrizes.push_back(std::move(prize));
    }

    const Json& t = r.Object(doc, "texts", "document");
    // Each row ties a JSON key to the string member it fills, and each key must be present, though
    // its text may be empty. A new text needs a member and a row here. The pairs are spelled out
    // because the braced list needs elements of one single type.
    for (auto [key, field] : {std::pair{"exitQuestion", &MainMenuContent::exitQuestion},
                              std::pair{"privacyQuestion", &MainMenuContent::privacyQuestion},
                              std::pair{"privacyNotice", &MainMenuContent::privacyNotice},
                              std::pair{"rateUsQuestion", &MainMenuContent::rateUsQuestion},
                              std::pair{"moreGamesQuestion", &MainMenuContent::moreGamesQuestion},
                              std::pair{"rewardBanner", &MainMenuContent::rewardBanner},
                              std::pair{"loadingText", &MainMenuContent::loadingText},
                              std::pair{"dailyRewardTitle", &MainMenuContent::dailyRewardTitle},
                              std::pair{"notEnoughCash", &MainMenuContent::notEnoughCash}})
        out.*field = r.String(t, key, "texts", ContentReader::Size::Any);
    return out;
}

// A refusal comes back as a message in the result. Only content errors are caught, so other
// exceptions still reach the caller.
ContentResult<MainMenuContent> ReadMainMenuContent(const std::string& file, std::string_view text) {
    return ReadContent(file, text, ParseMainMenuContent);
}

// The same parser over the packaged file; here a refusal is thrown on to the caller.
MainMenuContent LoadMainMenuContent() { return LoadContent(kMainMenuFile, ParseMainMenuContent); }
