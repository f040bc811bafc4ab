// Picture decoding: PNG and JPG bytes (a download, a packaged file) into RGBA8 pixels that a
// UI Image can show through its Sprite.
//
// Depends on platform/ui (the pixel type is the Sprite's) and, in the .cpp only, stb_image
// built for PNG and JPG alone. Input is untrusted: the byte count, the format (by its magic
// bytes) and the width and height from the header are all checked before any pixel is
// decoded, so a hostile header cannot make it allocate; a bad or cut-off picture comes back
// as an error text, never a crash.
//
//   DecodedPicture p = DecodePicture(request->bytes());
//   if (p) icon->sprite = p.ToSprite("promo_icon"); else Log::Warning(p.error);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/ui/widgets.h"

namespace engine {

// Decoded pixels: width, height and RGBA8 rows top to bottom.
using Texture2D = SpritePixels;

struct PictureLimits {
    std::size_t maxBytes = 16u << 20;
    int maxWidth = 4096;
    int maxHeight = 4096;
};

struct DecodedPicture {
    std::shared_ptr<const Texture2D> texture;  // null on error
    std::string error;                         // empty on success

    bool ok() const { return texture != nullptr; }
    explicit operator bool() const { return ok(); }
    // A sprite named `name` showing these pixels (no pixels when decoding failed).
    Sprite ToSprite(std::string name) const { return Sprite(std::move(name), texture); }
};

DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits = {});

}  // namespace engine
