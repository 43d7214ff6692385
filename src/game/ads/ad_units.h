// AdUnits: one platform's advertisement unit ids for a mediation service, set in the scene by
// the authors. An empty id counts as absent.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vindrel {

class AdUnits {
  public:
    AdUnits() = default;
    // An absent rewards list becomes an empty one.
    AdUnits(std::string interstitial, std::optional<std::vector<std::string>> rewards, std::string banner);

    const std::string& Interstitial() const { return _interstitial; }
    const std::vector<std::string>& Rewards() const { return _rewards; }
    const std::string& Banner() const { return _banner; }

    bool HasInterstitial() const { return !_interstitial.empty(); }
    bool HasBanner() const { return !_banner.empty(); }
    // Whether the rewarded id at `index` exists and is not empty.
    bool HasRewared(int index) const;
    // The rewarded id at `index` when HasRewared(index).
    std::optional<std::string> Rewarded(int index) const;

  private:
    std::string _interstitial;
    std::vector<std::string> _rewards;
    std::string _banner;
};

}  // namespace vindrel
