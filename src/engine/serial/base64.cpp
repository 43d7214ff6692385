/*
 * Converts between bytes and Base64 text by packing three bytes into a 24-bit number and splitting
 * it into four 6-bit values, or the reverse. The encoder handles a short tail after its loop. The
 * decoder collects one group at a time and gives up the whole result at the first character it
 * refuses.
 */
#include "engine/serial/base64.h"

namespace vindrel {

namespace {
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += ALPHABET[(n >> 6) & 63];
        out += ALPHABET[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits and '=' fills the group: the single byte 0x4D gives
        // indexes 19 and 16, so "TQ==".
        uint32_t n = uint32_t{bytes[i]} << 16;
        if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += rest == 2 ? ALPHABET[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;
    int count = 0;    // sextets in the current group
    int padding = 0;  // '=' seen; only white space may follow the group they end
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (padding > 0 && count == 0) return std::nullopt;  // data after the final group
        if (c == '=') {
            // One sextet holds 6 bits, too few for a byte, so '=' can only stand third or fourth.
            if (count < 2) return std::nullopt;
            ++padding;
            quad <<= 6;
        } else {
            const int v = Sextet(c);
            if (v < 0 || padding > 0) return std::nullopt;
            quad = (quad << 6) | static_cast<uint32_t>(v);
        }
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(quad >> 16));
            // Each '=' takes one byte off the group: "TQ==" pushes just 0x4D.
            if (padding < 2) out.push_back(static_cast<uint8_t>(quad >> 8));
            if (padding < 1) out.push_back(static_cast<uint8_t>(quad));
            quad = 0;
            count = 0;
        }
    }
    // A group cut short, such as "TQ=", is refused.
    if (count != 0) return std::nullopt;
    return out;
}

}  // namespace vindrel
