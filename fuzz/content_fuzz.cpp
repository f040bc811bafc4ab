// One content file kind (SQUAD_CONTENT_KIND, set by the build) read from fuzzed text. A wrong
// file must come back as a refusal naming the problem; anything escaping the reader (an
// exception, a sanitizer report, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "scenes/content/clips_content.h"
#include "scenes/content/infinite_content.h"
#include "scenes/content/level_objects_content.h"
#include "scenes/content/main_menu_content.h"
#include "scenes/content/menu_content.h"
#include "scenes/content/missions_content.h"

namespace {

// Reads one document through the kind's non-throwing entry point; the refusal's text, or
// empty when the document was taken.
using Reader = std::string (*)(const std::string& file, std::string_view text);

template <auto Read>
std::string Refusal(const std::string& file, std::string_view text) {
    auto result = Read(file, text);
    if (!result.ok() && result.error.empty()) std::abort();  // a refusal must say why
    return result.error;
}

struct Kind {
    std::string_view name;
    Reader read;
};

constexpr Kind kKinds[] = {
    {"missions", Refusal<ReadMissionsContent>}, {"environments", Refusal<ReadEnvironmentsContent>},
    {"shop", Refusal<ReadShopContent>},         {"level_objects", Refusal<ReadLevelObjectsContent>},
    {"infinite", Refusal<ReadInfiniteContent>}, {"main_menu", Refusal<ReadMainMenuContent>},
    {"clips", Refusal<ReadClipsContent>},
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
    (void)kRead(kFile, text);
    engine::Log::ClearCapture();
    return 0;
}
