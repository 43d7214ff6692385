/*
 * Collects analytics entries in a list that one mutex guards, appending at the end so the order of
 * arrival is kept. Readers get copies or counts, never references into the list, so recording can
 * go on while they use the result.
 */
#include "android_side/journal.h"

#include <algorithm>

namespace vindrel {

std::string_view JournalKindName(JournalKind kind) {
    switch (kind) {
        case JournalKind::Event:
            return "event";
        case JournalKind::LevelStart:
            return "levelStart";
        case JournalKind::LevelEnd:
            return "levelEnd";
        case JournalKind::Tracking:
            return "tracking";
    }
    return "event";
}

void EventJournal::Record(JournalEntry entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

std::vector<JournalEntry> EventJournal::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int EventJournal::Size() const {
    std::lock_guard lock(mutex_);
    return int(entries_.size());
}

int EventJournal::Count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [&](const JournalEntry& e) { return e.name == name; }));
}

void EventJournal::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

nlohmann::ordered_json EventJournal::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Entries takes the lock itself, so this method must not hold it; the JSON is then built from
    // the copy without blocking Record.
    for (const JournalEntry& e : Entries()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // A repeated key (possible with the two-pair form) keeps its last value, as a Java map would.
        for (const auto& [k, v] : e.params) params[k] = v;
        // Keys come out in the order written here, because ordered_json keeps insertion order.
        list.push_back(
            {{"kind", JournalKindName(e.kind)}, {"name", e.name}, {"params", params}, {"time", e.time}});
    }
    return list;
}

}  // namespace vindrel
