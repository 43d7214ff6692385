// Tweens: values animated over time, and sequences of them.
//
//   DOMove(coin.transform(), target, 0.7f).SetEase(Ease::OutCubic).OnComplete([] { ... });
//   Sequence s = MakeSequence(world);
//   s.Append(DOMove(t, a, 0.4f)).AppendInterval(0.05f).Append(DOMove(t, b, 0.7f));
//
// A tween captures its start value when it starts (after its delay) and plays on scaled time
// unless SetUpdate(true). A tween made during a frame starts at that frame's tween step and
// advances from the next frame on. The default ease is Ease::OutQuad; sequences play their
// timeline linearly unless given an ease. Loops: a count (-1 = forever) with Restart or Yoyo.
// Complete() jumps to the end and runs the completion callbacks; Kill() stops without them.
// Tweens made on a transform die with its object, tweens made with To(owner, ...) with owner.
// A tween of an object that is not drawn (inactive in the hierarchy) keeps playing, callbacks
// included, but asks for no redraw.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace vindrel {

class Object;
class RectTransform;
class World;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InBack,
    OutBack,
    InOutBack,
};
constexpr Ease DEFAULT_EASE = Ease::OutQuad;
// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenNode;
}

// A handle to a tween or sequence; copies refer to the same tween.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnComplete(std::function<void()> callback);

    // Jumps to the end (of the current loop when looping forever) and runs completion callbacks.
    void Complete();
    void Kill();
    bool IsActive() const;  // not killed and not completed
    float Duration(bool includeLoops = true) const;

    detail::TweenNode* node() const { return node_.get(); }
    const std::shared_ptr<detail::TweenNode>& shared() const { return node_; }

  protected:
    std::shared_ptr<detail::TweenNode> node_;
};

class Sequence : public Tween {
  public:
    using Tween::Tween;
    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);  // starts with the last appended or joined tween
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
};

// Drives the tweens of one World.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    // Whether the owner of a tween (by its key) is drawn; an ownerless tween counts as drawn.
    using DrawnOwner = std::function<bool(uint64_t ownerKey)>;
    // Advances every playing tween. Returns true when a tween of a drawn owner played (every
    // tween counts when `drawn` is empty).
    bool Update(float scaledDelta, float unscaledDelta, const DrawnOwner& drawn = {});
    void Add(std::shared_ptr<detail::TweenNode> node);
    void Remove(detail::TweenNode* node);
    void KillOwnedBy(uint64_t ownerKey);
    void KillAll();
    size_t count() const { return playing_.size(); }

  private:
    std::vector<std::shared_ptr<detail::TweenNode>> playing_;
    bool updating_ = false;
};

// A tween of any value: `set(Lerp(start, end, eased))` where start is `get()` when it starts.
Tween To(World& world, uint64_t ownerKey, std::function<float()> get, std::function<void(float)> set,
         float end, float duration);
Tween To(World& world, uint64_t ownerKey, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
         float duration);
Tween To(World& world, uint64_t ownerKey, std::function<Color()> get, std::function<void(Color)> set,
         Color end, float duration);
// Tweens owned by `owner`: killed when it is destroyed.
uint64_t TweenOwner(const Object& owner);

Tween DOMove(RectTransform& target, Vec3 end, float duration);
Tween DOLocalMove(RectTransform& target, Vec3 end, float duration);
Tween DOScale(RectTransform& target, Vec3 end, float duration);
Tween DOScale(RectTransform& target, float end, float duration);
Tween DORotate(RectTransform& target, float endDegrees, float duration);
Tween DOAnchorPosX(RectTransform& target, float endX, float duration);
Tween DOAnchorPos(RectTransform& target, Vec2 end, float duration);
Sequence MakeSequence(World& world);

}  // namespace vindrel
