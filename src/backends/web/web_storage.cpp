// localStorage for the web backends; see web_storage.h.
#include "backends/web/web_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace vindrel::web {

namespace {

// clang-format off
// (JavaScript inside: clang-format would break its operators.)
// Each call reports a thrown error through `status` (-1) with its text left in
// Module.vindrelStorageError.
EM_JS(char*, web_storage_get, (const char* key, int* status), {
    try {
        // getItem gives null for a missing key and "" for a stored empty text. The status keeps
        // the two apart, because both end up as an empty string in C++.
        var value = window.localStorage.getItem(UTF8ToString(key));
        HEAP32[status >> 2] = value === null ? 0 : 1;
        if (value === null) return 0;
        var size = lengthBytesUTF8(value) + 1;
        var out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        // JavaScript can throw any value, so one without a message is turned into text itself.
        Module.vindrelStorageError = String(e && e.message || e);
        HEAP32[status >> 2] = -1;
        return 0;
    }
});

EM_JS(int, web_storage_set, (const char* key, const char* value), {
    try {
        // Both strings are read up to their first zero byte, so a value must be text without one.
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        Module.vindrelStorageError = String(e && e.message || e);
        return 0;
    }
});

EM_JS(char*, web_storage_error, (), {
    var text = String(Module.vindrelStorageError || "unknown error");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

std::string TakeString(char* text) {
    // Null comes back for an absent key as well as for a failure. Any other pointer is owned here
    // and freed after the copy.
    if (!text) return {};
    std::string s(text);
    std::free(text);
    return s;
}

}  // namespace

StorageRead StorageGet(const std::string& key, std::string& value, std::string& error) {
    int status = 0;
    // The caller's value is overwritten in every case, and is empty after Absent or Failed.
    value = TakeString(web_storage_get(key.c_str(), &status));
    if (status < 0) {
        error = TakeString(web_storage_error());
        return StorageRead::Failed;
    }
    return status == 0 ? StorageRead::Absent : StorageRead::Present;
}

bool StorageSet(const std::string& key, const std::string& value, std::string& error) {
    if (web_storage_set(key.c_str(), value.c_str())) return true;
    // Read at once, since the next failing call replaces the text. On success the caller's error
    // is left untouched.
    error = TakeString(web_storage_error());
    return false;
}

}  // namespace vindrel::web
