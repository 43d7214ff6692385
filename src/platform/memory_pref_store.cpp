/*
 * Holds each preference as a variant in a map sorted by key, so the alternative a value holds is
 * also its type. The typed getters go through Find and the setters through Put, so lookup and
 * replacement each live in one place. List turns the same entries into type and text.
 */
#include "platform/memory_pref_store.h"

#include <fmt/format.h>

namespace vindrel {

PrefType TypeOf(const PrefValue& value) {
    // The cases follow the order of the alternatives in PrefValue; reordering them there would
    // mislabel stored values.
    switch (value.index()) {
        case 0:
            return PrefType::Int;
        case 1:
            return PrefType::Float;
        default:
            return PrefType::String;
    }
}

std::string PrefValueText(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return fmt::format("{}", *i);
    if (const float* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
    return std::get<std::string>(value);
}

std::string_view PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "string";
}

int MemoryPrefStore::GetInt(std::string_view key, int defaultValue) {
    const PrefValue* v = Find(key);
    // No conversion between number types: a key set with SetFloat to 5 gives the default here.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) {
    const PrefValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    const PrefValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void MemoryPrefStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void MemoryPrefStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    // The view is copied into a string the store owns, so the caller's buffer may go away
    // afterwards.
    Put(key, std::string(value));
}
bool MemoryPrefStore::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
    // Erasing through the iterator avoids building a std::string key, and an absent key is simply
    // ignored.
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool MemoryPrefStore::Save() {
    ++saveCount_;
    return true;
}

std::vector<PrefStore::Entry> MemoryPrefStore::List() {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, TypeOf(value), PrefValueText(value)});
    return out;
}

const PrefValue* MemoryPrefStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    // The pointer stays good while other keys change, until this key is deleted or the store
    // cleared; a later Put on the key changes what it points at.
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefStore::Put(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Assigning the variant also switches its type, so an int key can become a string in
        // place.
        it->second = std::move(value);
    }
}

void MemoryPrefStore::Clear() {
    values_.clear();
}

}  // namespace vindrel
