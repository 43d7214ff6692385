// OrderedDict: a small dictionary that enumerates in insertion order, as the game's saved
// dictionaries do (the skin unlock map follows catalogue order, and so does its saved form).
// Lookups are linear: meant for maps of tens of entries.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vindrel {

template <class K, class V>
class OrderedDict {
  public:
    using Entry = std::pair<K, V>;

    OrderedDict() = default;
    OrderedDict(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) Set(e.first, e.second);
    }

    // Replaces the value of an existing key in place, or appends a new entry.
    void Set(const K& key, const V& value) {
        if (V* v = Find(key)) {
            *v = value;
        } else {
            entries_.emplace_back(key, value);
        }
    }
    // Appends a new entry; false (and no change) when the key exists.
    bool Add(const K& key, const V& value) {
        if (Find(key)) return false;
        entries_.emplace_back(key, value);
        return true;
    }
    V* Find(const K& key) {
        for (Entry& e : entries_) {
            if (e.first == key) return &e.second;
        }
        return nullptr;
    }
    const V* Find(const K& key) const { return const_cast<OrderedDict*>(this)->Find(key); }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& Entries() const { return entries_; }

    friend bool operator==(const OrderedDict& a, const OrderedDict& b) { return a.entries_ == b.entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace vindrel
