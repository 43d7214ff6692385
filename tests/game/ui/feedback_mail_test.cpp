// The feedback mail's address: percent-encoding that keeps any text intact, the report's
// exact lines, and the guard against support addresses that would add header fields.
#include <gtest/gtest.h>

#include <map>

#include "game/ui/feedback_mail.h"
#include "platform/device_info.h"

namespace vindrel {
namespace {

// Checks the mail text by round trip: the tests feed the builders device facts and awkward
// characters, then take the finished address apart again and compare the pieces with what went in.
// FakeDevice supplies the facts as plain strings that a test sets before it asks for the body.
// Fields splits the address and hands each value to Decode, and both raise test failures for text
// a mail program could misread.
struct FakeDevice final : DeviceInfo {
    std::string model, os, language;
    std::string DeviceModel() const override { return model; }
    std::string OperatingSystem() const override { return os; }
    std::string SystemLanguage() const override { return language; }
};

// Decodes %XX; anything but unreserved characters and complete escapes fails the test.
std::string Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both hex digits must lie inside the text: with size 3 a percent sign at index 0
            // passes, since 0 + 2 < 3, and one at index 1 is cut.
            if (i + 2 >= text.size()) {
                ADD_FAILURE() << "cut escape in " << text;
                break;
            }
            // Each escape gives one byte, so "%C3%A9" becomes C3 and A9, which together are é
            // again.
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // The cast matters because isalnum is undefined for negative values, which bytes above
            // 127 are where char is signed.
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
                        c == '~')
                << "'" << c << "' left unencoded in " << text;
            out += c;
        }
    }
    return out;
}

// "mailto:ADDRESS?k=v&k=v" split into the address and its decoded header fields.
std::map<std::string, std::string> Fields(const std::string& url, std::string& address) {
    std::map<std::string, std::string> fields;
    EXPECT_EQ(url.rfind("mailto:", 0), 0u) << url;
    const size_t query = url.find('?');
    // "mailto:" has 7 characters, so the address runs from index 7 for query - 7 characters, up to
    // the question mark.
    address = url.substr(7, query - 7);
    std::string rest = url.substr(query + 1);
    size_t start = 0;
    // With <= a trailing & still yields an empty last pair, which then fails the check for an
    // equals sign.
    while (start <= rest.size()) {
        size_t end = rest.find('&', start);
        if (end == std::string::npos) end = rest.size();
        const std::string pair = rest.substr(start, end - start);
        const size_t eq = pair.find('=');
        EXPECT_NE(eq, std::string::npos) << pair;
        // Checked before the assignment below, which would silently replace the earlier value.
        EXPECT_FALSE(fields.count(pair.substr(0, eq))) << "field twice: " << pair;
        // Decoding comes after the splitting, so an encoded & or = inside a value is never taken
        // for a separator.
        fields[pair.substr(0, eq)] = Decode(pair.substr(eq + 1));
        start = end + 1;
    }
    return fields;
}

TEST(FeedbackMail, EncodesEveryByteButTheUnreservedOnes) {
    // The texts are std::string because one starts with a zero byte; its explicit length of 2
    // keeps both bytes.
    const struct {
        std::string text, encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"line\r\nnext", "line%0D%0Anext"},
        {"?&=#%+/:@;,'!*()", "%3F%26%3D%23%25%2B%2F%3A%40%3B%2C%27%21%2A%28%29"},
        {"é", "%C3%A9"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"😀", "%F0%9F%98%80"},
        {std::string("\0\x7F", 2), "%00%7F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeUriComponent(c.text), c.encoded) << c.text;
        EXPECT_EQ(Decode(EncodeUriComponent(c.text)), c.text);
    }
}

TEST(FeedbackMail, TheReportHasItsLinesInOrder) {
    FakeDevice device;
    device.model = "Pixel 7";
    device.os = "Android 14";
    device.language = "Chinese";
    EXPECT_EQ(FeedbackMailBody(&device),
              "\n\n-----------------------------\n\n"
              "Device   : Pixel 7\n"
              "OS       : Android 14\n"
              "Ver      : 1.1.2\n"
              "Language : Chinese\n");
}

TEST(FeedbackMail, WithoutFactsEachLineSaysUnknownAndNoFactBreaksALine) {
    EXPECT_EQ(FeedbackMailBody(nullptr),
              "\n\n-----------------------------\n\nDevice   : unknown\nOS       : unknown\n"
              "Ver      : 1.1.2\nLanguage : unknown\n");
    // Each line break turns into one space, so "English\r" keeps a blank at its end, and an empty
    // fact reads the same as a missing device.
    FakeDevice device;
    device.model = "Tab\nlet";
    device.os = "";
    device.language = "English\r";
    EXPECT_EQ(FeedbackMailBody(&device),
              "\n\n-----------------------------\n\nDevice   : Tab let\nOS       : unknown\n"
              "Ver      : 1.1.2\nLanguage : English \n");
}

// Whatever the device reports (emoji, quotes, ampersands that would start a new field), the
// mail program gets back exactly the subject and the body, and nothing else.
TEST(FeedbackMail, SubjectAndBodyComeBackIntactThroughPercentDecoding) {
    FakeDevice device;
    device.model = "Phone 😀 \"Max\" & co?";
    device.os = "OS 1.0 #beta=1%";
    device.language = "Español";
    const std::string subject = "Vindrel: 反馈 ❤️";
    const std::string body = FeedbackMailBody(&device);
    const std::string url = FeedbackMailUrl("support@vindrel.example", subject, body);
    EXPECT_EQ(url.find_first_of(" \n\r\""), std::string::npos) << url;
    std::string address;
    auto fields = Fields(url, address);
    EXPECT_EQ(address, "support@vindrel.example");
    EXPECT_EQ(fields, (std::map<std::string, std::string>{{"subject", subject}, {"body", body}}));
    // The round trip only compares the body with itself; this ties it to the device's model,
    // quotes and ampersand included.
    EXPECT_NE(body.find("Device   : Phone 😀 \"Max\" & co?\n"), std::string::npos);
}

TEST(FeedbackMail, OnlyPlainAddressesAreUsed) {
    // A plain address has exactly one @ with text on both sides; dots and + pass, while ?, &, #,
    // %, spaces and line breaks are refused.
    const struct {
        const char* address;
        bool plain;
    } cases[] = {
        {"support@vindrel.example", true},
        {"first.last+games@mail.vindrel.example", true},
        {"", false},
        {"support", false},
        {"@vindrel.example", false},
        {"support@", false},
        {"a@b@c", false},
        {"support@vindrel.example?cc=other@x.example", false},
        {"support@vindrel.example&body=x", false},
        {"sup port@vindrel.example", false},
        {"support@vindrel.example#x", false},
        {"support%40x@vindrel.example", false},
        {"support@vindrel.example\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlainMailAddress(c.address), c.plain) << "'" << c.address << "'";
}

}  // namespace
}  // namespace vindrel
