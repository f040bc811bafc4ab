/*
 * Decides which addresses the game may open and keeps what it asked for in per-run state. OpenURL
 * passes each address through IsOpenableURL, then adds it to the opened or the refused history and
 * logs the outcome. Both histories and the quit flag live in one ClassState slot, which the
 * accessors read back by reference.
 */
#include "platform/device/application.h"

#include <cctype>

#include "platform/core/class_state.h"
#include "platform/core/history.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"

namespace engine {
namespace {

struct ApplicationState {
    std::vector<std::string> opened;
    std::vector<std::string> refused;
    bool quitRequested = false;
};

ClassState<ApplicationState>& State() {
    static ClassState<ApplicationState> state{};
    return state;
}

// Empty when there is no colon or nothing before it. The cast to unsigned char is needed because
// std::tolower is undefined for negative values.
std::string LowerScheme(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// For log lines: an address that was refused may hold anything.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace

std::string Application::identifier() { return Settings::Current().packageName; }
std::string Application::version() { return Settings::Current().version; }

bool Application::IsOpenableURL(std::string_view url) {
    for (char c : url) {
        // Control characters would let an address smuggle a second line to whatever opens it.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    std::string scheme = LowerScheme(url);
    // Lowercasing keeps the length, so the scheme's size plus one for the colon finds the rest in
    // the original text.
    std::string_view rest = url.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
    if (scheme == "mailto" || scheme == "market") return !rest.empty();
    return false;
}

void Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        AppendToHistory(State()->refused, std::string(url));
        Log::Warning("Application.OpenURL: refused \"" + Printable(url) +
                     "\" (only http, https, mailto and market addresses)");
        return;
    }
    AppendToHistory(State()->opened, std::string(url));
    // Needs no Printable, since IsOpenableURL has already ruled out control characters.
    Log::Info("Application.OpenURL: " + std::string(url));
}

const std::vector<std::string>& Application::OpenedURLs() { return State()->opened; }
const std::vector<std::string>& Application::RefusedURLs() { return State()->refused; }

void Application::Quit() {
    if (!State()->quitRequested) Log::Info("Application.Quit");
    State()->quitRequested = true;
}

bool Application::isQuitRequested() { return State()->quitRequested; }

}  // namespace engine
