#include "game/meta/room_manager.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/stage/draw_result.h"

namespace vindrel {

void RoomManager::Start() {
    RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
    if (!store) return;
    if (store->IsAlreadyFetched()) {
        ShowOpenBtnIfneed();
    } else {
        store->OnFetched.push_back([self = Ref<RoomManager>(this)] {
            if (self) self->Invoke(&RoomManager::ShowOpenBtnIfneed, 0.05f);
        });
    }
}

void RoomManager::ShowOpenBtnIfneed() {
    Log("ShowOpenBtnIfneed");
    if (_openBtn) _openBtn->SetActive(false);
    int cleared = ClearedStageLevel::Value;
    Log("cleared: " + std::to_string(cleared));
    RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
    float first = store ? store->RoomBtnFirstShow.Value : 11.0f;
    Log("roomfirst: " + FloatText(first));
    if (first > float(cleared + 1)) return;
    Log(std::string("ShowOpenBtnIfneed: ") + BoolText(true));
    if (_openBtn) _openBtn->SetActive(true);
}

}  // namespace vindrel
