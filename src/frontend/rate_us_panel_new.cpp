// The rating panel. See rate_us_panel_new.h.
#include "frontend/rate_us_panel_new.h"

#include <cctype>

#include "mission/game_stat.h"
#include "platform/device/application.h"
#include "platform/settings/settings.h"
#include "services/native_dialogs.h"

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The mail link takes the texts as they stand, so each must already be a valid piece of
// one: a character that would end the field early ('&', '#', and '?' in the address) or
// that no address may carry raw (blanks, controls, bytes past ASCII) would let a setting
// add header fields or break the link. Returns the first fault, or empty.
std::string LinkPartFault(std::string_view text, bool isAddress) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size()) return "a '%' that starts no escape";
            if (!IsHex(text[i + 1]) || !IsHex(text[i + 2])) return "a '%' that starts no escape";
            i += 2;
            continue;
        }
        if (c <= 0x20 || c >= 0x7f) return "a blank, control or non-ASCII character (percent-encode it)";
        if (c == '&' || c == '#' || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' ||
            c == '}' || c == '|')
            return std::string("the character '") + static_cast<char>(c) + "' (percent-encode it)";
        if (isAddress && c == '?') return "the character '?'";
    }
    return {};
}

}  // namespace

void RateUsPanelNew::Awake() {
    if (email.empty()) email = engine::Settings::Current().feedbackMail;
    for (auto& star : fillStars) Show(star, false);
}

void RateUsPanelNew::Check_Star_Count(int n) {
    for (auto& star : fillStars) Show(star, false);
    if (n >= 0 && n <= 4) {
        for (int i = 0; i <= n; ++i)
            if (static_cast<std::size_t>(i) < fillStars.size()) Show(fillStars[static_cast<std::size_t>(i)], true);
        if (fillStars.size() < 5) engine::Log::Warning("RateUsPanelNew: fewer than five filled stars in the scene");
        totalStars = n + 1;
        Show(yesBTN, true);
        Show(noBTN, true);
        gameObject()->SetActive(false);
        if (n >= 3) SendEmail_Or_Open_PlayStore();
    }
    if (auto* outcome = GameStat::instance->get())
        outcome->LevelCompletePanelActive();
    else
        engine::Log::Warning("RateUsPanelNew: no outcome controller to show the level-complete panel");
}

std::string RateUsPanelNew::FeedbackMailAddress() const {
    if (email.empty()) {
        engine::Log::Error("RateUsPanelNew: the feedback address (setting feedbackMail) is empty; no mail opened");
        return {};
    }
    const std::pair<const char*, const std::string*> parts[] = {
        {"address", &email}, {"subject", &subject}, {"body", &body}};
    for (const auto& [name, text] : parts) {
        const std::string fault = LinkPartFault(*text, std::string_view(name) == "address");
        if (!fault.empty()) {
            engine::Log::Error(std::string("RateUsPanelNew: the feedback mail's ") + name + " holds " + fault +
                               "; no mail opened");
            return {};
        }
    }
    return "mailto:" + email + "?subject=" + subject + "&body=" + body;
}

void RateUsPanelNew::SendEmail() {
    const std::string address = FeedbackMailAddress();
    if (!address.empty()) engine::Application::OpenURL(address);
}

void RateUsPanelNew::SendEmail_Or_Open_PlayStore() {
    engine::Application::OpenURL(TarkNativeRateUs::RatePageAddress());
}
