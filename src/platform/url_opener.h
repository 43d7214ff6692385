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

}  // namespace vindrel
