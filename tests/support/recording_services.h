// Platform services that remember what the game asked of them: the addresses it opened, the
// haptic ticks it gave, the sounds it played (and the mix, pulled when the test asks), and a
// device description of the test's choosing.
#pragma once
#include <string>
#include <vector>

#include "platform/audio_output.h"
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

// An audio device the test pulls by hand; it records each sound started ("coin", "bgm loop")
// and each loop stopped ("bgm stop").
struct RecordingAudio final : AudioOutput {
    Fill fill;
    bool paused_ = false;
    std::vector<std::string> played;
    bool Start(Fill f) override {
        fill = std::move(f);
        return true;
    }
    void Stop() override { fill = nullptr; }
    void SetPaused(bool p) override { paused_ = p; }
    bool paused() const override { return paused_; }
    void Played(std::string_view name, bool loop) override {
        played.push_back(std::string(name) + (loop ? " loop" : ""));
    }
    void Stopped(std::string_view name) override { played.push_back(std::string(name) + " stop"); }
    // The next `frames` samples of the mix, as a device at `rate` Hz would get them.
    std::vector<float> Pull(int frames, int rate = 22050) {
        std::vector<float> out(size_t(frames), 0.0f);
        if (fill) fill(out.data(), frames, rate);
        return out;
    }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& p : played) n += p == entry;
        return n;
    }
};

struct FixedDeviceInfo final : DeviceInfo {
    std::string model = "Pixel 7", os = "Android 14", language = "Chinese";
    std::string DeviceModel() const override { return model; }
    std::string OperatingSystem() const override { return os; }
    std::string SystemLanguage() const override { return language; }
};

}  // namespace vindrel::test
