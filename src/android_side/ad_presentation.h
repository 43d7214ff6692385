// The ad card of the demo mode: what is showing, for how much longer, and the player's
// choices. The game's UI reads Current() each frame to draw the card and calls Close, Watch
// or Skip from its buttons; the SDK starts cards and is told how each one ended.
//
// An interstitial card closes by itself after its time or earlier with Close. A rewarded card
// first offers the video: Watch plays it and grants the reward when its time is up; Skip (or
// Close) refuses it, also while it plays. One card at a time; each card ends exactly once.
// Thread-safe: the UI, the SDK's worker and its timers may call in at once.
#pragma once
#include <mutex>
#include <string>

namespace vindrel {

enum class AdCardKind { None, Interstitial, RewardedOffer, RewardedPlaying };
enum class AdOutcome { Closed, Granted, Refused };

struct AdCard {
    AdCardKind kind = AdCardKind::None;
    int adId = 0;
    std::string position;           // the game's ad position, e.g. "stage_over"
    double remainingSeconds = 0.0;  // until it closes itself or grants; 0 for an offer
};

class AdPresentation {
  public:
    // What the card needs of the SDK. Calls come without the card's lock held.
    class Host {
      public:
        virtual ~Host() = default;
        virtual double Now() const = 0;
        // Call TimeUp(adId) after `delaySeconds`.
        virtual void ScheduleTimeUp(int adId, double delaySeconds) = 0;
        virtual void Finished(int adId, AdOutcome outcome) = 0;
    };

    AdPresentation(Host& host, double interstitialSeconds, double rewardSeconds);

    AdCard Current() const;
    // For the UI's buttons; each returns whether it changed anything.
    bool Close();
    bool Watch();
    bool Skip();

    // For the SDK: start a card; 0 when another card is up.
    int BeginInterstitial(std::string position);
    int BeginRewarded(std::string position);
    void TimeUp(int adId);

  private:
    int Begin(AdCardKind kind, std::string position, double seconds);
    // Ends the current card under `lock` and reports it after releasing the lock.
    void End(std::unique_lock<std::mutex>& lock, AdOutcome outcome);

    Host& host_;
    const double interstitialSeconds_;
    const double rewardSeconds_;
    mutable std::mutex mutex_;
    AdCard card_;
    double deadline_ = 0.0;
    int nextId_ = 1;
};

}  // namespace vindrel
