/*
 * Turns one file into the answer for every fetch: the constructor reads and parses the text, and
 * loaded_ then decides whether Fetch reports the stored object or a fault with an empty one.
 */
#include "app/remote_config_file.h"

#include "engine/log.h"
#include "platform/read_file.h"

namespace vindrel {

RemoteConfigFile::RemoteConfigFile(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) {
        LogError("remote config: cannot read " + path + "; every remote value keeps its default");
        return;
    }
    loaded_ = Parse(text, values_);
    if (!loaded_)
        LogError("remote config: " + path + " is not a JSON object; every remote value keeps its default");
}

bool RemoteConfigFile::Parse(const std::string& text, nlohmann::json& values) {
    // The false argument turns off exceptions, so malformed text comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    values = std::move(parsed);
    return true;
}

void RemoteConfigFile::Fetch(std::function<void(Answer)> done) {
    if (!done) return;
    if (!loaded_) {
        done({Outcome::Faulted, nlohmann::json::object()});
        return;
    }
    done({Outcome::Completed, values_});
}

}  // namespace vindrel
