// No platform service: the browser's localStorage for the web backends that keep data in it
// (the saved store, the kept reminders). Every call catches what the browser throws (storage
// disabled, blocked in a private window, quota exceeded) and reports it as text.
#pragma once
#include <string>

namespace vindrel::web {

enum class StorageRead { Absent, Present, Failed };

// The text under `key`; on Failed, `error` says why.
StorageRead StorageGet(const std::string& key, std::string& value, std::string& error);
// False, with the reason in `error`, when the browser refused the write.
bool StorageSet(const std::string& key, const std::string& value, std::string& error);

}  // namespace vindrel::web
