// DemoAdCard: the full-screen "advertisement" of the demo SDK, drawn over the game. It shows
// what its source says is up: an interstitial card with a close button and its countdown, a
// rewarded offer with "Watch" and "Skip", or the playing video with its countdown and "Skip".
// Its dim backdrop takes every touch while a card is up. It lives on a kept object of its own,
// after the scene's objects, so it draws on top.
#pragma once
#include <memory>
#include <string>

#include "engine/component.h"

namespace vindrel {

class Text;

struct DemoAdState {
    enum class Kind { None, Interstitial, RewardedOffer, RewardedPlaying };
    Kind kind = Kind::None;
    std::string position;
    double remainingSeconds = 0;
};

// Where the card's state comes from and where its buttons go (the SDK's demo side).
class DemoAdSource {
  public:
    virtual ~DemoAdSource() = default;
    virtual DemoAdState Current() const = 0;
    virtual void Close() = 0;
    virtual void Watch() = 0;
    virtual void Skip() = 0;
};

class DemoAdCard final : public Component {
  public:
    // Builds the card in `world`, hidden until its source shows something.
    static DemoAdCard& Create(World& world, std::shared_ptr<DemoAdSource> source);
    bool showing() const;

  protected:
    void Update() override;

  private:
    void Refresh();

    std::shared_ptr<DemoAdSource> source_;
    Ref<GameObject> card_, closeButton_, watchButton_, skipButton_;
    Ref<Text> title_, info_;
    std::string shownInfo_;
};

}  // namespace vindrel
