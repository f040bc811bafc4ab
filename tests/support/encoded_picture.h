// Pictures encoded in memory, for the tests and benchmarks that need real PNG and JPG bytes
// (a web body, a file on a test server): stb's writer, compiled privately into each user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace picturetest {

inline void AppendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// `rgba`: w x h pixels of four bytes, rows top first.
inline std::string EncodePng(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::string out;
    stbi_write_png_to_func(&AppendTo, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// `rgb`: w x h pixels of three bytes; `quality` 1 to 100.
inline std::string EncodeJpg(int w, int h, const std::vector<std::uint8_t>& rgb, int quality) {
    std::string out;
    stbi_write_jpg_to_func(&AppendTo, &out, w, h, 3, rgb.data(), quality);
    return out;
}

}  // namespace picturetest
