/*
 * Merges the page's slots into two streams: taps and rewarded videos both feed SelectSbj, newly
 * got pens feed ActivateSbj.
 */
#include "game/meta/collection_page.h"

#include "engine/log.h"

namespace vindrel {

void CollectionPage::Awake() {
    for (const Ref<CollectionItem>& ref : _Items) {
        CollectionItem* item = ref.get();
        if (!item) continue;
        item->OnButtonTapped().Subscribe([this](int id) { SelectSbj.OnNext(id); }).AddTo(*this);
        // Holds a Ref instead of `this`, since a video's reward may arrive after the page is gone.
        item->OnSelectedFunc = [self = Ref<CollectionPage>(this)](int id) {
            if (self) self->SetOnSelected(id);
        };
        item->OnGotFunc = [self = Ref<CollectionPage>(this)](int id) {
            if (self) self->ActivateSbj.OnNext(id);
        };
    }
}

void CollectionPage::SetOnSelected(int id) {
    Log("看完视频回来执行回调， id : " + std::to_string(id));
    SelectSbj.OnNext(id);
}

}  // namespace vindrel
