// The application as the game sees it: its identifier and version (from the settings),
// opening an address in the system's browser, mail handler or store, and quitting.
//
// Nothing here reaches the system: addresses and quit requests are recorded for the
// front end to act on (the desktop hands accepted addresses to the system opener without
// a shell) and for tests to read. Only http, https, mailto and the store's market scheme
// are accepted, so a bad address from a setting or a document never reaches an opener.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    static std::string identifier();
    static std::string version();

    static void OpenURL(std::string_view url);
    // True when `url` is one the system may be handed.
    static bool IsOpenableURL(std::string_view url);
    // Accepted addresses of this run, oldest first; refused ones are only logged.
    static const std::vector<std::string>& OpenedURLs();
    static const std::vector<std::string>& RefusedURLs();

    static void Quit();
    static bool isQuitRequested();
};

}  // namespace engine
