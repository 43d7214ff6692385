/*
 * Holds the configuration values at their defaults and overwrites them with what a fetch delivers.
 * Awake records the main thread and its queue, then fetches; the answer is brought to the main
 * thread and reaches FetchAnswered. That applies the values first, sets the fetched flag next and
 * queues the OnFetched calls last, so a subscriber sees the finished state. A failed or canceled
 * fetch changes no value and notifies no one.
 */
#include "game/config/remote_config_data_store.h"

#include <algorithm>

#include "engine/services.h"
#include "engine/settings.h"
#include "game/config/remote_values.h"

namespace vindrel {

namespace {
// The separator goes in front of each element but the first, so an empty list gives an empty text
// and there is no trailing separator.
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
        // The result has 200 entries: 203 ids less the 3 left out, with the 7 moved ones appended.
        // It begins 1, 2, 3, 4, 5, 6, 85, 11, 12, 14, so level 7 shows stage 85 and level 8 shows
        // stage 11.
        std::vector<int> list;
        const std::vector<int> moved = {13, 18, 20, 35, 42, 46, 52};
        for (int id = 1; id <= 203; ++id) {
            if (id == 8 || id == 9 || id == 10) continue;
            if (std::find(moved.begin(), moved.end(), id) != moved.end()) continue;
            int swapped = id;
            // Both tests compare the untouched id, not swapped; otherwise the second would undo
            // the first. Id 7 becomes 85 here, and id 85 becomes 7 when its turn comes.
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

// Starts from a copy of the default, which ReadRemoteList leaves alone when the value does not
// fit. The list is read as required, just as ApplyFetched does it, so both accept the same values.
// The reason for a refusal is dropped.
std::vector<int> RemoteConfigDataStore::StageIdListAfter(const nlohmann::json& delivered) {
    std::vector<int> list = DefaultStageIdList();
    std::string why;
    if (delivered.is_object() && delivered.contains("StageIdList"))
        ReadRemoteList(delivered["StageIdList"], list, true, why);
    return list;
}

// Built on the first call and const from then on, so no fetch changes it. Its two URL values are
// whatever the settings held at that first call.
const RemoteConfigDataStore& RemoteConfigDataStore::Defaults() {
    static const RemoteConfigDataStore defaults;
    return defaults;
}

// The reference may be to the scene's own store, so it must not be kept beyond that store's life.
const RemoteConfigDataStore& RemoteConfigDataStore::InstanceOrDefaults(World& world) {
    const RemoteConfigDataStore* store = Instance(world);
    return store ? *store : Defaults();
}

// The first member of each set is the key ApplyFetched compares with, so changing that text
// changes which remote value the set receives. The second is the value kept when nothing fitting
// is delivered.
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

void RemoteConfigDataStore::Awake() {
    SceneSingleton::Awake();
    if (Instance(world()) != this) return;  // a second store: destroyed
    // Must come before FetchValues: the fetch callback copies this context, and FetchAnswered
    // needs the queue even when the source answers at once.
    _mainContext = {std::this_thread::get_id(), Loom::Queue(world())};
    FetchValues();
}

void RemoteConfigDataStore::Start() {
    world().DontDestroyOnLoad(gameObject());
    Invoke(&RemoteConfigDataStore::_Delay, 0.2f);
}

void RemoteConfigDataStore::FetchValues() {
    RemoteConfigSource* source = world().services().remoteConfig;
    if (!source) return;
    // Only shared pointers cross threads; the Ref inside is read on the main thread alone.
    auto self = std::make_shared<const Ref<RemoteConfigDataStore>>(this);
    // The context is captured by value, so choosing the thread does not touch the store, which may
    // be gone or in use on the main thread.
    source->Fetch([self, context = _mainContext](RemoteConfigSource::Answer answer) {
        // The answer moves into a shared pointer, so copying this function, as std::function may
        // do, copies a pointer and not the whole JSON tree.
        auto finish = [self, answer = std::make_shared<const RemoteConfigSource::Answer>(std::move(answer))] {
            if (RemoteConfigDataStore* store = self->get()) store->FetchAnswered(*answer);
        };
        // On the main thread the answer is finished before this callback returns. From another
        // thread it waits in the queue, and if the store has died by then, the empty Ref makes
        // finish do nothing.
        if (std::this_thread::get_id() == context.thread)
            finish();
        else if (context.queue)
            context.queue->QueueOnMainThread(std::function<void()>(finish));
    });
}

void RemoteConfigDataStore::FetchAnswered(const RemoteConfigSource::Answer& answer) {
    VersionFetchComplete(answer.outcome);
    // The outcome is logged in every case, but only a completed fetch goes further.
    if (answer.outcome != FetchOutcome::Completed) return;
    ApplyFetched(answer.values);
    ApplyValues();
    // Set before the subscribers are queued, so IsAlreadyFetched is already true when they run.
    SetIsAlreadyFetched(true);
    auto self = std::make_shared<const Ref<RemoteConfigDataStore>>(this);
    // Queued even on the main thread: an answer may arrive inside Awake, before others have
    // subscribed. The list is read when the queue runs, so subscribers added in between are called
    // too.
    _mainContext.queue->QueueOnMainThread(std::function<void()>([self] {
        RemoteConfigDataStore* store = self->get();
        if (!store) return;
        // A subscriber may subscribe again while it runs: call the ones present now.
        std::vector<std::function<void()>> subscribers = store->OnFetched;
        for (const auto& subscriber : subscribers)
            if (subscriber) subscriber();
    }));
}

namespace {

// One delivered value into its set; a misfit is logged and the set keeps its value.
template <class T>
void Take(RemoteConfigDataStore::RemoteConfigDataSet<T>& set, const nlohmann::json& value) {
    std::string why;
    // T picks the reader overload, so the type of the set decides which JSON type is accepted.
    if (!ReadRemoteValue(value, set.Value, why))
        LogError("RemoteConfigDataStore: remote value " + set.PropertyName + " " + why +
                 "; keeping the default");
}

void TakeList(RemoteConfigDataStore::RemoteConfigDataSet<std::vector<int>>& set, const nlohmann::json& value,
              bool required) {
    // Lists need their own function because of the extra rules in ReadRemoteList: elements from 1
    // up and, when required is true, at least one of them.
    std::string why;
    if (!ReadRemoteList(value, set.Value, required, why))
        LogError("RemoteConfigDataStore: remote value " + set.PropertyName + " " + why +
                 "; keeping the default");
}

}  // namespace

void RemoteConfigDataStore::ApplyFetched(const nlohmann::json& values) {
    if (!values.is_object()) return;
    // Each key stands alone: one value that does not fit leaves its own set unchanged and the
    // others are still applied. Sets whose key was not delivered keep their value.
    for (const auto& [key, value] : values.items()) {
        if (key == InterstitialFirstShow.PropertyName) {
            Take(InterstitialFirstShow, value);
        } else if (key == InterstitialInterval.PropertyName) {
            Take(InterstitialInterval, value);
        } else if (key == RoomBtnFirstShow.PropertyName) {
            Take(RoomBtnFirstShow, value);
        } else if (key == ConversionPlayTimes.PropertyName) {
            // An empty list is accepted for the two conversion sets, while the stage and push text
            // lists below must hold at least one element.
            TakeList(ConversionPlayTimes, value, false);
        } else if (key == ConversionInstTimes.PropertyName) {
            TakeList(ConversionInstTimes, value, false);
        } else if (key == StageIdList.PropertyName) {
            TakeList(StageIdList, value, true);
        } else if (key == PushTextNumberList.PropertyName) {
            TakeList(PushTextNumberList, value, true);
        } else if (key == PushTimeDecreasing.PropertyName) {
            Take(PushTimeDecreasing, value);
        } else if (key == IsGifAniActive.PropertyName) {
            Take(IsGifAniActive, value);
        } else if (key == IsPagingAniActive.PropertyName) {
            Take(IsPagingAniActive, value);
        } else if (key == OurNewAppGifURL.PropertyName) {
            Take(OurNewAppGifURL, value);
        } else if (key == OurNewAppStoreURL.PropertyName) {
            Take(OurNewAppStoreURL, value);
        } else if (key == OurNewAppName.PropertyName) {
            Take(OurNewAppName, value);
        } else if (key == IsOurNewAppClipVisible.PropertyName) {
            Take(IsOurNewAppClipVisible, value);
        } else {
            LogWarning("RemoteConfigDataStore: unknown remote key " + key + ", ignored");
        }
    }
}

std::vector<std::pair<std::string, std::any>> RemoteConfigDataStore::SetDefaults() const {
    // Each std::any holds the set's own type, int, float, bool or string, and std::any_cast must
    // name exactly that type. Lists become text such as 5,10,20,30, the form ReadRemoteList can
    // read back.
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

// Only logs; FetchAnswered decides what an outcome leads to.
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

// Only logs the stage list; ApplyFetched has already put the values in place.
void RemoteConfigDataStore::ApplyValues() const {
    Log("----RC ApplyValue-----\n StageList: " + Join(StageIdList.Value, ", "));
}

}  // namespace vindrel
