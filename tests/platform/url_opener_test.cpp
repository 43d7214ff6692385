/*
 * Runs IsOpenableUrl over a table of addresses that it must accept or refuse.
 */
#include "platform/url_opener.h"

#include <gtest/gtest.h>

#include <string>

namespace vindrel {
namespace {

TEST(UrlOpenerTest, OnlyWebAndMailAddressesAreOpenable) {
    struct Case {
        std::string url;
        bool openable;
    };
    for (const Case& c : {
             Case{"https://vindrel.example/apps/gleamwick", true},
             Case{"HTTP://vindrel.example", true},
             Case{"mailto:support@vindrel.example?subject=%E4%BD%A0%E5%A5%BD&body=a%0Ab", true},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"intent://x#Intent;end", false},
             Case{"https://", false},
             Case{"https:///path", false},
             Case{"mailto:", false},
             Case{"https://vindrel.example/a b", false},
             Case{"https://vindrel.example/\nx", false},
             Case{"https://vindrel.example/\x7f", false},
             Case{"", false},
             Case{"https://vindrel.example/" + std::string(8192, 'a'), false},
         }) {
        // Cut to 60 characters so that a failure doesn't print the whole long address.
        EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url.substr(0, 60);
    }
}

}  // namespace
}  // namespace vindrel
