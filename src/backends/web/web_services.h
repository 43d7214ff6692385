// Platform services: UrlOpener, Haptics, AudioOutput, DeviceInfo, Reachability and LogSink for
// the web target. Not here: the store, the kept reminders, the window and timers (files of
// their own).
//
// The small platform services of the web build, each over one browser API:
// - WebUrlOpener: window.open in a new tab for http and https; mailto through a link click
//   (no empty tab). Any other scheme is refused, as are addresses with spaces or controls.
//   A blocked pop-up is reported as a failure.
// - WebHaptics: navigator.vibrate where the browser has it (phones); nothing elsewhere.
// - WebAudio: the page's one AudioContext (Module.vindrelAudio, made at the first touch,
//   click or key, since browsers start audio only after a gesture) with a script processor
//   that pulls the mixer's mono blocks (2048 samples at the context's rate) from the module;
//   the context is suspended while paused. Until the first gesture nothing is pulled.
// - WebDeviceInfo: model, OS and language from the user agent (refined by the browser's
//   client hints where it gives them), computed by the page once at start.
// - WebReachability: the browser's online state (navigator.onLine, kept current by the page's
//   online and offline events); a cellular link where the browser tells its type.
// - ConsoleLogSink: log lines to the browser console, by level.
#pragma once
#include <string>
#include <string_view>

#include "platform/audio_output.h"
#include "platform/device_info.h"
#include "platform/haptics.h"
#include "platform/log_sink.h"
#include "platform/reachability.h"
#include "platform/url_opener.h"

namespace vindrel::web {

class WebUrlOpener final : public UrlOpener {
  public:
    explicit WebUrlOpener(LogSink* log = nullptr) : log_(log) {}
    bool Open(std::string_view url) override;

  private:
    LogSink* log_;
};

class WebHaptics final : public Haptics {
  public:
    void LightImpact() override;
};

class WebAudio final : public AudioOutput {
  public:
    explicit WebAudio(LogSink* log = nullptr);
    ~WebAudio() override;
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }
    // One output pulls at a time: the page has one audio context.
    bool Start(Fill fill) override;
    void Stop() override;
    // The browser's audio callback, through the module's exported fill function.
    void FillBlock(float* out, int frames, int sampleRate);

  private:
    LogSink* log_;
    Fill fill_;
    bool paused_ = false;
};

class WebDeviceInfo final : public DeviceInfo {
  public:
    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;
    std::string SystemLanguage() const override;
};

class WebReachability final : public Reachability {
  public:
    WebReachability();
    NetworkReachability Current() override;
};

class ConsoleLogSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override;
};

}  // namespace vindrel::web
