// Platform services that remember what the game asked of them: the addresses it opened, the
// haptic ticks it gave, and a device description of the test's choosing.
#pragma once
#include <string>
#include <vector>

#include "platform/device_info.h"
#include "platform/haptics.h"
#include "platform/url_opener.h"

namespace vindrel::test {

struct RecordingUrlOpener final : UrlOpener {
    std::vector<std::string> opened;
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

struct CountingHaptics final : Haptics {
    int ticks = 0;
    void LightImpact() override { ++ticks; }
};

struct FixedDeviceInfo final : DeviceInfo {
    std::string model = "Pixel 7", os = "Android 14", language = "Chinese";
    std::string DeviceModel() const override { return model; }
    std::string OperatingSystem() const override { return os; }
    std::string SystemLanguage() const override { return language; }
};

}  // namespace vindrel::test
