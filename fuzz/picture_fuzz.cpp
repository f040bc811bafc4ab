// Picture bytes through the picture module: pixels within the limits or an error text.
// Small limits keep each run fast and reach the size checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/core/log.h"
#include "platform/image/picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PictureLimits limits;
    limits.maxWidth = 512;
    limits.maxHeight = 512;
    engine::DecodedPicture p = engine::DecodePicture(std::span<const std::uint8_t>(data, size), limits);
    if (p.ok()) {
        const auto& t = *p.texture;
        if (t.width <= 0 || t.height <= 0 || t.width > limits.maxWidth || t.height > limits.maxHeight) std::abort();
        if (t.rgba.size() != static_cast<std::size_t>(t.width) * t.height * 4) std::abort();
    } else if (p.error.empty()) {
        std::abort();
    }
    engine::Log::ClearCapture();
    return 0;
}
