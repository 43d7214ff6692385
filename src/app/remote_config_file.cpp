#include "app/remote_config_file.h"

#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace vindrel {

RemoteConfigFile::RemoteConfigFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("remote config: cannot read " + path + "; every remote value keeps its default");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    loaded_ = Parse(text.str(), values_);
    if (!loaded_)
        LogError("remote config: " + path + " is not a JSON object; every remote value keeps its default");
}

bool RemoteConfigFile::Parse(const std::string& text, nlohmann::json& values) {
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
