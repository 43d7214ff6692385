/*
 * Answers reads from cache_ and applies writes there at once, noting each changed key in pending_
 * until it is stored. Commit hands those keys to WritePending; a pause calls it at once, Tick
 * after a delay. dirtySince_ and retryDelay_ time that delay, and a successful write resets both.
 */
#include "platform/cached_pref_store.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace vindrel {

int CachedPrefStore::GetInt(std::string_view key, int defaultValue) {
    return cache_.GetInt(key, defaultValue);
}

float CachedPrefStore::GetFloat(std::string_view key, float defaultValue) {
    return cache_.GetFloat(key, defaultValue);
}

std::string CachedPrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    return cache_.GetString(key, defaultValue);
}

bool CachedPrefStore::HasKey(std::string_view key) {
    return cache_.HasKey(key);
}

void CachedPrefStore::SetInt(std::string_view key, int value) {
    cache_.SetInt(key, value);
    MarkPending(key);
}

void CachedPrefStore::SetFloat(std::string_view key, float value) {
    cache_.SetFloat(key, value);
    MarkPending(key);
}

void CachedPrefStore::SetString(std::string_view key, std::string_view value) {
    cache_.SetString(key, value);
    MarkPending(key);
}

void CachedPrefStore::DeleteKey(std::string_view key) {
    // Deleting an absent key leaves nothing to write.
    if (!cache_.HasKey(key)) return;
    cache_.DeleteKey(key);
    MarkPending(key);
}

void CachedPrefStore::MarkPending(std::string_view key) {
    // Three writes to one key before a commit leave one entry.
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

bool CachedPrefStore::Commit() {
    if (pending_.empty()) return true;
    // Keys are cleared only after a successful write, so a failed one leaves them for the next
    // attempt.
    if (!WritePending(pending_)) return false;
    pending_.clear();
    dirtySince_.reset();
    retryDelay_ = FLUSH_DELAY_SECONDS;
    return true;
}

void CachedPrefStore::OnApplicationPause(bool paused) {
    if (paused) Commit();
}

void CachedPrefStore::Tick(double nowSeconds) {
    if (pending_.empty()) {
        dirtySince_.reset();
        return;
    }
    // The first Tick that sees a change only starts the clock. Later writes do not restart it, so
    // a steady stream of them cannot put off the save.
    if (!dirtySince_) {
        dirtySince_ = nowSeconds;
        return;
    }
    if (nowSeconds - *dirtySince_ < retryDelay_) return;
    if (Commit()) return;
    // Back off so a store that cannot save does not report every two seconds for ever.
    dirtySince_ = nowSeconds;
    // The wait doubles with each failure here, from 2 seconds to 4 and onwards, up to the cap. A
    // failed commit on pause does not lengthen it.
    retryDelay_ = std::min(retryDelay_ * 2, MAX_RETRY_DELAY_SECONDS);
}

std::string CachedPrefStore::UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Fills the local tm instead of the shared buffer gmtime uses.
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

void CachedPrefStore::Report(std::string_view line) const {
    if (reportError_) {
        reportError_(line);
    } else {
        // A string_view need not end in a null character, so the length is passed along.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

}  // namespace vindrel
