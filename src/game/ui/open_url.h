// Opening a web page or mail link through the platform's URL opener, for the game's link
// buttons. An empty address, a platform without an opener or one that refuses the address is
// a log line; nothing else happens.
#pragma once
#include <string_view>

namespace vindrel {

// True when the opener took `url`; `who` names the caller in the log line otherwise.
bool OpenUrl(std::string_view url, std::string_view who);

}  // namespace vindrel
