// See picture.h. stb_image is compiled here, static to this file and cut down to PNG and JPG
// from memory, so no other decoder of the library is reachable from outside input.
#include "platform/image/picture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Every block stb asks for passes here. A decode sets the largest single block its picture
// can need (from the checked width and height and the byte count); a bigger request is
// refused and stb fails with "outofmem". Without it a chunk length claimed in a PNG header,
// or a compressed stream that inflates past the picture's size, makes stb reserve gigabytes
// from a few bytes of input.
thread_local std::size_t tBlockLimit = SIZE_MAX;
thread_local bool tBlockRefused = false;

void* PictureRealloc(void* p, std::size_t n) {
    if (n > tBlockLimit) {
        tBlockRefused = true;
        return nullptr;
    }
    return std::realloc(p, n);
}

}  // namespace
}  // namespace engine

#define STBI_MALLOC(n) engine::PictureRealloc(nullptr, n)
#define STBI_REALLOC(p, n) engine::PictureRealloc(p, n)
#define STBI_FREE(p) std::free(p)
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

// The stb_image of this Debian release trusts a JPG's Huffman tables in two ways that let a
// hostile file reach outside the decoder's arrays: it builds a table without checking that
// its sixteen code counts add up to at most 256 symbols (a write past the table, even when
// only the header is read), and it decodes a scan with a table no DHT segment defined (reads
// through uninitialised offsets). The tables are checked here first, found and read the way
// the decoder finds and reads them: markers are 0xFF (after any fill 0xFF bytes) and a byte
// other than 0x00; a segment's length counts its two length bytes; a DHT segment holds tables
// one after another while its length lasts, and bytes past the end read as 0. A progressive
// scan uses only the tables of its own pass. Returns what is wrong, or nothing.
std::string JpgHuffmanTablesProblem(std::span<const std::uint8_t> b) {
    const std::size_t n = b.size();
    auto at = [&](std::size_t i) -> int { return i < n ? b[i] : 0; };
    bool defined[2][4] = {};  // [DC, AC][table id]
    bool progressive = false;
    std::size_t p = 2;  // past the start-of-image marker
    while (p < n) {
        if (b[p] != 0xFF) {  // entropy-coded data or padding
            ++p;
            continue;
        }
        while (p < n && b[p] == 0xFF) ++p;
        if (p >= n) break;
        const int marker = b[p++];
        if (marker == 0xD9) break;  // end of image: the decoder reads no further
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        const int length = at(p) << 8 | at(p + 1);
        if (marker == 0xC2) progressive = true;
        if (marker == 0xC4) {
            std::size_t i = p + 2;
            for (int left = length - 2; left > 0;) {
                const int tableClass = at(i) >> 4, tableId = at(i) & 15;
                if (tableClass > 1 || tableId > 3) break;  // the decoder refuses this itself
                int symbols = 0;
                for (int k = 1; k <= 16; ++k) symbols += at(i + k);
                if (symbols > 256) return "a Huffman table has more than 256 codes";
                defined[tableClass][tableId] = true;
                i += 17 + static_cast<std::size_t>(symbols);
                left -= 17 + symbols;
            }
        }
        if (marker == 0xDA) {
            const int components = at(p + 2);
            const std::size_t pass = p + 3 + 2 * static_cast<std::size_t>(components);  // Ss, Se, Ah|Al
            const bool needsDc = !progressive || (at(pass) == 0 && at(pass + 2) >> 4 == 0);
            const bool needsAc = !progressive || at(pass) != 0;
            for (int c = 0; c < components; ++c) {
                const int tables = at(p + 4 + 2 * static_cast<std::size_t>(c));
                const int dc = tables >> 4, ac = tables & 15;
                if (dc > 3 || ac > 3) continue;  // the decoder refuses this itself
                if ((needsDc && !defined[0][dc]) || (needsAc && !defined[1][ac]))
                    return "a scan uses a Huffman table that was never defined";
            }
        }
        p += static_cast<std::size_t>(length);
    }
    return {};
}

// stb copies a PNG data chunk into a buffer it makes on the first chunk with bytes, so an
// empty data chunk ahead of the others hands memcpy a null buffer. An empty chunk carries
// nothing: the picture is decoded without them (a copy, made only when there are some).
std::vector<std::uint8_t> WithoutEmptyPngDataChunks(std::span<const std::uint8_t> b) {
    std::vector<std::uint8_t> out;
    std::size_t p = 8, kept = 8;
    bool found = false;
    while (p + 8 <= b.size()) {  // a chunk's length and type; its data and CRC may be cut off
        const std::uint32_t length =
            std::uint32_t(b[p]) << 24 | std::uint32_t(b[p + 1]) << 16 | std::uint32_t(b[p + 2]) << 8 | b[p + 3];
        const bool emptyData = length == 0 && std::equal(b.begin() + static_cast<std::ptrdiff_t>(p + 4),
                                                         b.begin() + static_cast<std::ptrdiff_t>(p + 8), "IDAT");
        if (emptyData) {
            if (!found) out.reserve(b.size());
            found = true;
            out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(kept),
                       b.begin() + static_cast<std::ptrdiff_t>(p));
            kept = std::min(p + 12, b.size());
        }
        if (p + 12 > b.size() || length > b.size() - p - 12) break;  // runs past the end: stb refuses it
        p += 12 + length;
    }
    if (!found) return out;
    out.insert(out.begin(), b.begin(), b.begin() + 8);
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(kept), b.end());
    return out;
}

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

    if (jpg)
        if (std::string problem = JpgHuffmanTablesProblem(bytes); !problem.empty()) return Fail(kind + ": " + problem);
    std::vector<std::uint8_t> cleaned;
    if (!jpg) {
        cleaned = WithoutEmptyPngDataChunks(bytes);
        if (!cleaned.empty()) bytes = cleaned;
    }

    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reading the header needs no block the size of the file.
    tBlockLimit = bytes.size() + (64u << 10);
    tBlockRefused = false;
    const bool header = stbi_info_from_memory(bytes.data(), length, &w, &h, &channels);
    tBlockLimit = SIZE_MAX;
    if (!header)
        return Fail(tBlockRefused ? kind + " header: it asks for more memory than its size allows"
                                  : Reason(kind + " header", jpg));
    if (w <= 0 || h <= 0) return Fail(kind + " header: no pixels");
    if (w > limits.maxWidth || h > limits.maxHeight)
        return Fail("picture of " + std::to_string(w) + "x" + std::to_string(h) + " is over the limit of " +
                    std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight));

    // The largest block a w x h picture needs: 16-bit samples of four channels with the
    // decoder's padding to whole blocks, or the compressed data gathered in one piece.
    const std::size_t paddedPixels = (static_cast<std::size_t>(w) + 32) * (static_cast<std::size_t>(h) + 32);
    tBlockLimit = 16 * paddedPixels + 2 * bytes.size() + (1u << 20);
    tBlockRefused = false;
    int dw = 0, dh = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &dw, &dh, &channels, 4);
    tBlockLimit = SIZE_MAX;
    if (!pixels)
        return Fail(tBlockRefused ? kind + ": it asks for more memory than a " + std::to_string(w) + "x" +
                                        std::to_string(h) + " picture needs"
                                  : Reason(kind, jpg));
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
