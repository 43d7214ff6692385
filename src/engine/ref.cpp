#include "engine/ref.h"

namespace vindrel::detail {

uint32_t SlotTable::Allocate(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return index;
}

void SlotTable::Release(uint32_t index) {
    if (index == 0 || index >= slots_.size()) return;
    slots_[index].object = nullptr;
    ++slots_[index].generation;  // every Ref holding the old generation now reads empty
    free_.push_back(index);
}

void SlotTable::ReleaseAll() {
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].object) Release(i);
}

CloneMap*& ActiveCloneMap() {
    // Set only for the duration of one Instantiate on the main thread.
    static thread_local CloneMap* map = nullptr;
    return map;
}

}  // namespace vindrel::detail
