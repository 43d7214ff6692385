// libFuzzer target for the publisher's remote values (assets/remote_config.json, or the file
// --remote-config names): the file's text and every value read as each type the configuration
// store takes. A value that fits must fit the reader's promise (lists count from 1).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/remote_config_file.h"
#include "game/config/remote_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vindrel;
    nlohmann::json values;
    if (!RemoteConfigFile::Parse(std::string(reinterpret_cast<const char*>(data), size), values)) return 0;
    if (!values.is_object()) std::abort();
    for (const auto& [key, value] : values.items()) {
        std::string why;
        int i = 0;
        float f = 0;
        bool b = false;
        std::string s;
        std::vector<int> list;
        if (!ReadRemoteValue(value, i, why) && why.empty()) std::abort();
        why.clear();
        if (!ReadRemoteValue(value, f, why) && why.empty()) std::abort();
        (void)ReadRemoteValue(value, b, why);
        (void)ReadRemoteValue(value, s, why);
        (void)ReadRemoteValue(value, list, why);
        for (bool required : {false, true}) {
            list.clear();
            if (ReadRemoteList(value, list, required, why)) {
                if (required && list.empty()) std::abort();
                for (int n : list)
                    if (n < 1) std::abort();
            }
        }
    }
    return 0;
}
