/*
 * Connects the settings panel's follow link to the wallet. Start sets the badge from the saved
 * mark and subscribes; each tap then hides the badge and pays only while the mark is unset.
 */
#include "game/ui/coin_reward_manager.h"

#include "engine/log.h"
#include "game/foundation/instagram_follow_button_tapped.h"
#include "game/foundation/total_coin.h"
#include "game/foundation/total_coin_observer.h"
#include "game/ui/settings_panel.h"
#include "game/ui/url_link.h"
#include "platform/pref_store.h"

namespace vindrel {

void CoinRewardManager::Start() {
    SettingsPanel* panel = _settingsPanel.get();
    UrlLink* link = panel ? panel->InstagramLink() : nullptr;
    if (!link) {
        LogError("CoinRewardManager: the settings panel or its follow link is missing");
        return;
    }
    panel->SetInstagramRewardActive(!InstagramFollowButtonTapped::Value);
    AddSubscription(link->OnClickLink.Subscribe([this](Unit) { OnFollowLinkClicked(); }));
}

void CoinRewardManager::OnFollowLinkClicked() {
    if (SettingsPanel* panel = _settingsPanel.get()) panel->SetInstagramRewardActive(false);
    if (!InstagramFollowButtonTapped::Value) {
        TotalCoinObserver* wallet = TotalCoinObserver::Singleton.In(world()).get();
        if (!wallet) {
            LogError("CoinRewardManager: no wallet here; the follow reward stays unpaid");
            // Leaves before the mark is set, so a later tap that finds a wallet can still pay.
            return;
        }
        wallet->Coin.SetValue(TotalCoin::Add(wallet->Coin.Value(), INSTA_RWD));
    }
    // Set only after the coins are added; from then on the payment above is skipped.
    InstagramFollowButtonTapped::Value = true;
    Prefs().Save();  // the coins and the paid mark reach the disk together
}

}  // namespace vindrel
