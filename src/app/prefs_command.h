// `vindrel prefs`: lists, reads and writes the saved store of a data folder, for support and
// tests. Collections saved as Base64 binary object streams can be shown decoded as JSON.
//
//   vindrel prefs [--data-dir DIR] list                 one "key<TAB>type<TAB>value" line per key
//   vindrel prefs [--data-dir DIR] get KEY              the raw value
//   vindrel prefs [--data-dir DIR] get --decode KEY     a saved collection as JSON
//   vindrel prefs [--data-dir DIR] set KEY VALUE --type int|float|string
//
// Exit codes: 0 done, 1 the store could not be opened or saved, 2 bad usage, unknown key or
// bad value (with a message on stderr).
#pragma once

namespace vindrel {

// argv[0] is "prefs".
int RunPrefsCommand(int argc, char** argv);

}  // namespace vindrel
