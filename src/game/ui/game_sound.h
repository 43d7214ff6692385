// GameSound: the game's sounds by name, played only while the sound switch is on.
//
// The switch (SoundActive) gates every sound the game makes, the tune as well as the short
// sounds: read at each play, so a change holds at once; turned off, whatever is sounding
// fades out and the tune stops; turned on, the tune comes back. The focus pause (AudioAdaper)
// is separate: it silences the output whatever the switch says. Without a sound system
// installed (logic tests) every call does nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vindrel {

class GameSound {
  public:
    static constexpr const char* SUCCESS = "success";    // a day solved
    static constexpr const char* COIN = "coin";          // each coin that lands in the wallet
    static constexpr const char* MISS = "miss";          // a stroke that does not solve the day
    static constexpr const char* TAP = "tap";            // any button
    static constexpr const char* PAGE = "page";          // the book's page turning to the next day
    static constexpr const char* GIFT = "gift";          // the new-pen gift offered
    static constexpr const char* PURCHASE = "purchase";  // a room item bought
    static constexpr const char* BGM = "bgm";            // the tune, round and round

    // Every sound, in the order a new player first hears them (the order they load in).
    static const std::vector<std::string>& Names();
    // One play of a short sound when the switch is on; nothing otherwise.
    static void Play(std::string_view name);
    // The tune and what sounds brought in line with the switch (scene start, switch changes).
    static void ApplySoundSwitch();
};

}  // namespace vindrel
