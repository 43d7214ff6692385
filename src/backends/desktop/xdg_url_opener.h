// Platform service: UrlOpener for the desktop target, and nothing else (sdl_window.h lists the
// desktop's other services). Schemes other than http, https and mailto are refused.
//
// Opens web and mail addresses with the desktop's default handler (xdg-open), without a shell.
#pragma once
#include <string_view>
#include <vector>

#include "platform/url_opener.h"

namespace vindrel::desktop {

class XdgUrlOpener final : public UrlOpener {
  public:
    // Addresses that pass IsOpenableUrl; others are refused with a warning.
    bool Open(std::string_view url) override;
    ~XdgUrlOpener() override;

  private:
    void Reap();
    std::vector<int> children_;  // xdg-open processes not yet reaped
};

}  // namespace vindrel::desktop
