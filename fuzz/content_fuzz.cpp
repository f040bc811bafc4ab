// One content file kind (SQUAD_CONTENT_KIND, set by the build) read from fuzzed text. A wrong
// file must come back as a ContentError naming the problem; anything else escaping the
// reader (another exception, a sanitizer report, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "scenes/content/mission_content.h"
#include "scenes/gameplay_additions.h"
#include "scenes/main_menu_scene.h"
#include "scenes/panels/menu_content.h"
#include "scenes/splash_scene.h"

namespace {

using Reader = void (*)(std::string_view text, const std::string& file);

struct Kind {
    std::string_view name;
    Reader read;
};

constexpr Kind kKinds[] = {
    {"missions", [](std::string_view t, const std::string& f) { (void)ParseMissionsContent(t, f); }},
    {"environments", [](std::string_view t, const std::string& f) { (void)ParseEnvironmentsContent(t, f); }},
    {"shop", [](std::string_view t, const std::string& f) { (void)ParseShopContent(t, f); }},
    {"level_objects", [](std::string_view t, const std::string& f) { (void)ParseLevelObjectsContent(t, f); }},
    {"infinite", [](std::string_view t, const std::string& f) { (void)ParseInfiniteContent(t, f); }},
    {"main_menu", [](std::string_view t, const std::string& f) { (void)ParseMainMenuContent(t, f); }},
    {"clips", [](std::string_view t, const std::string& f) { (void)ParseClipsContent(t, f); }},
};

Reader FindReader() {
    for (const Kind& k : kKinds)
        if (k.name == SQUAD_CONTENT_KIND) return k.read;
    std::fprintf(stderr, "no reader for content kind %s\n", SQUAD_CONTENT_KIND);
    std::abort();
}

const Reader kRead = FindReader();
const std::string kFile = std::string("content/") + SQUAD_CONTENT_KIND + ".json";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        kRead(text, kFile);
    } catch (const engine::ContentError& e) {
        if (e.message.empty()) std::abort();  // a refusal must say why
    }
    engine::Log::ClearCapture();
    return 0;
}
