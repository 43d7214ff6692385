// GridItem: one day of the stage list, a button with its day label, a check mark for a cleared
// day (which also shows the day's small after picture) and a lock mark for a day not reached.
// A locked item cannot be clicked.
#pragma once
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/book/day_thumbnail.h"

namespace vindrel {

class GridItem : public Button {
  public:
    Ref<Text> _title;
    Ref<GameObject> _check;
    Ref<GameObject> _lock;
    int Index = 0;
    Ref<DayThumbnail> _thumbnail;  // may be absent
    std::string thumbnailPath;     // the day's small after picture, shown while checked

    void SetTitle(const std::string& title);
    void SetLockState(bool isLocked);
    void SetCheckState(bool isChecked);
};

}  // namespace vindrel
