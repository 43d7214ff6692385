// RemoteConfigDataStore: the game's tunable values, each under the key a remote configuration
// service delivers it with, starting at their built-in defaults. Readers reach it through
// Instance and read Value.
//
// The service is the World's RemoteConfigSource (services().remoteConfig; none: the defaults
// stay for the whole run). The store fetches as soon as it wakes, so a source that answers at
// once (the shipped file) has its values in place before any reader's Start. An answer is
// finished on the main thread: delivered values are checked key by key (a value of the wrong
// type is logged and keeps its default) and applied, then IsAlreadyFetched turns true, and
// OnFetched is raised through the main-thread queue at its next step. An answer from another
// thread is queued there whole.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/foundation/singletons.h"
#include "game/sdk/loom.h"
#include "platform/remote_config_source.h"

namespace vindrel {

class RemoteConfigDataStore : public SceneSingleton<RemoteConfigDataStore> {
  public:
    template <class T>
    struct RemoteConfigDataSet {
        std::string PropertyName;
        T Value;
    };

    RemoteConfigDataStore();

    RemoteConfigDataSet<int> InterstitialFirstShow;
    RemoteConfigDataSet<float> InterstitialInterval;
    RemoteConfigDataSet<float> RoomBtnFirstShow;
    RemoteConfigDataSet<std::vector<int>> ConversionPlayTimes;
    RemoteConfigDataSet<std::vector<int>> ConversionInstTimes;
    RemoteConfigDataSet<std::vector<int>> StageIdList;
    RemoteConfigDataSet<std::vector<int>> PushTextNumberList;
    RemoteConfigDataSet<int> PushTimeDecreasing;
    RemoteConfigDataSet<bool> IsGifAniActive;
    RemoteConfigDataSet<bool> IsPagingAniActive;
    RemoteConfigDataSet<std::string> OurNewAppGifURL;
    RemoteConfigDataSet<std::string> OurNewAppStoreURL;
    RemoteConfigDataSet<std::string> OurNewAppName;
    RemoteConfigDataSet<bool> IsOurNewAppClipVisible;

    // Subscribers are kept in the order added; raised once, after a fetch's values are applied.
    std::vector<std::function<void()>> OnFetched;
    bool IsAlreadyFetched() const { return isAlreadyFetched_; }
    void SetIsAlreadyFetched(bool fetched) { isAlreadyFetched_ = fetched; }

    // The defaults a remote configuration service takes: every key but PushTimeDecreasing,
    // lists as comma-joined decimal text.
    std::vector<std::pair<std::string, std::any>> SetDefaults() const;
    // Asks the World's source for the remote values (nothing when none is attached).
    void FetchValues();
    using FetchOutcome = RemoteConfigSource::Outcome;
    void VersionFetchComplete(FetchOutcome outcome) const;
    void ApplyValues() const;

    static const std::vector<int>& DefaultStageIdList();
    // A store at the built-in defaults, and the scene's store or, when it has none, that one.
    static const RemoteConfigDataStore& Defaults();
    static const RemoteConfigDataStore& InstanceOrDefaults(World& world);
    // The stage list a fetch of `delivered` leaves in place (the default when it brings none
    // that fits), for tools that order the days without a store.
    static std::vector<int> StageIdListAfter(const nlohmann::json& delivered);

  protected:
    void Awake() override;
    void Start() override;

  private:
    // Where a fetch's answer is finished: the main thread, and its queue for other threads.
    struct MainContext {
        std::thread::id thread;
        std::shared_ptr<Loom::Pending> queue;
    };
    void _Delay() {}
    void FetchAnswered(const RemoteConfigSource::Answer& answer);
    void ApplyFetched(const nlohmann::json& values);
    bool isAlreadyFetched_ = false;
    MainContext _mainContext;
};

}  // namespace vindrel
