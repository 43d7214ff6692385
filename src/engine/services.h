// The platform services a running game reaches from anywhere (static helpers, SDK callbacks):
// the saved store, the URL opener, haptics, device information and so on. The app fills them
// in from its backend at start; tests install their own with ScopedServices. Absent services
// are null; each accessor's caller checks or uses the fallback given here.
#pragma once

namespace vindrel {

class PrefStore;
class UrlOpener;
class Haptics;
class DeviceInfo;
class AudioControl;
class LocalNotifications;
class JavaRuntime;
class Settings;

struct Services {
    PrefStore* prefs = nullptr;
    UrlOpener* urlOpener = nullptr;
    Haptics* haptics = nullptr;
    DeviceInfo* device = nullptr;
    AudioControl* audio = nullptr;
    LocalNotifications* notifications = nullptr;
    JavaRuntime* java = nullptr;
    const Settings* settings = nullptr;
};

// The installed services.
Services& CurrentServices();

// The installed store; when none is installed, a process-lifetime in-memory store (logged once).
PrefStore& Prefs();

// The installed settings; empty settings (every value at its default) when none are installed.
const Settings& CurrentSettings();

// Installs a set of services for its lifetime and restores the previous set after.
class ScopedServices {
  public:
    explicit ScopedServices(const Services& services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

  private:
    Services previous_;
};

}  // namespace vindrel
