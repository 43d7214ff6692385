// CachedPrefStore: what every durable PrefStore shares. Values are served from memory, so
// reads see writes at once; writes are also marked pending, and the store's own flushing
// writes the pending keys: on Save(), on OnApplicationPause(true), in Tick once
// FLUSH_DELAY_SECONDS have passed since the first unsaved write was seen (backing off up to
// MAX_RETRY_DELAY_SECONDS while writes fail), and at the subclass's destruction (it calls
// Commit). A failed write keeps its keys pending and is reported, never claimed as saved.
// Single-threaded: the engine's main thread owns it.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/memory_pref_store.h"

namespace vindrel {

// Receives one line per problem (the app logs it as an error).
using PrefErrorReporter = std::function<void(std::string_view)>;

class CachedPrefStore : public PrefStore {
  public:
    static constexpr double FLUSH_DELAY_SECONDS = 2.0;
    // Longest wait between retries of a failing periodic commit.
    static constexpr double MAX_RETRY_DELAY_SECONDS = 60.0;
    using KeySet = std::set<std::string, std::less<>>;

    int GetInt(std::string_view key, int defaultValue = 0) final;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) final;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") final;
    void SetInt(std::string_view key, int value) final;
    void SetFloat(std::string_view key, float value) final;
    void SetString(std::string_view key, std::string_view value) final;
    bool HasKey(std::string_view key) final;
    void DeleteKey(std::string_view key) final;
    bool Save() final { return Commit(); }
    void OnApplicationPause(bool paused) final;
    void Tick(double nowSeconds) final;
    std::vector<Entry> List() final { return cache_.List(); }

    size_t PendingCount() const { return pending_.size(); }

  protected:
    explicit CachedPrefStore(PrefErrorReporter reportError) : reportError_(std::move(reportError)) {}
    // Makes the pending keys durable (a key absent from cache_ was deleted); true when all
    // are. On false the subclass has reported why.
    virtual bool WritePending(const KeySet& pending) = 0;
    // Writes what is pending now; true when nothing is left pending.
    bool Commit();
    // One line to the reporter (stderr without one).
    void Report(std::string_view line) const;
    // The current UTC time as "YYYYMMDD-HHMMSS", for the names of saved data set aside.
    static std::string UtcStamp();

    MemoryPrefStore cache_;  // the subclass loads its saved values into it

  private:
    void MarkPending(std::string_view key);

    PrefErrorReporter reportError_;
    KeySet pending_;
    std::optional<double> dirtySince_;
    double retryDelay_ = FLUSH_DELAY_SECONDS;
};

}  // namespace vindrel
