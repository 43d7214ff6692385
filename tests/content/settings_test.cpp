// The shipped settings send players only to pages of ours: a made-up third-party address
// (a store page that does not exist) is a broken promise to the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Every string in `j` that looks like a web address, with the JSON path it sits at.
void CollectAddresses(const nlohmann::json& j, const std::string& at,
                      std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_string() && j.get<std::string>().find("://") != std::string::npos) out.push_back({at, j});
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) CollectAddresses(it.value(), at + "/" + it.key(), out);
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) CollectAddresses(j[i], at + "/" + std::to_string(i), out);
}

TEST(ShippedSettings, EveryWebAddressIsAPageOfOurs) {
    const std::regex ours(R"(https://vindrel\.example(/[^\s]*)?)");
    size_t seen = 0;
    for (const char* name : {"settings.json", "sdk_settings.json"}) {
        SCOPED_TRACE(name);
        std::ifstream in(fs::path(VINDREL_SOURCE_DIR) / "assets" / name);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(j.is_object());
        std::vector<std::pair<std::string, std::string>> addresses;
        CollectAddresses(j, "", addresses);
        for (const auto& [at, url] : addresses) EXPECT_TRUE(std::regex_match(url, ours)) << at << ": " << url;
        seen += addresses.size();
    }
    EXPECT_GE(seen, 4u);  // the promotion's picture and store page, privacy and terms
}

// The feedback mail goes to an address of ours too.
TEST(ShippedSettings, EveryMailAddressIsOneOfOurs) {
    const std::regex ours(R"([A-Za-z0-9._+-]+@vindrel\.example)");
    size_t seen = 0;
    for (const char* name : {"settings.json", "sdk_settings.json"}) {
        SCOPED_TRACE(name);
        std::ifstream in(fs::path(VINDREL_SOURCE_DIR) / "assets" / name);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(j.is_object());
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_string()) continue;
            const std::string value = it.value();
            if (value.find('@') == std::string::npos || value.find("://") != std::string::npos) continue;
            EXPECT_TRUE(std::regex_match(value, ours)) << it.key() << ": " << value;
            ++seen;
        }
    }
    EXPECT_GE(seen, 1u);  // the support address
}

}  // namespace
