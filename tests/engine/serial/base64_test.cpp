/*
 * Checks the Base64 codec both ways on short known texts and on all 256 byte values, then how the
 * decoder skips white space and answers malformed text with an empty optional.
 */
#include "engine/serial/base64.h"

#include <gtest/gtest.h>

namespace vindrel {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), text);
        EXPECT_EQ(Base64Decode(text), Bytes(plain)) << text;
    }
    const std::vector<uint8_t> all = [] {
        std::vector<uint8_t> v(256);
        for (int i = 0; i < 256; ++i) v[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        return v;
    }();
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64, SkipsWhiteSpaceAndRejectsMalformedText) {
    EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy\n"), Bytes("foobar"));
    // Wrong or missing padding, text after the padding, the URL-safe characters - and _, and a
    // control character between two pads: unlike white space, none of these is skipped.
    for (const char* bad :
         {"Zg=", "Z===", "Z", "Zm9", "Zg==Zg==", "Zm9v!", "Zm=v", "=Zm9", "Zm9v-_", "Zg=\x01="}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace vindrel
