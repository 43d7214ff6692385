// RemoteConfigFile: the publisher's remote values shipped with the game as a JSON object file
// (assets/remote_config.json, or the file --remote-config names). It is read once, when the
// app starts; every fetch then answers at once, on the caller's thread, with what was read. A
// file that cannot be read or is not a JSON object is logged and answers every fetch as
// failed, so every value keeps its default. Checking keys and types is the store's part.
#pragma once
#include <string>

#include "platform/remote_config_source.h"

namespace vindrel {

class RemoteConfigFile final : public RemoteConfigSource {
  public:
    explicit RemoteConfigFile(const std::string& path);
    void Fetch(std::function<void(Answer)> done) override;
    bool loaded() const { return loaded_; }
    const nlohmann::json& values() const { return values_; }
    // The file's text as its values: false (and `values` left alone) when it is not a JSON object.
    static bool Parse(const std::string& text, nlohmann::json& values);

  private:
    bool loaded_ = false;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace vindrel
