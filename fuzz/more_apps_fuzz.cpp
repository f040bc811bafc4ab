// The more-apps document as it arrives from the configuration server, with the group answer
// that picks its array: the input's first line is the group, the rest the document. Whatever
// the bytes, the reader yields at most the capped number of entries, each a package name
// (they go into request paths and store addresses), and the same list every time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crosspromo/cross_promotion_server_controller.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string group(input.substr(0, newline == std::string_view::npos ? 0 : newline));
    const std::string_view document = newline == std::string_view::npos ? input : input.substr(newline + 1);

    bool noted = false;
    auto packages = CrossPromotionServerController::ReadPackages(document, group,
                                                                 [&](const std::string& why) { noted = !why.empty(); });
    if (packages.size() > CrossPromotionServerController::kMaxPromotedApps) std::abort();
    for (const std::string& p : packages)
        if (!CrossPromotionServerController::IsPackageName(p)) std::abort();
    if (packages.empty() && document.size() > CrossPromotionServerController::kMaxDocumentBytes && !noted) std::abort();
    if (CrossPromotionServerController::ReadPackages(document, group) != packages) std::abort();
    engine::Log::ClearCapture();
    return 0;
}
