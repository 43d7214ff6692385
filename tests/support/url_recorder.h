// A URL opener that writes down what it was asked to open (and can refuse, like a blocked
// pop-up).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/url_opener.h"

namespace vindrel::test {

struct UrlRecorder final : UrlOpener {
    std::vector<std::string> opened;
    bool refuse = false;
    bool Open(std::string_view url) override {
        if (refuse) return false;
        opened.emplace_back(url);
        return true;
    }
};

}  // namespace vindrel::test
