// StageListManager: the stage list screen, a scrolling grid with one item per day (第1天, ...),
// opened and closed by two buttons. Days up to the first unsolved one can be chosen; later days
// are locked. Choosing a day closes the screen and publishes its index (0-based) on
// OnClickOne, which the stage flow turns into that level. Item index i stands for level i + 1.
// The grid makes items only near its visible area and reports each one it makes; this fills
// it in (title, marks, the cleared day's small picture) and renames it "Day<i + 1>".
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/reactive.h"
#include "engine/ui/button.h"
#include "game/book/infinite_scroll.h"

namespace vindrel {

class StageListManager : public Component {
  public:
    Ref<InfiniteVerticalGridScroll> _stageList;
    Ref<GameObject> _stageBg;
    Ref<Button> _stageListOpenBtn;
    Ref<Button> _stageListCloseBtn;
    std::vector<int> _stageIds;  // the stages the scene holds: which picture a cleared day shows

    // The index of each chosen day.
    Observable<int> OnClickOne() const { return _clickOneSbj.AsObservable(); }
    // Shows or hides the screen; showing brings the items' lock and check marks up to date.
    void SetActive(bool isActive);
    bool isShown() const;
    // Fills an item the grid has just made for day `index`.
    void _SetView(int index, GameObject& item);
    // Refreshes an existing item's check and lock marks from the saved cleared level.
    void _ChangeState(GameObject& item);
    // Waits a frame, then sizes the grid to the configured stage list.
    Routine SetMaxCount();

    // Where the small after picture of the stage `stageId` is baked.
    static std::string ThumbnailPath(int stageId);

  protected:
    void Start() override;

  private:
    EventStream<int> _clickOneSbj;
};

}  // namespace vindrel
