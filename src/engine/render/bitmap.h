// CPU bitmaps and their textures: PNG decoding (stb_image), the placeholder shown for a
// missing or broken picture, and upload to the render device.
//
// Bitmaps are stored like textures: RGBA8 with row 0 at the bottom (decoded files are flipped),
// or a single channel (a text atlas' distances, uploaded as an alpha-only texture).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render_device.h"

namespace vindrel {

struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;           // 4: RGBA8; 1: one byte a pixel
    std::vector<uint8_t> rgba;  // width * height * channels bytes
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Decodes a PNG in memory into `channels` (4, or 1 for its grey level); false with a reason
// on bad data.
bool DecodePng(const uint8_t* data, size_t size, Bitmap& out, std::string& error, int channels = 4);
// Loads a PNG file; on failure logs an error naming the file and returns the placeholder.
Bitmap LoadBitmapOrPlaceholder(const std::string& path);
// A magenta/white checker, unmistakable on screen.
Bitmap PlaceholderBitmap(int width = 64, int height = 64);
// Creates a texture from an image, alpha-only for a single channel (null id, logged, if the
// device refuses it).
TextureId CreateTexture(RenderDevice& device, const Bitmap& image,
                        TextureFilter filter = TextureFilter::Linear);

}  // namespace vindrel
