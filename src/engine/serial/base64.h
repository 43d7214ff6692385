// Base64 text of RFC 4648 (standard alphabet, '=' padding), as saved collections use it.
// Decoding skips ASCII white space and rejects anything else outside the alphabet, a length
// that is not a multiple of four and misplaced padding.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vindrel {

std::string Base64Encode(std::span<const uint8_t> bytes);
// The bytes, or nothing when the text is not valid Base64.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace vindrel
