// The platform services a running game reaches from anywhere (static helpers, SDK callbacks):
// the saved store, the URL opener, haptics, device information and so on. Each World has its
// own set (World::services()), which the app fills in from its backend at start and tests
// fill with their own. Absent services are null; each accessor's caller checks or uses the
// fallback given here. The accessors without a World use the current World (world.h).
#pragma once

namespace vindrel {

class PrefStore;
class UrlOpener;
class Haptics;
class DeviceInfo;
class AudioControl;
class LocalNotifications;
class JavaRuntime;
class Reachability;
class Settings;
class RemoteConfigSource;
class AssetFetch;
class SoundSystem;
class World;

struct Services {
    PrefStore* prefs = nullptr;
    UrlOpener* urlOpener = nullptr;
    Haptics* haptics = nullptr;
    DeviceInfo* device = nullptr;
    AudioControl* audio = nullptr;
    LocalNotifications* notifications = nullptr;
    JavaRuntime* java = nullptr;
    Reachability* reachability = nullptr;
    const Settings* settings = nullptr;          // the game's (settings.json)
    const Settings* sdkSettings = nullptr;       // the SDK side's (sdk_settings.json): its legal pages
    RemoteConfigSource* remoteConfig = nullptr;  // the publisher's remote values; none: defaults
    AssetFetch* assetFetch = nullptr;            // files fetched on demand; none: all on disk
    SoundSystem* sound = nullptr;                // the game's sounds by name; none: silence
};

// The current World's services (all absent without a current World).
Services& CurrentServices();

// The World's store; when none is installed, an in-memory store of that World (logged once).
PrefStore& Prefs(World& world);
// The current World's store, as above.
PrefStore& Prefs();

// The current World's settings; empty settings (every value at its default) when none are
// installed.
const Settings& CurrentSettings();

}  // namespace vindrel
