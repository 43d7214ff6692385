/*
 * Fills the stage list's grid items and turns a tap on one into a published day index. Start
 * connects the grid, the two buttons and the remote configuration. From then on, new items go
 * through _SetView, and showing the screen runs _ChangeState over the existing ones. Both compare
 * the item's index with ClearedStageLevel::Value, so the marks follow the saved progress.
 */
#include "game/book/stage_list_manager.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/book/grid_item.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/stage/stage_catalog.h"

namespace vindrel {

std::string StageListManager::ThumbnailPath(int stageId) {
    return fmt::format("stages/{:03d}/thumb.png", stageId);
}

void StageListManager::Start() {
    StartCoroutine(SetMaxCount());
    InfiniteVerticalGridScroll* grid = _stageList.get();
    if (!grid) {
        LogError("StageListManager: the scene gives no _stageList; the list cannot be shown");
    } else {
        AddSubscription(
            grid->OnCreatedNewItem.Subscribe([this](const InfiniteVerticalGridScroll::NewItem& n) {
                if (n.item) _SetView(n.index, *n.item);
            }));
        // Items the grid made before the subscription above raised no event here, so they are
        // filled by hand, numbered from 0 in the order CurrentItems gives them.
        int position = 0;
        for (GameObject* item : grid->CurrentItems()) _SetView(position++, *item);
    }
    if (Button* open = _stageListOpenBtn.get())
        AddSubscription(open->AddListener([this] { SetActive(true); }));
    if (Button* close = _stageListCloseBtn.get())
        AddSubscription(close->AddListener([this] { SetActive(false); }));
    // A fetch can replace the stage list with one of another length, so the grid is sized again.
    // The Ref guards against this component being gone when the store calls back.
    if (RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world()))
        store->OnFetched.push_back([self = Ref<StageListManager>(this)] {
            if (self) self->StartCoroutine(self->SetMaxCount());
        });
}

Routine StageListManager::SetMaxCount() {
    co_await NextFrame();
    // Both are looked up after the wait, so what the coroutine uses is what exists in the frame it
    // resumes in.
    RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
    InfiniteVerticalGridScroll* grid = _stageList.get();
    if (!store || !grid) co_return;
    grid->MaxCount = int(store->StageIdList.Value.size());
    Log("_stageList.MaxCount: " + std::to_string(grid->MaxCount));
}

void StageListManager::_SetView(int index, GameObject& item) {
    GridItem* g = item.GetComponent<GridItem>();
    if (!g) {
        LogError("StageListManager: item " + item.name() + " has no GridItem; left as it is");
        return;
    }
    item.SetName("Day" + std::to_string(index + 1));
    g->Index = index;
    // The index is widened before adding 1, so the sum cannot overflow an int.
    if (RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world()))
        g->thumbnailPath =
            ThumbnailPath(StageIdForLevel(int64_t(index) + 1, store->StageIdList.Value, _stageIds));
    const int c = ClearedStageLevel::Value;
    g->SetTitle("第" + std::to_string(index + 1) + "天");
    // With c = 3, indices 0 to 2 are checked, index 3 has neither mark and can be played next, and
    // 4 onward are locked.
    g->SetCheckState(index < c);
    g->SetLockState(index > c);
    // The listener keeps its own copy of the index. _ChangeState refreshes marks without coming
    // through here, so reopening the screen adds no second listener to an item.
    item.AddSubscription(g->AddListener([self = Ref<StageListManager>(this), index] {
        StageListManager* list = self.get();
        if (!list) return;
        // The screen is hidden before the index goes out, so subscribers run with the list already
        // closed.
        list->SetActive(false);
        list->_clickOneSbj.OnNext(index);
    }));
}

void StageListManager::_ChangeState(GameObject& item) {
    GridItem* g = item.GetComponent<GridItem>();
    if (!g) return;
    const int c = ClearedStageLevel::Value;
    g->SetCheckState(g->Index < c);
    g->SetLockState(g->Index > c);
}

void StageListManager::SetActive(bool isActive) {
    if (GameObject* bg = _stageBg.get()) bg->SetActive(isActive);
    InfiniteVerticalGridScroll* grid = _stageList.get();
    if (!grid) return;
    grid->gameObject().SetActive(isActive);
    // Progress may have changed while the list was hidden, so marks are recomputed on showing
    // only.
    if (isActive)
        for (GameObject* item : grid->CurrentItems()) _ChangeState(*item);
}

bool StageListManager::isShown() const {
    const InfiniteVerticalGridScroll* grid = _stageList.get();
    return grid && grid->gameObject().activeInHierarchy();
}

}  // namespace vindrel
