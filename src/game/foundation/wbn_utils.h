// WBNUtils: saved values of the publisher-SDK side of the game. Every key is stored with
// "Zorva_" in front of the caller's key, and every write asks the store to save at once.
#pragma once
#include <string>
#include <string_view>

namespace vindrel {

class WBNUtils {
  public:
    static constexpr const char* PREFIX = "Zorva_";

    // "Zorva_" followed by _key.
    static std::string PrefixedKey(std::string_view _key);
    static int GetPrefsIntByKey(std::string_view _key, int _defaultValue);
    static void SavePrefsIntByKeyValue(std::string_view _key, int _newValue);
    static std::string GetPrefsStringByKey(std::string_view _key, std::string_view _defaultValue);
    static void SavePrefsStringByKeyValue(std::string_view _key, std::string_view _newValue);
};

}  // namespace vindrel
