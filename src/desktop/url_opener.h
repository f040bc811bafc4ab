// Addresses the game opens (engine::Application::OpenURL records the accepted ones) reach the
// desktop here: web and mail addresses go to the system's handler (SDL_OpenURL, no shell);
// store addresses have no store to go to on a desktop, so a notice shows the address instead.
// Every address opened, or not, is also shown for a few seconds at the top of the window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ImDrawList;

namespace squad::desktop {

enum class UrlAction { System, StoreNotice, Refused };
// What the window does with an address the game accepted.
UrlAction UrlActionFor(std::string_view url);

class UrlOpener {
public:
    // `handToSystem` false (scripted sessions): only the notice, nothing is launched.
    explicit UrlOpener(bool handToSystem) : handToSystem_(handToSystem) {}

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
    std::size_t handled_ = 0;
    std::vector<Notice> notices_;
    std::vector<std::string> said_;
};

}  // namespace squad::desktop
