/*
 * Takes ownership of the unit ids by moving them in, and answers indexed lookups with an absent
 * value instead of failing.
 */
#include "game/ads/ad_units.h"

namespace vindrel {

AdUnits::AdUnits(std::string interstitial, std::optional<std::vector<std::string>> rewards,
                 std::string banner)
    : _interstitial(std::move(interstitial)),
      _rewards(rewards ? std::move(*rewards) : std::vector<std::string>()),
      _banner(std::move(banner)) {}

bool AdUnits::HasRewared(int index) const {
    // The sign test comes first because a negative index cast to size_t would become huge.
    return index >= 0 && size_t(index) < _rewards.size() && !_rewards[size_t(index)].empty();
}

std::optional<std::string> AdUnits::Rewarded(int index) const {
    if (!HasRewared(index)) return std::nullopt;
    return _rewards[size_t(index)];
}

}  // namespace vindrel
