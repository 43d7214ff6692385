/*
 * Turns one stored key into a hold on the scene: Awake sets or lifts the hold, and OKOnClick
 * stores the key, then lifts it.
 */
#include "game/ui/gdpr_manager.h"

#include "engine/game_object.h"
#include "engine/services.h"
#include "game/foundation/pref_keys.h"
#include "game/ui/open_url.h"
#include "platform/pref_store.h"

namespace vindrel {

bool GDPRManager::Given() {
    // The key's presence is the test, not its value: OKOnClick stores 0, which a check for a
    // non-zero value would take as no consent.
    return Prefs().HasKey(PrefKeys::GDPR_OK);
}

void GDPRManager::Awake() {
    const bool ask = !Given() || debug;
    Release(!ask);
    if (!ask) gameObject().SetActive(false);
}

void GDPRManager::OKOnClick() {
    Prefs().SetInt(PrefKeys::GDPR_OK, 0);
    Prefs().Save();  // a consent given is kept even if the game is killed at once
    Release(true);
    gameObject().SetActive(false);
}

void GDPRManager::TermsOfUseOnClick() {
    OpenUrl(TermsOfUseURL, "GDPRManager terms of use");
}

void GDPRManager::PrivacyPolicyOnClick() {
    OpenUrl(PrivacyPolicyURL, "GDPRManager privacy policy");
}

void GDPRManager::Release(bool released) {
    // Empty entries in either list are skipped.
    for (const Ref<GameObject>& object : StopObjects)
        if (object) object->SetActive(released);
    for (const Ref<Component>& component : StopComponent)
        if (component) component->SetEnabled(released);
}

}  // namespace vindrel
