// RemoteConfigDataStore: the game's tunable values, each under the key a remote configuration
// service would deliver it with, all at their built-in defaults for the whole run (no service
// is attached: the fetch step does nothing). Readers reach it through Instance and read Value.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/foundation/singletons.h"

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

    // Subscribers are kept in the order added; nothing raises it in this game.
    std::vector<std::function<void()>> OnFetched;
    bool IsAlreadyFetched() const { return isAlreadyFetched_; }
    void SetIsAlreadyFetched(bool fetched) { isAlreadyFetched_ = fetched; }

    // The defaults a remote configuration service takes: every key but PushTimeDecreasing,
    // lists as comma-joined decimal text.
    std::vector<std::pair<std::string, std::any>> SetDefaults() const;
    void FetchValues() {}
    enum class FetchOutcome { Canceled, Faulted, Completed };
    void VersionFetchComplete(FetchOutcome outcome) const;
    void ApplyValues() const;

    static const std::vector<int>& DefaultStageIdList();

  protected:
    void Start() override;

  private:
    void _Delay() {}
    bool isAlreadyFetched_ = false;
};

}  // namespace vindrel
