// CPU bitmaps and their textures: PNG decoding (stb_image), the placeholder shown for a
// missing or broken picture, and upload to the render device.
//
// Bitmaps are stored like textures: RGBA8 with row 0 at the bottom (decoded files are flipped).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render_device.h"

namespace vindrel {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Decodes a PNG in memory; false with a reason on bad data.
bool DecodePng(const uint8_t* data, size_t size, Bitmap& out, std::string& error);
// Loads a PNG file; on failure logs an error naming the file and returns the placeholder.
Bitmap LoadBitmapOrPlaceholder(const std::string& path);
// A magenta/white checker, unmistakable on screen.
Bitmap PlaceholderBitmap(int width = 64, int height = 64);
// Creates a texture from an image (null id, logged, if the device refuses it).
TextureId CreateTexture(RenderDevice& device, const Bitmap& image,
                        TextureFilter filter = TextureFilter::Linear);

}  // namespace vindrel
