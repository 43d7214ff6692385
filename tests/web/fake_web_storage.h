// A stand-in for the browser's localStorage (backends/web/web_storage.h) in native tests.
#pragma once
#include <map>
#include <string>

#include "backends/web/web_storage.h"

namespace vindrel::web {

struct FakeStorage {
    static FakeStorage& Get();
    std::map<std::string, std::string> items;
    bool full = false;
};

}  // namespace vindrel::web
