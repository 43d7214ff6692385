#include "game/config/remote_config_data_store.h"

#include <algorithm>

#include "engine/services.h"
#include "engine/settings.h"

namespace vindrel {

namespace {
std::string Join(const std::vector<int>& values, const char* separator) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += separator;
        out += std::to_string(values[i]);
    }
    return out;
}
}  // namespace

const std::vector<int>& RemoteConfigDataStore::DefaultStageIdList() {
    // The ids 1 to 203 without 8, 9 and 10; 7/85, 22/192 and 32/130 exchanged; 13, 18, 20,
    // 35, 42, 46 and 52 moved to the end.
    static const std::vector<int> ids = [] {
        std::vector<int> list;
        const std::vector<int> moved = {13, 18, 20, 35, 42, 46, 52};
        for (int id = 1; id <= 203; ++id) {
            if (id == 8 || id == 9 || id == 10) continue;
            if (std::find(moved.begin(), moved.end(), id) != moved.end()) continue;
            int swapped = id;
            for (auto [a, b] : {std::pair{7, 85}, std::pair{22, 192}, std::pair{32, 130}}) {
                if (id == a) swapped = b;
                if (id == b) swapped = a;
            }
            list.push_back(swapped);
        }
        list.insert(list.end(), moved.begin(), moved.end());
        return list;
    }();
    return ids;
}

RemoteConfigDataStore::RemoteConfigDataStore()
    : InterstitialFirstShow{"InterstitialFirstShow", 3},
      InterstitialInterval{"InterstitialInterval", 18.0f},
      RoomBtnFirstShow{"RoomBtnFirstShow", 11.0f},
      ConversionPlayTimes{"ConversionPlayTimes", {5, 10, 20, 30}},
      ConversionInstTimes{"ConversionInstTimes", {5, 10, 20, 30}},
      StageIdList{"StageIdList", DefaultStageIdList()},
      PushTextNumberList{"PushTextNumberList", {1, 2, 3, 4, 5, 6, 7}},
      PushTimeDecreasing{"PushTimeDecreasing", 6},
      IsGifAniActive{"IsGifAniActive", true},
      IsPagingAniActive{"IsPagingAniActive", false},
      OurNewAppGifURL{"OurNewAppGifURL", CurrentSettings().GetString("OurNewAppGifURL")},
      OurNewAppStoreURL{"OurNewAppStoreURL", CurrentSettings().GetString("OurNewAppStoreURL")},
      OurNewAppName{"OurNewAppName", "Gleamwick"},
      IsOurNewAppClipVisible{"IsOurNewAppClipVisible", true} {}

void RemoteConfigDataStore::Start() {
    world().DontDestroyOnLoad(gameObject());
    Invoke(&RemoteConfigDataStore::_Delay, 0.2f);
}

std::vector<std::pair<std::string, std::any>> RemoteConfigDataStore::SetDefaults() const {
    return {
        {InterstitialFirstShow.PropertyName, InterstitialFirstShow.Value},
        {InterstitialInterval.PropertyName, InterstitialInterval.Value},
        {RoomBtnFirstShow.PropertyName, RoomBtnFirstShow.Value},
        {ConversionPlayTimes.PropertyName, Join(ConversionPlayTimes.Value, ",")},
        {ConversionInstTimes.PropertyName, Join(ConversionInstTimes.Value, ",")},
        {StageIdList.PropertyName, Join(StageIdList.Value, ",")},
        {PushTextNumberList.PropertyName, Join(PushTextNumberList.Value, ",")},
        {IsGifAniActive.PropertyName, IsGifAniActive.Value},
        {IsPagingAniActive.PropertyName, IsPagingAniActive.Value},
        {OurNewAppGifURL.PropertyName, OurNewAppGifURL.Value},
        {OurNewAppStoreURL.PropertyName, OurNewAppStoreURL.Value},
        {OurNewAppName.PropertyName, OurNewAppName.Value},
        {IsOurNewAppClipVisible.PropertyName, IsOurNewAppClipVisible.Value},
    };
}

void RemoteConfigDataStore::VersionFetchComplete(FetchOutcome outcome) const {
    switch (outcome) {
        case FetchOutcome::Canceled:
            Log("Fetch canceled.");
            break;
        case FetchOutcome::Faulted:
            Log("Fetch encountered an error.");
            break;
        case FetchOutcome::Completed:
            Log("Fetch completed successfully!");
            break;
    }
}

void RemoteConfigDataStore::ApplyValues() const {
    Log("----RC ApplyValue-----\n StageList: " + Join(StageIdList.Value, ", "));
}

}  // namespace vindrel
