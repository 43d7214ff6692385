/*
 * Checks for an empty address, a missing opener and a refusal in that order, and returns false
 * with one warning at the first that applies.
 */
#include "game/ui/open_url.h"

#include <string>

#include "engine/log.h"
#include "engine/services.h"
#include "platform/url_opener.h"

namespace vindrel {

bool OpenUrl(std::string_view url, std::string_view who) {
    // Copied into a std::string so the log lines below can be joined with +.
    const std::string caller(who);
    if (url.empty()) {
        LogWarning(caller + ": no address set, nothing to open");
        return false;
    }
    UrlOpener* opener = CurrentServices().urlOpener;
    if (!opener) {
        LogWarning(caller + ": this platform opens no addresses: " + std::string(url));
        return false;
    }
    if (!opener->Open(url)) {
        LogWarning(caller + ": the platform did not open " + std::string(url));
        return false;
    }
    return true;
}

}  // namespace vindrel
