/*
 * Shows and hides the collection panel together with its close button, through listeners added in
 * Start, and reports each opening to the SDK.
 */
#include "game/meta/collection_list.h"

#include "engine/log.h"
#include "game/sdk/wbn_sdk_manager.h"

namespace vindrel {

void CollectionList::Start() {
    if (closeBtn) closeBtn->AddListener([this] { Close(); }).AddTo(*this);
    if (openBtn) openBtn->AddListener([this] { Open(); }).AddTo(*this);
}

void CollectionList::Close() {
    if (collectionPanel) collectionPanel->SetActive(false);
    if (closeBtn) closeBtn->gameObject().SetActive(false);
}

void CollectionList::Open() {
    // The panel is activated before the badges are counted: activeInHierarchy is false for
    // anything under an inactive parent, so badges inside a hidden panel would go unreported.
    if (collectionPanel) collectionPanel->SetActive(true);
    if (closeBtn) closeBtn->gameObject().SetActive(true);
    WBNSDKManager& sdk = *WBNSDKManager::Instance(world());
    sdk.LogEvent("click_store");
    // The text the list object's default form gives.
    Log("count : System.Collections.Generic.List`1[CollectionItem]");
    for (const Ref<CollectionItem>& item : collectionItems) {
        if (item && item->_videoBg && item->_videoBg->activeInHierarchy()) sdk.LogEvent("pen_store");
    }
}

}  // namespace vindrel
