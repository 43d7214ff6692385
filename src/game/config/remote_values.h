// Reading one delivered remote value into the type of its configuration set. Each reader
// returns false with the reason in `why` and leaves `out` alone when the value does not fit:
// ints are JSON integers of 32 bits, floats JSON numbers, bools JSON booleans, strings JSON
// strings, and lists of ints comma-joined decimal text ("5,10,20,30"; blanks around an
// element are allowed, an empty text is an empty list).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vindrel {

bool ReadRemoteValue(const nlohmann::json& value, int& out, std::string& why);
bool ReadRemoteValue(const nlohmann::json& value, float& out, std::string& why);
bool ReadRemoteValue(const nlohmann::json& value, bool& out, std::string& why);
bool ReadRemoteValue(const nlohmann::json& value, std::string& out, std::string& why);
bool ReadRemoteValue(const nlohmann::json& value, std::vector<int>& out, std::string& why);
// A list whose elements count from 1 (levels, stage ids, text numbers, counts); `required`:
// an empty list does not fit either.
bool ReadRemoteList(const nlohmann::json& value, std::vector<int>& out, bool required, std::string& why);

}  // namespace vindrel
