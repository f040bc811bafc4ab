// Addresses the game opens (engine::Application::OpenURL records the accepted ones) reach the
// desktop here: web and mail addresses go to the system's handler (SDL_OpenURL, no shell);
// store addresses (the store's own scheme, and the settings' store pages, web addresses
// though they are) have no store to go to on a desktop, so a notice shows the address instead.
// Every address opened, or not, is also shown for a few seconds at the top of the window.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ImDrawList;

namespace squad::desktop {

enum class UrlAction { System, StoreNotice, Refused };
// What the window does with an address the game accepted.
UrlAction UrlActionFor(std::string_view url);

// Hands an address to the system; false with the reason when the system could not take it.
using SystemOpener = std::function<bool(const std::string& url, std::string* error)>;
// SDL_OpenURL: the desktop's browser or mail program, started without a shell.
bool OpenWithSystem(const std::string& url, std::string* error);

class UrlOpener {
public:
    // `handToSystem` false (scripted sessions): only the notice, nothing is launched.
    explicit UrlOpener(bool handToSystem, SystemOpener open = OpenWithSystem)
        : handToSystem_(handToSystem), open_(std::move(open)) {}

    void RunStarted() { handled_ = 0; }
    // Acts on the addresses opened since the last call; `now` is the wall clock in seconds.
    void Poll(double now);
    void Draw(ImDrawList& list, int width, double now) const;
    // Newest first: what the notices said, for the developer overlay and tests.
    const std::vector<std::string>& said() const { return said_; }

private:
    struct Notice {
        std::string text;
        double until = 0;
    };
    bool handToSystem_;
    SystemOpener open_;
    std::size_t handled_ = 0;
    std::vector<Notice> notices_;
    std::vector<std::string> said_;
};

}  // namespace squad::desktop
