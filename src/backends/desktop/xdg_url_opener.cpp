// UrlOpener for the desktop target (xdg-open); see xdg_url_opener.h.
#include "backends/desktop/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace vindrel::desktop {

bool XdgUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        std::fprintf(stderr, "[warning] url opener: refused %.*s\n", int(url.size()), url.data());
        return false;
    }
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    // The address is one argument of xdg-open; no shell ever sees it.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "[warning] url opener: xdg-open is not available\n");
        return false;
    }
    children_.push_back(pid);
    Reap();
    return true;
}

void XdgUrlOpener::Reap() {
    // xdg-open hands the address over and exits; collect the ones that have, never waiting.
    std::vector<int> running;
    for (int pid : children_)
        if (waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
    children_ = std::move(running);
}

XdgUrlOpener::~XdgUrlOpener() {
    Reap();
}

}  // namespace vindrel::desktop
