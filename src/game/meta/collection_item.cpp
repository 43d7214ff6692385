/*
 * Shows a skin slot's state and turns taps into ids. SetSkinActive sets the lock cover and video
 * badge, and Tapped reads those same parts back to decide what a tap means, so the shown state
 * also steers the behaviour.
 */
#include "game/meta/collection_item.h"

#include "engine/log.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/meta/skins.h"
#include "game/meta/zorva_logic_manager.h"

namespace vindrel {

namespace {
bool PartShown(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}
void ShowPart(const Ref<GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void CollectionItem::SetIcon(const Sprite& sprite) {
    if (!Button) return;
    if (auto* image = Button->GetComponent<Image>()) image->SetSprite(sprite);
}

void CollectionItem::SetSelected(bool selected) {
    if (outline) outline->SetEnabled(selected);
}

// The got record outranks `active`: a got pen with `active` false still shows neither cover nor
// badge and stays tappable.
void CollectionItem::SetSkinActive(bool active) {
    isActive_ = active;
    const bool got = ZorvaLogicManager::Instance(world())->getHasGotPenById(ItemId);
    const bool free = got || active;
    ShowPart(_lockSurface, !free);
    ShowPart(_videoBg, free && !got);
    if (Button) Button->SetInteractable(free);
}

Observable<int> CollectionItem::OnButtonTapped() const {
    // Without a button the result never emits, so callers can subscribe without checking.
    if (!Button) return Observable<int>([](Observer<int>) { return Subscription(); });
    Ref<CollectionItem> self(const_cast<CollectionItem*>(this));
    return Button->OnClickAsObservable().Select([self](const Unit&) { return self ? self->Tapped() : -100; });
}

int CollectionItem::Tapped() {
    // This tap gives no id to wear; the id follows through OnSelectedFunc once the video is
    // rewarded.
    if (PartShown(_videoBg)) {
        ZorvaSDKManager::Instance(world())->PlayRewardAd("pen_store", [self = Ref<CollectionItem>(this)] {
            if (self) self->OnStoreVideoRewarded();
        });
        return SkinImageSetter::NO_SKIN;
    }
    if (!PartShown(_lockSurface)) return ItemId;
    return SkinImageSetter::NO_SKIN;
}

void CollectionItem::OnStoreVideoRewarded() {
    Log("得到回调啦，商店解锁 笔的皮肤的");
    // Recorded first, because SetSkinActive reads the record to take the badge away.
    ZorvaLogicManager::Instance(world())->AddGotNewPen(ItemId);
    SetSkinActive(true);
    SetSelected(true);
    // Got is reported before selected, so the skin's unlock is requested before it is worn.
    if (OnGotFunc) OnGotFunc(ItemId);
    if (OnSelectedFunc) OnSelectedFunc(ItemId);
}

}  // namespace vindrel
