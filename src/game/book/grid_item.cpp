/*
 * Switches the marks of a stage list item and passes its checked state on to the thumbnail,
 * skipping parts that are absent.
 */
#include "game/book/grid_item.h"

#include "engine/game_object.h"

namespace vindrel {

void GridItem::SetTitle(const std::string& title) {
    if (Text* text = _title.get()) text->SetText(title);
}

void GridItem::SetLockState(bool isLocked) {
    if (GameObject* lock = _lock.get()) lock->SetActive(isLocked);
    SetInteractable(!isLocked);
}

void GridItem::SetCheckState(bool isChecked) {
    if (GameObject* check = _check.get()) check->SetActive(isChecked);
    // thumbnailPath is read here, so it must be set before the item is checked.
    if (DayThumbnail* thumbnail = _thumbnail.get()) {
        if (isChecked)
            thumbnail->Show(thumbnailPath);
        else
            thumbnail->Hide();
    }
}

}  // namespace vindrel
