// Settings: the game's read-only configuration values (web addresses, SDK behaviour, ...),
// read from a JSON object file at start. A missing or broken file leaves every value at its
// caller's default, with one log line; a value of the wrong type (an int past an int's range
// included) reads as the default.
#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vindrel {

class Settings {
  public:
    Settings() = default;
    explicit Settings(nlohmann::json values);
    // Loads `path`; logs and keeps no values when it cannot be read or parsed.
    static Settings FromFile(const std::string& path);
    // The same from the file's text; `origin` names it in the log line.
    static Settings FromText(const std::string& text, const std::string& origin);

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    double GetDouble(std::string_view key, double defaultValue = 0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    bool Has(std::string_view key) const;
    const nlohmann::json& values() const { return values_; }

  private:
    const nlohmann::json* Find(std::string_view key) const;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace vindrel
