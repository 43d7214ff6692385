// MemoryPrefStore: PrefStore held in memory only, for unit tests and as the stand-in when no
// persistent store is installed. The SQLite store keeps its read cache in one of these, so
// both have the same typed semantics: a key holds one type, reading it as another type gives
// the default, and a set replaces both type and value.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/pref_store.h"

namespace vindrel {

using PrefValue = std::variant<int, float, std::string>;

PrefType TypeOf(const PrefValue& value);
// Text form used by List(): decimal for numbers (floats in shortest round-trip form).
std::string PrefValueText(const PrefValue& value);
// "int", "float" or "string", as stored and printed by the tools.
std::string_view PrefTypeName(PrefType type);

class MemoryPrefStore : public PrefStore {
  public:
    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    // Nothing to make durable; counts the calls so tests can see who asked for a save.
    bool Save() override;
    std::vector<Entry> List() override;

    int SaveCount() const { return saveCount_; }
    // The stored value, or null when the key is absent.
    const PrefValue* Find(std::string_view key) const;
    void Put(std::string_view key, PrefValue value);
    void Clear();

  private:
    std::map<std::string, PrefValue, std::less<>> values_;
    int saveCount_ = 0;
};

}  // namespace vindrel
