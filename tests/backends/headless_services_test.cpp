// The desktop and headless targets' small services: the machine's description for the
// feedback mail and the logging URL opener's scheme rule.
#include <gtest/gtest.h>

#include "backends/headless/logging_url_opener.h"
#include "backends/headless/posix_device_info.h"
#include "engine/log.h"

namespace vindrel {
namespace {

// Only the part before the first underscore or dot picks the name, whatever its case: "EN_us"
// gives English, and "de_AT.UTF-8@euro" loses region, encoding and modifier. "C", "POSIX" and an
// empty locale count as English, while a code with no known name comes back as it is, so "tlh_XX"
// gives "tlh".
TEST(PosixDeviceInfo, TheLocalesLanguageIsNamedInEnglish) {
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {
        {"zh_CN.UTF-8", "Chinese"},
        {"ja_JP.eucJP", "Japanese"},
        {"de_AT.UTF-8@euro", "German"},
        {"pt_BR", "Portuguese"},
        {"EN_us", "English"},
        {"fr", "French"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"tlh_XX", "tlh"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosixDeviceInfo::LanguageNameOfLocale(c.locale), c.name) << c.locale;
}

// The value may stand in double quotes, single quotes or none, and backslash escapes inside it are
// undone. NAME never stands in for a missing PRETTY_NAME: the Alpine text gives an empty string.
TEST(PosixDeviceInfo, TheDistributionsPrettyNameIsReadFromOsRelease) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
        {"PRETTY_NAME=Gentoo\n", "Gentoo"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\$5\"\n", "Say \"hi\" $5"},
        {"ID=alpine\nNAME=Alpine\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PosixDeviceInfo::PrettyNameOfOsRelease(c.text), c.name) << c.text;
}

// The scheme alone does not decide: a raw space or line break refuses even an https or mailto
// address, since a line break could start another mail header. The encoded "%0A" in the support
// address passes.
TEST(LoggingUrlOpener, OnlyWebAndMailAddressesAreTaken) {
    const struct {
        const char* url;
        bool taken;
    } cases[] = {
        {"https://vindrel.example/follow", true},
        {"http://vindrel.example", true},
        {"mailto:support@vindrel.example?subject=Vindrel&body=%0A", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://vindrel.example/a b", false},
        {"mailto:a@b.example\nBcc: c@d.example", false},
        {"", false},
    };
    LogCapture log;
    LoggerSink sink;
    LoggingUrlOpener opener(&sink);
    for (const auto& c : cases) {
        EXPECT_EQ(opener.Open(c.url), c.taken) << c.url;
        // A refusal is logged too, so the URL can be found in the log either way.
        EXPECT_TRUE(log.Contains(c.taken ? "url opener: " + std::string(c.url)
                                         : "url opener: refused " + std::string(c.url)))
            << c.url;
    }
}

}  // namespace
}  // namespace vindrel
