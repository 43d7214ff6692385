// PrefStore: the persistent key-value store of the game (int, float and string values).
//
// Reads see writes at once. Save() makes every write so far durable. Writes not followed by
// Save() are made durable by the store's own flushing: at application pause, at orderly exit
// and after a short interval (implementations do this in Flush hooks the engine calls).
// A key holds one type; reading it as another type gives the default.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vindrel {

enum class PrefType { Int, Float, String };

class PrefStore {
  public:
    virtual ~PrefStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Makes every write so far durable before returning. False when that failed: the writes
    // stay pending (and readable) and the next Save or flush tries again.
    virtual bool Save() = 0;

    // Own flushing: the engine calls OnApplicationPause(true) when the app goes to the
    // background and Tick(now) once per frame; both may commit pending writes.
    virtual void OnApplicationPause(bool paused) {
        if (paused) Save();
    }
    virtual void Tick(double /*nowSeconds*/) {}

    struct Entry {
        std::string key;
        PrefType type;
        std::string value;  // decimal text for numbers
    };
    // Every key with its type and value, sorted by key (for support tools and state dumps).
    virtual std::vector<Entry> List() = 0;
};

}  // namespace vindrel
