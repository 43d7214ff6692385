/*
 * Turns typed collections into storable text and back. Saving goes from the collection through
 * Codec to a binary stream, then to Base64 and the PrefStore; loading runs the same steps
 * backwards and checks the stream's declared types before it converts an element. ScalarTraits
 * handles single elements and Codec whole collections, so both directions share one type mapping.
 * A load that fails at any step ends in LoadOrDefault, which logs it and hands back the caller's
 * default.
 */
#include "game/foundation/prefs_utility.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/serial/base64.h"
#include "engine/serial/nrbf.h"
#include "engine/services.h"
#include "platform/pref_store.h"

namespace vindrel {

namespace {

// Left undefined on purpose, so an element type without a specialization fails to compile. Each
// specialization ties a C++ type to its stream tag and to its alternative in nrbf::Scalar; To
// names the alternative by index, so no implicit conversion can pick another one. From uses
// std::get, which throws on a different alternative, so the type tag has to be compared before it
// is called.
template <class T>
struct ScalarTraits;
template <>
struct ScalarTraits<int> {
    static constexpr nrbf::ScalarType TYPE = nrbf::ScalarType::Int32;
    static nrbf::Scalar To(int v) { return nrbf::Scalar(std::in_place_index<0>, v); }
    static int From(const nrbf::Scalar& s) { return std::get<int32_t>(s); }
};
template <>
struct ScalarTraits<bool> {
    static constexpr nrbf::ScalarType TYPE = nrbf::ScalarType::Boolean;
    static nrbf::Scalar To(bool v) { return nrbf::Scalar(std::in_place_index<1>, v); }
    static bool From(const nrbf::Scalar& s) { return std::get<bool>(s); }
};
template <>
struct ScalarTraits<std::string> {
    static constexpr nrbf::ScalarType TYPE = nrbf::ScalarType::String;
    static nrbf::Scalar To(const std::string& v) { return nrbf::Scalar(std::in_place_index<2>, v); }
    static std::string From(const nrbf::Scalar& s) { return std::get<std::string>(s); }
};

// Write and Read must stay mirror images: what Write puts in the type tags is what Read demands.
template <class T>
struct Codec;

template <class X>
struct Codec<std::vector<X>> {
    static nrbf::Stream Write(const std::vector<X>& value) {
        nrbf::ListData data;
        // The type is set apart from the items, so an empty list still records what it is a list
        // of and passes the check in Read.
        data.elementType = ScalarTraits<X>::TYPE;
        data.items.reserve(value.size());
        // For std::vector<bool> the reference binds to a temporary bool made from the packed bit,
        // which lives for one pass of the loop.
        for (const X& item : value) data.items.push_back(ScalarTraits<X>::To(item));
        return nrbf::WriteList(data);
    }
    static std::shared_ptr<std::vector<X>> Read(const nrbf::Collection& c, std::string* error) {
        // There is no conversion between element types: a stored list of int read as a list of
        // bool is refused, not turned into true and false.
        if (c.kind != nrbf::Collection::Kind::List || c.list.elementType != ScalarTraits<X>::TYPE) {
            *error = std::string("not a list of ") + nrbf::ScalarTypeName(ScalarTraits<X>::TYPE);
            return nullptr;
        }
        auto out = std::make_shared<std::vector<X>>();
        out->reserve(c.list.items.size());
        for (const nrbf::Scalar& item : c.list.items) out->push_back(ScalarTraits<X>::From(item));
        return out;
    }
};

template <class K, class V>
struct Codec<OrderedDict<K, V>> {
    static nrbf::Stream Write(const OrderedDict<K, V>& value) {
        nrbf::DictionaryData data;
        data.keyType = ScalarTraits<K>::TYPE;
        data.valueType = ScalarTraits<V>::TYPE;
        data.entries.reserve(value.size());
        for (const auto& [k, v] : value)
            data.entries.emplace_back(ScalarTraits<K>::To(k), ScalarTraits<V>::To(v));
        return nrbf::WriteDictionary(data);
    }
    static std::shared_ptr<OrderedDict<K, V>> Read(const nrbf::Collection& c, std::string* error) {
        // Both the key and the value type must match, so an int to int dictionary is refused where
        // int to bool is asked for.
        if (c.kind != nrbf::Collection::Kind::Dictionary || c.dictionary.keyType != ScalarTraits<K>::TYPE ||
            c.dictionary.valueType != ScalarTraits<V>::TYPE) {
            *error = std::string("not a dictionary of ") + nrbf::ScalarTypeName(ScalarTraits<K>::TYPE) +
                     " to " + nrbf::ScalarTypeName(ScalarTraits<V>::TYPE);
            return nullptr;
        }
        auto out = std::make_shared<OrderedDict<K, V>>();
        // Add keeps the stream's order and ignores a repeated key, so the first entry wins: (1, 5)
        // then (1, 7) loads as 1 to 5. Each Add searches the entries so far, so the cost grows
        // with the square of the size.
        for (const auto& [k, v] : c.dictionary.entries)
            out->Add(ScalarTraits<K>::From(k), ScalarTraits<V>::From(v));
        return out;
    }
    // What the runtime prints for a dictionary's key collection.
    static std::string KeyCollectionText() {
        return fmt::format("System.Collections.Generic.Dictionary`2+KeyCollection[{},{}]",
                           nrbf::ScalarTypeName(ScalarTraits<K>::TYPE),
                           nrbf::ScalarTypeName(ScalarTraits<V>::TYPE));
    }
};

template <class T>
std::shared_ptr<T> LoadOrDefault(std::string_view key, std::shared_ptr<T> defaultValue) {
    PrefStore& prefs = Prefs();
    // An absent key is the normal first-run case, so it returns before anything is decoded or
    // logged.
    if (!prefs.HasKey(key)) return defaultValue;
    std::string error;
    std::shared_ptr<T> value = PrefsUtility::Deserialize<T>(prefs.GetString(key), &error);
    // From here on value is null, and the error text alone tells the two causes apart: empty means
    // a stored null collection, anything else says why decoding failed.
    if (value) return value;
    // The stored text stays as it is, so nothing is lost before the next save replaces it.
    LogError(fmt::format("PrefsUtility: the value under \"{}\" {}; using the default", key,
                         error.empty() ? "holds a null collection" : "cannot be decoded (" + error + ")"));
    return defaultValue;
}

}  // namespace

template <class T>
std::string PrefsUtility::Serialize(const T& obj) {
    const nrbf::Stream stream = Codec<T>::Write(obj);
    return Base64Encode(stream.buffer);
}

template <class T>
std::shared_ptr<T> PrefsUtility::Deserialize(std::string_view str, std::string* error) {
    // Gives the code below one string to write to, whether or not the caller passed one.
    std::string ignored;
    std::string& why = error ? *error : ignored;
    // Text left from an earlier call would make a stored null look like a decoding failure to
    // LoadOrDefault.
    why.clear();
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(str);
    if (!bytes) {
        why = "not Base64 text";
        return nullptr;
    }
    std::optional<nrbf::Collection> collection = nrbf::ReadCollection(*bytes, &why);
    if (!collection) return nullptr;
    // Null is returned with no reason set, because a null object is a valid stream and not an
    // error.
    if (collection->kind == nrbf::Collection::Kind::Null) return nullptr;
    return Codec<T>::Read(*collection, &why);
}

template <class T>
void PrefsUtility::SaveList(std::string_view key, const std::vector<T>& value) {
    Prefs().SetString(key, Serialize(value));
}

template <class K, class V>
void PrefsUtility::SaveDict(std::string_view key, const OrderedDict<K, V>& value) {
    // The text names the key and value types and not the keys, so the line is the same for an
    // empty and a full dictionary.
    Log("SaveDict: " + Codec<OrderedDict<K, V>>::KeyCollectionText());
    Prefs().SetString(key, Serialize(value));
}

template <class T>
std::shared_ptr<std::vector<T>> PrefsUtility::LoadList(std::string_view key,
                                                       std::shared_ptr<std::vector<T>> defaultValue) {
    return LoadOrDefault(key, std::move(defaultValue));
}

template <class K, class V>
std::shared_ptr<OrderedDict<K, V>> PrefsUtility::LoadDict(std::string_view key,
                                                          std::shared_ptr<OrderedDict<K, V>> defaultValue) {
    return LoadOrDefault(key, std::move(defaultValue));
}

// The template bodies and the Codec types are visible in this source file only, so other files can
// link just the combinations instantiated here. Each macro covers the save, load, serialize and
// deserialize functions of one collection type.
#define VINDREL_PREFS_LIST(T)                                                                            \
    template void PrefsUtility::SaveList<T>(std::string_view, const std::vector<T>&);                    \
    template std::shared_ptr<std::vector<T>> PrefsUtility::LoadList<T>(std::string_view,                 \
                                                                       std::shared_ptr<std::vector<T>>); \
    template std::string PrefsUtility::Serialize<std::vector<T>>(const std::vector<T>&);                 \
    template std::shared_ptr<std::vector<T>> PrefsUtility::Deserialize<std::vector<T>>(std::string_view, \
                                                                                       std::string*);
#define VINDREL_PREFS_DICT(K, V)                                                               \
    template void PrefsUtility::SaveDict<K, V>(std::string_view, const OrderedDict<K, V>&);    \
    template std::shared_ptr<OrderedDict<K, V>> PrefsUtility::LoadDict<K, V>(                  \
        std::string_view, std::shared_ptr<OrderedDict<K, V>>);                                 \
    template std::string PrefsUtility::Serialize<OrderedDict<K, V>>(const OrderedDict<K, V>&); \
    template std::shared_ptr<OrderedDict<K, V>> PrefsUtility::Deserialize<OrderedDict<K, V>>(  \
        std::string_view, std::string*);

// To support another combination, add a line here; a new element type also needs its own
// ScalarTraits specialization.
VINDREL_PREFS_LIST(int)
VINDREL_PREFS_LIST(bool)
VINDREL_PREFS_LIST(std::string)
VINDREL_PREFS_DICT(int, bool)
VINDREL_PREFS_DICT(int, int)
VINDREL_PREFS_DICT(std::string, int)
VINDREL_PREFS_DICT(int, std::string)
VINDREL_PREFS_DICT(std::string, std::string)

}  // namespace vindrel
