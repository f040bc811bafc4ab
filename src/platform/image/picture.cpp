// See picture.h. stb_image is compiled here, static to this file and cut down to PNG and JPG
// from memory, so no other decoder of the library is reachable from outside input.
#include "platform/image/picture.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string_view>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384  // a second fence behind the caller's limits
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

bool IsPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t magic[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= sizeof magic && std::equal(std::begin(magic), std::end(magic), b.begin());
}

bool IsJpg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

DecodedPicture Fail(std::string why) { return {nullptr, std::move(why)}; }

// stb's reason for the last failure, after what failed. stb probes every format in turn, so a
// JPG that fails without a reason of its own would show the PNG probe's; that one is dropped.
std::string Reason(std::string what, bool jpg) {
    const char* why = stbi_failure_reason();
    if (!why || !*why || (jpg && std::string_view(why) == "bad png sig")) return what;
    return what + ": " + why;
}

}  // namespace

DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
    if (bytes.empty()) return Fail("empty picture");
    if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return Fail("picture of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
                    std::to_string(limits.maxBytes));
    const bool jpg = IsJpg(bytes);
    if (!jpg && !IsPng(bytes)) return Fail("not a PNG or JPG picture");
    const std::string kind = jpg ? "bad JPG picture" : "bad PNG picture";

    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) return Fail(Reason(kind + " header", jpg));
    if (w <= 0 || h <= 0) return Fail(kind + " header: no pixels");
    if (w > limits.maxWidth || h > limits.maxHeight)
        return Fail("picture of " + std::to_string(w) + "x" + std::to_string(h) + " is over the limit of " +
                    std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight));

    int dw = 0, dh = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &dw, &dh, &channels, 4);
    if (!pixels) return Fail(Reason(kind, jpg));
    if (dw != w || dh != h) {  // the header said one thing and the decoder another
        stbi_image_free(pixels);
        return Fail(kind + ": size changed while decoding");
    }
    auto texture = std::make_shared<Texture2D>();
    texture->width = w;
    texture->height = h;
    texture->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return {std::move(texture), {}};
}

}  // namespace engine
