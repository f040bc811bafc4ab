#include "desktop/url_opener.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/device/application.h"
#include "platform/settings/settings.h"

namespace squad::desktop {

namespace {

constexpr double kNoticeSeconds = 5.0;
constexpr std::size_t kNoticesShown = 3;
constexpr std::size_t kSaidKept = 64;

std::string LowerScheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

bool OpenWithSystem(const std::string& url, std::string* error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    *error = SDL_GetError();
    return false;
}

UrlAction UrlActionFor(std::string_view url) {
    // The engine checked the address already; checked again here because this is the door
    // to the system's handler.
    if (!engine::Application::IsOpenableURL(url)) return UrlAction::Refused;
    // The game's store pages (the rating's and the package's) are web addresses too; there is
    // no store on a desktop to take them, so they are shown like the store's own scheme.
    const engine::Settings& settings = engine::Settings::Current();
    for (const std::string* store : {&settings.storeUrl, &settings.storeSchemeUrl})
        if (!store->empty() && url.substr(0, store->size()) == *store) return UrlAction::StoreNotice;
    std::string scheme = LowerScheme(url);
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return UrlAction::System;
    return UrlAction::StoreNotice;
}

void UrlOpener::Poll(double now) {
    const auto& opened = engine::Application::OpenedURLs();
    // The record keeps its newest entries only: when it dropped older ones, the newest is new.
    if (handled_ > opened.size()) handled_ = opened.empty() ? 0 : opened.size() - 1;
    for (; handled_ < opened.size(); ++handled_) {
        const std::string& url = opened[handled_];
        std::string text;
        switch (UrlActionFor(url)) {
            case UrlAction::System: {
                std::string why;
                if (!handToSystem_) {
                    text = "Would open " + url;
                } else if (open_(url, &why)) {
                    text = "Opened " + url;
                } else {
                    text = "Could not open " + url + ": " + why;
                    engine::Log::Warning(text);
                }
                break;
            }
            case UrlAction::StoreNotice: text = "Store page (not opened on the desktop): " + url; break;
            case UrlAction::Refused: text = "Refused address " + url; break;
        }
        notices_.push_back({text, now + kNoticeSeconds});
        said_.insert(said_.begin(), text);
        if (said_.size() > kSaidKept) said_.pop_back();
    }
    notices_.erase(std::remove_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.until < now; }),
                   notices_.end());
    if (notices_.size() > kNoticesShown) notices_.erase(notices_.begin(), notices_.end() - kNoticesShown);
}

void UrlOpener::Draw(ImDrawList& list, int width, double) const {
    float y = 36;
    for (const Notice& n : notices_) {
        ImVec2 size = ImGui::CalcTextSize(n.text.c_str());
        float x = (static_cast<float>(width) - size.x) / 2;
        list.AddRectFilled({x - 8, y - 4}, {x + size.x + 8, y + size.y + 4}, IM_COL32(20, 40, 70, 230), 4);
        list.AddText({x, y}, IM_COL32(255, 255, 255, 255), n.text.c_str());
        y += size.y + 12;
    }
}

}  // namespace squad::desktop
