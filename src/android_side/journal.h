// What the substitute SDK received for analytics: every event, level start, level end and
// tracking event, in arrival order, with its parameters and the time it came (seconds on the
// SDK's clock). Thread-safe; the game's state dump reads it.
#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vindrel {

enum class JournalKind { Event, LevelStart, LevelEnd, Tracking };

struct JournalEntry {
    JournalKind kind = JournalKind::Event;
    std::string name;  // the event name; "levelStart", "levelEnd" or "LogTrackingEvent" otherwise
    std::vector<std::pair<std::string, std::string>> params;
    double time = 0.0;
};

// "event", "levelStart", "levelEnd" or "tracking".
std::string_view JournalKindName(JournalKind kind);

class EventJournal {
  public:
    void Record(JournalEntry entry);
    std::vector<JournalEntry> Entries() const;
    int Size() const;
    // Number of entries with this name.
    int Count(std::string_view name) const;
    void Clear();
    // [{"kind":"event","name":"stage_draw","params":{"stage_level":"3"},"time":12.5}, …]
    nlohmann::ordered_json ToJson() const;

  private:
    mutable std::mutex mutex_;
    std::vector<JournalEntry> entries_;
};

}  // namespace vindrel
