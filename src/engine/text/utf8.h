// UTF-8 decoding for text layout: malformed bytes become U+FFFD, one per byte, so a broken
// label shows boxes where it is broken instead of vanishing.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace vindrel {

std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace vindrel
