// The browser's localStorage for native tests of the web backends: a map, and a switch that
// makes the browser refuse writes (a full quota).
#include "web/fake_web_storage.h"

namespace vindrel::web {

FakeStorage& FakeStorage::Get() {
    static FakeStorage storage;
    return storage;
}

StorageRead StorageGet(const std::string& key, std::string& value, std::string&) {
    auto it = FakeStorage::Get().items.find(key);
    if (it == FakeStorage::Get().items.end()) return StorageRead::Absent;
    value = it->second;
    return StorageRead::Present;
}

bool StorageSet(const std::string& key, const std::string& value, std::string& error) {
    if (FakeStorage::Get().full) {
        error = "QuotaExceededError";
        return false;
    }
    FakeStorage::Get().items[key] = value;
    return true;
}

}  // namespace vindrel::web
