// Opens a web address or mail link in the platform's browser or mail program.
#pragma once
#include <string_view>

namespace vindrel {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Hands the address to the platform; false when the platform refused or could not open it.
    virtual bool Open(std::string_view url) = 0;
};

// The one rule every opener applies before handing an address on: http or https with a host,
// or mailto with an address; no spaces or control characters; at most 8 KiB.
bool IsOpenableUrl(std::string_view url);

}  // namespace vindrel
