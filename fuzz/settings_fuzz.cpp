// libFuzzer target for the settings file (assets/settings.json): any text gives settings
// whose every value reads as its type or as the caller's default.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vindrel;
    static const bool quiet = (Logger::Get().SetStderr(false), true);
    (void)quiet;
    const Settings s =
        Settings::FromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz input");
    for (const auto& [key, value] : s.values().items()) {
        if (!s.Has(key)) std::abort();
        const int i = s.GetInt(key, -7);
        if (i != -7 && !(value.is_number_integer() && value.get<double>() == double(i))) std::abort();
        (void)s.GetDouble(key);
        (void)s.GetBool(key);
        const std::string text = s.GetString(key, "\x01");
        if (text != "\x01" && !value.is_string()) std::abort();
    }
    return 0;
}
