// Picture decoding: PNG and JPG encoded here with stb_image_write, then the inputs that must
// come back as an error text (empty, not a picture, truncated, over the byte or size limits).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image/picture.h"
#include "support/encoded_picture.h"

using namespace engine;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// 3x2: each pixel (x, y) is (10x, 100y, 7, 255 - x) so a wrong row or column order shows.
Bytes Pixels3x2() {
    Bytes rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            rgba.insert(rgba.end(), {std::uint8_t(10 * x), std::uint8_t(100 * y), 7, std::uint8_t(255 - x)});
    return rgba;
}

Bytes Png3x2() { return ToBytes(picturetest::EncodePng(3, 2, Pixels3x2())); }

Bytes Jpg16x8() {
    Bytes rgb;
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {200, 40, 90});
    return ToBytes(picturetest::EncodeJpg(16, 8, rgb, 95));
}

// A PNG signature and a header chunk claiming w x h; no pixel data follows.
Bytes PngHeaderClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // 8-bit RGBA, then a (dummy) CRC
    return b;
}

// The JPG with its first Huffman table's sixteen code counts set to 255: 4,080 symbols, where
// a table has room for 256.
Bytes JpgWithOversizedHuffmanTable(Bytes b) {
    for (std::size_t i = 2; i + 21 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC4) {
            std::fill(b.begin() + static_cast<std::ptrdiff_t>(i + 5), b.begin() + static_cast<std::ptrdiff_t>(i + 21),
                      255);
            return b;
        }
    ADD_FAILURE() << "no Huffman table in the JPG";
    return b;
}

// A chunk of `length` (as claimed) and type `type` carrying `data`, with a dummy CRC.
void AppendChunk(Bytes& b, const char* type, const Bytes& data, std::uint32_t length) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(length >> s));
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), {0, 0, 0, 0});
}

// A 1x1 PNG whose pixel data inflates to 8 MiB: a few kilobytes that ask for megabytes.
Bytes PngInflatingFarPastItsSize() {
    Bytes zeros(8u << 20, 0);
    int size = 0;
    unsigned char* z = stbi_zlib_compress(zeros.data(), static_cast<int>(zeros.size()), &size, 9);
    Bytes b = PngHeaderClaiming(1, 1);
    AppendChunk(b, "IDAT", Bytes(z, z + size), static_cast<std::uint32_t>(size));
    STBIW_FREE(z);
    AppendChunk(b, "IEND", {}, 0);
    return b;
}

// The PNG with an empty data chunk ahead of its own: the same picture.
Bytes WithEmptyDataChunkFirst(const Bytes& png) {
    Bytes b(png.begin(), png.begin() + 33);  // the signature and the header chunk
    AppendChunk(b, "IDAT", {}, 0);
    b.insert(b.end(), png.begin() + 33, png.end());
    return b;
}

// A 4x2 PNG whose data chunk claims two gigabytes and holds a few bytes.
Bytes PngChunkClaiming2GiB() {
    Bytes b = PngHeaderClaiming(4, 2);
    AppendChunk(b, "IDAT", {0x78, 0x5E, 1, 2, 3, 4}, 0x7FFFFFF0u);
    return b;
}

// The JPG with its Huffman table segments removed: its scan then uses tables never defined.
Bytes JpgWithoutHuffmanTables(const Bytes& jpg) {
    Bytes b(jpg.begin(), jpg.begin() + 2);
    for (std::size_t i = 2; i + 4 <= jpg.size();) {
        const std::size_t length = std::size_t(jpg[i + 2]) << 8 | jpg[i + 3];
        if (jpg[i + 1] == 0xDA) {  // the scan: the rest as it is
            b.insert(b.end(), jpg.begin() + static_cast<std::ptrdiff_t>(i), jpg.end());
            return b;
        }
        if (jpg[i + 1] != 0xC4)
            b.insert(b.end(), jpg.begin() + static_cast<std::ptrdiff_t>(i),
                     jpg.begin() + static_cast<std::ptrdiff_t>(i + 2 + length));
        i += 2 + length;
    }
    ADD_FAILURE() << "no scan in the JPG";
    return b;
}

Bytes Cut(Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
}

TEST(Picture, PngDecodesToRgbaRowsTopToBottom) {
    DecodedPicture p = DecodePicture(Png3x2());
    ASSERT_TRUE(p) << p.error;
    EXPECT_TRUE(p.error.empty());
    EXPECT_EQ(p.texture->width, 3);
    EXPECT_EQ(p.texture->height, 2);
    EXPECT_EQ(p.texture->rgba, Pixels3x2());
    const std::uint8_t* px = &p.texture->rgba[(1 * 3 + 2) * 4];  // x 2, y 1
    EXPECT_EQ(std::vector<int>(px, px + 4), (std::vector<int>{20, 100, 7, 253}));

    Sprite s = p.ToSprite("icon");
    EXPECT_EQ(s.name, "icon");
    EXPECT_EQ(s.pixels, p.texture);
}

TEST(Picture, EmptyPngDataChunksCarryNothing) {
    DecodedPicture p = DecodePicture(WithEmptyDataChunkFirst(Png3x2()));
    ASSERT_TRUE(p) << p.error;
    EXPECT_EQ(p.texture->rgba, Pixels3x2());
}

TEST(Picture, JpgDecodesToOpaqueRgba) {
    DecodedPicture p = DecodePicture(Jpg16x8());
    ASSERT_TRUE(p) << p.error;
    EXPECT_EQ(p.texture->width, 16);
    EXPECT_EQ(p.texture->height, 8);
    ASSERT_EQ(p.texture->rgba.size(), 16u * 8 * 4);
    const std::uint8_t* px = &p.texture->rgba[(4 * 16 + 5) * 4];
    EXPECT_NEAR(px[0], 200, 6);
    EXPECT_NEAR(px[1], 40, 6);
    EXPECT_NEAR(px[2], 90, 6);
    EXPECT_EQ(px[3], 255);
}

TEST(Picture, BadInputIsAnErrorTextNotAPicture) {
    const Bytes png = Png3x2();
    const Bytes jpg = Jpg16x8();
    PictureLimits small;
    small.maxBytes = png.size() - 1;
    PictureLimits narrow;
    narrow.maxWidth = 2;
    const std::string text = "<html>not a picture</html>";
    const struct {
        const char* name;
        Bytes bytes;
        PictureLimits limits;
        const char* errorHas;
    } cases[] = {
        {"empty", {}, {}, "empty"},
        {"text", Bytes(text.begin(), text.end()), {}, "not a PNG or JPG"},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, {}, "not a PNG or JPG"},
        {"png signature only", Cut(png, 8), {}, "bad PNG picture"},
        {"png cut in its data", Cut(png, png.size() - 20), {}, "bad PNG picture"},
        {"jpg cut after its header", Cut(jpg, 200), {}, "bad JPG picture"},
        {"jpg without its end", Cut(jpg, jpg.size() - 2), {}, "bad JPG picture"},
        {"jpg markers only", Cut(jpg, 4), {}, "bad JPG picture"},
        {"png cut after an empty data chunk", Cut(WithEmptyDataChunkFirst(Png3x2()), 33 + 8), {}, "bad PNG picture"},
        {"png chunk claiming 2 GiB", PngChunkClaiming2GiB(), {}, "more memory than a 4x2 picture needs"},
        {"png inflating past its size", PngInflatingFarPastItsSize(), {}, "more memory than a 1x1 picture needs"},
        {"jpg scan with undefined Huffman tables", JpgWithoutHuffmanTables(jpg), {}, "never defined"},
        {"jpg Huffman table over 256 codes", JpgWithOversizedHuffmanTable(jpg), {}, "more than 256 codes"},
        {"header claims 100000x1", PngHeaderClaiming(100000, 1), {}, "picture"},
        {"header claims 5000x1", PngHeaderClaiming(5000, 1), {}, "over the limit of 4096x4096"},
        {"header claims 0x1", PngHeaderClaiming(0, 1), {}, "bad PNG picture"},
        {"over the byte limit", png, small, "over the limit"},
        {"over a caller's width limit", png, narrow, "over the limit of 2x4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPicture p = DecodePicture(c.bytes, c.limits);
        EXPECT_FALSE(p);
        EXPECT_EQ(p.texture, nullptr);
        EXPECT_NE(p.error.find(c.errorHas), std::string::npos) << p.error;
        EXPECT_FALSE(p.ToSprite("x").pixels);
    }
}

}  // namespace
