// CollectionItem: one skin slot of the collection screen. Locked (lock cover, not tappable),
// unlocked but not got (video badge: a tap plays the "pen_store" video, after which the pen is
// got and worn), or got (a tap wears it). The worn skin's slot shows its outline.
#pragma once
#include <functional>

#include "engine/component.h"
#include "engine/reactive.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"

namespace vindrel {

class CollectionItem : public Component {
  public:
    int ItemId = -1;              // set by the genre; a slot beyond the catalogue keeps its scene value
    Ref<vindrel::Button> Button;  // its image shows the skin's collection icon
    Ref<Outline> outline;
    Ref<GameObject> _lockSurface;
    Ref<GameObject> _videoBg;
    std::function<void(int)> OnSelectedFunc;  // after a store video is rewarded; set by the page
    std::function<void(int)> OnGotFunc;       // when the slot's pen becomes got; set by the page

    bool IsActive() const { return isActive_; }
    void SetIcon(const Sprite& sprite);
    void SetSelected(bool selected);
    // Shows the state for the unlock state `active` and the got record.
    void SetSkinActive(bool active);
    void SetSelectCallback(std::function<void(int)> callback) { OnSelectedFunc = std::move(callback); }
    // One int per tap: the id to wear, or -100 (locked, or a video was asked for).
    Observable<int> OnButtonTapped() const;

  private:
    int Tapped();
    void OnStoreVideoRewarded();
    bool isActive_ = false;
};

}  // namespace vindrel
