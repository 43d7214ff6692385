// No platform service: PNG files of read-back frames for desktop and headless runs (screenshots,
// golden images); the web build writes none.
//
// Writes RGBA8 frames as PNG files (screenshots, golden-image diffs).
#pragma once
#include <cstdint>
#include <string>

namespace vindrel::headless {

// `rgba` holds width*height pixels with the bottom row first, as read back from GL.
bool WritePngBottomUp(const std::string& path, int width, int height, const uint8_t* rgba,
                      std::string& error);

}  // namespace vindrel::headless
