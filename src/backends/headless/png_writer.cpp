// PNG files of read-back frames; no platform service.
#include "backends/headless/png_writer.h"

#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace vindrel::headless {

// Copies a frame into top-first row order, since PNG stores the top row first, and has stb encode
// the copy with four channels; failures come back as false with `error` set.
bool WritePngBottomUp(const std::string& path, int width, int height, const uint8_t* rgba,
                      std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "empty image";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * height);
    // With height 3, output rows 0, 1, 2 come from input rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * y, rgba + row * (height - 1 - y), row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace vindrel::headless
