// `vindrel notifications`: shows the reminders a data folder keeps for a later start, for
// support and tests. It only reads: the store is opened read-only, so it works beside a
// running game and never changes what the game keeps.
//
//   vindrel notifications [--data-dir DIR] list      one "id<TAB>fire time<TAB>channel<TAB>title<TAB>body"
//                                                    line per reminder, by id; fire times in local time
//   vindrel notifications [--data-dir DIR] channels  one "id<TAB>name<TAB>description<TAB>properties" line
//
// Exit codes: 0 done (nothing kept prints nothing), 1 the store could not be read, 2 bad usage.
#pragma once
#include <cstdint>
#include <string>

namespace vindrel {

// argv[0] is "notifications".
int RunNotificationsCommand(int argc, char** argv);
// "2024-05-01 21:54:00 +0800": a fire time in the machine's local time zone.
std::string LocalTimeText(int64_t unixSeconds);

}  // namespace vindrel
