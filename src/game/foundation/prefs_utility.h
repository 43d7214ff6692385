// PrefsUtility: saves a whole list or dictionary under one key as text: the Base64 of a
// binary object stream ([MS-NRBF]) holding the collection with its element types, taken
// from the stream's whole buffer (zero bytes after the message end included).
//
// Collections are held by shared_ptr as the game holds them: LoadList and LoadDict hand back
// the very default object when the key is absent, and a fresh object when it is decoded.
// Stored text that cannot be decoded, holds another type, or holds a null collection gives
// the default too, with an error line in the log. None of these asks the store to save.
//
// Supported element types: int, bool and std::string for lists; OrderedDict<int, bool>,
// <int, int>, <std::string, int>, <int, std::string> and <std::string, std::string>.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/ordered_dict.h"

namespace vindrel {

class PrefsUtility {
  public:
    template <class T>
    static void SaveList(std::string_view key, const std::vector<T>& value);
    // Logs "SaveDict: " and the text form of the key collection first.
    template <class K, class V>
    static void SaveDict(std::string_view key, const OrderedDict<K, V>& value);
    template <class T>
    static std::shared_ptr<std::vector<T>> LoadList(std::string_view key,
                                                    std::shared_ptr<std::vector<T>> defaultValue);
    template <class K, class V>
    static std::shared_ptr<OrderedDict<K, V>> LoadDict(std::string_view key,
                                                       std::shared_ptr<OrderedDict<K, V>> defaultValue);

    // Base64 of the stream's whole buffer.
    template <class T>
    static std::string Serialize(const T& obj);
    // The decoded collection; null for a stored null object, or (with *error set) for text
    // that is not Base64, not a stream, or a stream of another type.
    template <class T>
    static std::shared_ptr<T> Deserialize(std::string_view str, std::string* error = nullptr);
};

}  // namespace vindrel
