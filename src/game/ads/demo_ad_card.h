// DemoAdCard: the full-screen "advertisement" of the demo SDK, drawn over the game in the
// game's own look and language, and plainly marked as a demo of where the publisher's
// advertisement would be. It shows what its source says is up: an interstitial with its
// countdown and a close button, a rewarded offer saying what the video gives (看视频, 不用了),
// or the playing video with its countdown and a skip that gives nothing. It never shows the
// SDK's position names. Its dim backdrop covers the whole window and takes every touch while
// a card is up. It lives on a kept object of its own, after the scene's objects, so it draws on
// top.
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
    // What the card says for a state: its title, its message and its countdown line.
    struct Words {
        std::string title, info, countdown;
    };
    static Words WordsFor(const DemoAdState& state);
    // Builds the card in `world`, hidden until its source shows something.
    static DemoAdCard& Create(World& world, std::shared_ptr<DemoAdSource> source);
    bool showing() const;

  protected:
    void Update() override;

  private:
    void Refresh();

    std::shared_ptr<DemoAdSource> source_;
    Ref<GameObject> card_, closeButton_, watchButton_, skipButton_;
    Ref<Text> title_, info_, countdown_;
    std::string shownInfo_, shownCountdown_;
};

}  // namespace vindrel
