/*
 * Turns PNG bytes into pixels stored bottom row first, and pixels into device textures, with the
 * stb_image implementation compiled privately into this unit. Loading a file reads it, then
 * decodes it, and a failure at either step is logged and answered with a checkerboard instead of
 * being passed on. DecodePng logs nothing itself and reports through its return value and error
 * string, so each caller decides what a bad picture means.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "platform/read_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace vindrel {

bool DecodePng(const uint8_t* data, size_t size, Bitmap& out, std::string& error, int channels) {
    // The upper bound is the largest 32-bit int, because stb_image takes the length as an int.
    if (!data || size == 0 || size > 0x7FFFFFFF) {
        error = "empty file";
        return false;
    }
    // Anything but 1 becomes 4, so a request for 3 yields RGBA. stb_image converts to this count
    // whatever the file holds, and the sizes below depend on it rather than on inFile.
    channels = channels == 1 ? 1 : 4;
    int w = 0, h = 0, inFile = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &inFile, channels);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG";
        return false;
    }
    // The output is first written here, so a failed decode leaves the caller's bitmap as it was.
    out.width = w;
    out.height = h;
    out.channels = channels;
    out.rgba.resize(static_cast<size_t>(w) * h * channels);
    const size_t row = static_cast<size_t>(w) * channels;
    // Rows are copied in reverse order: with h = 3, row 0 of the output comes from row 2 of the
    // file.
    for (int y = 0; y < h; ++y) std::memcpy(out.rgba.data() + row * y, pixels + row * (h - 1 - y), row);
    stbi_image_free(pixels);
    return true;
}

Bitmap PlaceholderBitmap(int width, int height) {
    Bitmap img;
    img.width = width > 0 ? width : 64;
    img.height = height > 0 ? height : 64;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    // Eight cells fit the shorter side, so 64 x 64 gives cells of 8 pixels; the minimum of 1
    // avoids dividing by zero below when a side is under 8.
    const int cell = std::max(1, std::min(img.width, img.height) / 8);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
            const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            p[0] = 255, p[1] = magenta ? 0 : 255, p[2] = 255, p[3] = 255;
        }
    return img;
}

Bitmap LoadBitmapOrPlaceholder(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        LogError("image: cannot open " + path + "; showing a placeholder");
        return PlaceholderBitmap();
    }
    Bitmap img;
    std::string error;
    if (!DecodePng(bytes.data(), bytes.size(), img, error)) {
        LogError("image: " + path + " is not a readable PNG (" + error + "); showing a placeholder");
        return PlaceholderBitmap();
    }
    return img;
}

TextureId CreateTexture(RenderDevice& device, const Bitmap& image, TextureFilter filter) {
    if (image.Empty()) {
        LogError("image: cannot make a texture of an empty image");
        return {};
    }
    TextureDesc desc{image.width, image.height, filter};
    desc.alphaOnly = image.channels == 1;
    TextureId id = device.CreateTexture(desc, image.rgba.data());
    if (!id)
        LogError("image: the render device refused a " + std::to_string(image.width) + "x" +
                 std::to_string(image.height) + " texture");
    return id;
}

}  // namespace vindrel
