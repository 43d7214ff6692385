// Platform service: PrefStore for the web target, and nothing else.
//
// WebPrefStore: the saved store of the web build, kept in the browser's localStorage with the
// semantics of the desktop's SQLite store.
//
// Every value lives under one storage key (STORAGE_KEY) as one JSON document:
//   {"format": 1, "values": {"<key>": ["int", 3] | ["float", "0.5"] | ["string", "text"]
//                                    | ["bytes", "<base64>"]}}
// Floats are kept as shortest round-trip text (so NaN and infinities survive); strings that
// are not valid UTF-8 are kept as base64 bytes. A commit writes the whole document with one
// setItem, so a commit is all or nothing, like the SQLite store's transaction.
//
// Reads are served from memory and see writes at once. Commits happen on Save(), on
// OnApplicationPause(true), in Tick once FLUSH_DELAY_SECONDS have passed since the first
// unsaved write was seen (backing off while commits fail), and in Flush (the app calls it
// when the page is hidden or unloaded). A failed commit (storage full) keeps its writes
// pending, reports the error and says so in Save()'s result.
//
// A document that cannot be read is copied to "<STORAGE_KEY>.corrupt-<UTC timestamp>" and a
// fresh store starts. An entry whose value is a clean number in another form is read; any other
// unreadable entry reads as unset, is reported, and keeps its JSON text under "<KEY>.unreadable"
// (the next commit would otherwise drop it). Without usable storage
// (disabled, blocked in a private window) the store keeps working in memory for the run and
// every save reports that nothing was saved. Tabs of one origin would share the document, so
// the page starts the game in one tab at a time (web/vindrel_page.js). Single-threaded: the page's main
// thread owns it.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/cached_pref_store.h"

namespace vindrel::web {

class WebPrefStore final : public CachedPrefStore {
  public:
    static constexpr const char* STORAGE_KEY = "vindrel.prefs";

    // Loads the document under `storageKey`. Null reporter: stderr.
    explicit WebPrefStore(PrefErrorReporter reportError = {}, std::string storageKey = STORAGE_KEY);
    // Commits what is still pending.
    ~WebPrefStore() override;
    WebPrefStore(const WebPrefStore&) = delete;
    WebPrefStore& operator=(const WebPrefStore&) = delete;

    // Commits pending writes now (page hidden or unloading).
    bool Flush() { return Commit(); }
    // False when no storage could be used: this run's writes are kept in memory only.
    bool IsPersistent() const { return available_; }
    // Where an unreadable document was copied at load (empty when none was).
    const std::string& SetAsideKey() const { return setAsideKey_; }

    // The document for a set of values, and back (public for the page's test hook and tools).
    static std::string Encode(MemoryPrefStore& values);
    // False when `text` is not a document of this format; unreadable entries are counted in
    // `skipped` and copied aside.
    static bool Decode(std::string_view text, MemoryPrefStore& out, int& skipped, std::string& error);

  private:
    void Load();
    bool WritePending(const KeySet& pending) override;

    std::string storageKey_;
    bool available_ = false;
    std::string unavailableReason_;
    std::string setAsideKey_;
};

}  // namespace vindrel::web
