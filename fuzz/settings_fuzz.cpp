// A settings file read from fuzzed text: the result is settings or a message, never a crash.
// The first line, when it starts with "=", is taken as one override flag ("=key=value"), so
// the flag path is fuzzed together with the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/settings/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> overrides;
    if (text.starts_with('=')) {
        std::size_t end = text.find('\n');
        overrides.emplace_back(text.substr(1, end == std::string_view::npos ? end : end - 1));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    engine::SettingsResult r = engine::LoadSettingsText(text, "fuzz.json", overrides);
    if (!r.ok() && r.error.empty()) std::abort();  // a refusal must say why
    if (r.ok()) (void)engine::ToJson(*r.settings).dump();
    engine::Log::ClearCapture();
    return 0;
}
