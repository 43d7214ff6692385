/*
 * Keeps at most one ad card behind a mutex and takes it from its start to a single reported
 * outcome. A button or a timer ends the card, whichever takes the lock first, and the other finds
 * it gone. Timers are requested and outcomes reported with the lock released, so the host may call
 * back in from there.
 */
#include "android_side/ad_presentation.h"

#include <algorithm>

namespace vindrel {

AdPresentation::AdPresentation(Host& host, double interstitialSeconds, double rewardSeconds)
    : host_(host), interstitialSeconds_(interstitialSeconds), rewardSeconds_(rewardSeconds) {}

AdCard AdPresentation::Current() const {
    std::lock_guard lock(mutex_);
    AdCard card = card_;
    // An offer has no time limit and keeps 0; the floor at 0 covers a timer that comes late.
    if (card.kind == AdCardKind::Interstitial || card.kind == AdCardKind::RewardedPlaying)
        card.remainingSeconds = std::max(0.0, deadline_ - host_.Now());
    return card;
}

int AdPresentation::Begin(AdCardKind kind, std::string position, double seconds) {
    int id;
    {
        std::lock_guard lock(mutex_);
        if (card_.kind != AdCardKind::None) return 0;
        id = nextId_++;
        card_ = {kind, id, std::move(position), 0.0};
        deadline_ = host_.Now() + seconds;
    }
    // An offer gets no timer here; it stays up until Watch, Close or Skip.
    if (kind == AdCardKind::Interstitial) host_.ScheduleTimeUp(id, seconds);
    return id;
}

int AdPresentation::BeginInterstitial(std::string position) {
    return Begin(AdCardKind::Interstitial, std::move(position), interstitialSeconds_);
}

int AdPresentation::BeginRewarded(std::string position) {
    return Begin(AdCardKind::RewardedOffer, std::move(position), 0.0);
}

// Clears the card before unlocking, so no second caller can end it; the id is copied out first
// because the reset sets it to 0.
void AdPresentation::End(std::unique_lock<std::mutex>& lock, AdOutcome outcome) {
    int id = card_.adId;
    card_ = AdCard();
    lock.unlock();
    host_.Finished(id, outcome);
}

bool AdPresentation::Close() {
    std::unique_lock lock(mutex_);
    switch (card_.kind) {
        case AdCardKind::Interstitial:
            End(lock, AdOutcome::Closed);
            return true;
        case AdCardKind::RewardedOffer:
        case AdCardKind::RewardedPlaying:
            End(lock, AdOutcome::Refused);
            return true;
        case AdCardKind::None:
            return false;
    }
    return false;
}

bool AdPresentation::Watch() {
    int id;
    {
        std::lock_guard lock(mutex_);
        if (card_.kind != AdCardKind::RewardedOffer) return false;
        card_.kind = AdCardKind::RewardedPlaying;
        deadline_ = host_.Now() + rewardSeconds_;
        id = card_.adId;
    }
    host_.ScheduleTimeUp(id, rewardSeconds_);
    return true;
}

bool AdPresentation::Skip() {
    std::unique_lock lock(mutex_);
    if (card_.kind != AdCardKind::RewardedOffer && card_.kind != AdCardKind::RewardedPlaying) return false;
    End(lock, AdOutcome::Refused);
    return true;
}

void AdPresentation::TimeUp(int adId) {
    std::unique_lock lock(mutex_);
    // Nothing cancels a timer: if card 4 was closed by hand and card 5 is up, the timer of 4 stops
    // here.
    if (card_.adId != adId) return;  // ended already
    if (card_.kind == AdCardKind::Interstitial)
        End(lock, AdOutcome::Closed);
    else if (card_.kind == AdCardKind::RewardedPlaying)
        End(lock, AdOutcome::Granted);
}

}  // namespace vindrel
