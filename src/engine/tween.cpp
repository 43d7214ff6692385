/*
 * Animates values over time. A maker creates a shared node, registers it with the world's
 * TweenManager and returns a handle that can still change its settings. Each Update plays the
 * registered nodes to their elapsed time: Goto finds the loop and the time within it, and Apply
 * either calls a setter with the eased fraction or plays a sequence's children. A node added to a
 * sequence leaves the manager and gets its time from the parent alone.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/world.h"

namespace vindrel {

// Only the time is clamped, not the result: the back eases leave the 0 to 1 range on the way,
// OutBack giving about 1.09 at t = 0.5.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float BACK = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InBack:
            return (BACK + 1) * t * t * t - BACK * t * t;
        case Ease::OutBack:
            return 1 + (BACK + 1) * std::pow(t - 1, 3.f) + BACK * std::pow(t - 1, 2.f);
        case Ease::InOutBack: {
            // The two halves meet at 0.5 whatever C is, so changing it causes no jump in the
            // middle.
            constexpr float C = BACK * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((C + 1) * 2 * t - C)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((C + 1) * (t * 2 - 2) + C) + 2) / 2;
        }
    }
    return t;
}

namespace detail {

// Settings and playback state shared by single tweens and sequences. Handles, the manager and
// parent sequences hold it by shared_ptr, so it can outlive its place in the playing list.
struct TweenNode {
    virtual ~TweenNode() = default;

    // Null once the node is removed or nested; Update uses this to recognise nodes that are no
    // longer its own.
    TweenManager* manager = nullptr;
    uint64_t ownerKey = 0;
    float duration = 0, delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = DEFAULT_EASE;
    bool unscaled = false;
    std::function<void()> onComplete;
    // Advanced by the manager only; a nested node is given its time through Goto.
    float elapsed = 0;
    int lastLoop = 0;
    // fresh lasts until the first Update; started stays set when a loop restarts, so start values
    // are captured once.
    bool started = false, completed = false, killed = false, fresh = true, nested = false;

    // The delay counts once, not per loop: delay 1, duration 2 and 3 loops make 7 seconds.
    float Total() const {
        return loops < 0 ? std::numeric_limits<float>::infinity() : delay + duration * float(loops);
    }

    // Plays to `t` seconds after this node began (its delay included).
    void Goto(float t) {
        if (killed) return;
        float e = t - delay;
        if (e < 0) {
            if (started) Apply(0);  // rewound by a looping or yoyo parent
            return;
        }
        // Start values are read when the delay has passed, not when the tween is made, so a tween
        // later in a sequence starts from where earlier ones left the property.
        if (!started) {
            started = true;
            OnStart();
        }
        int loop = 0;
        float local = duration;
        // Within a microsecond counts as the end: float sums of child offsets fall just short.
        bool finished = loops >= 0 && e + 1e-6f >= duration * float(loops);
        // With duration 2 and 3 loops, e = 5 is loop 2 at local 1. At e = 6 the division would
        // give a fourth pass, so the finished case stays in loop 2 at its full duration.
        if (duration > 0) {
            if (finished) {
                loop = loops - 1;
            } else {
                loop = int(std::floor(e / duration));
                local = e - float(loop) * duration;
            }
        }
        if (loop != lastLoop) {
            // Finish the pass that just ended first, so its end values and the callbacks at its
            // very end land before the children start over.
            if (loop > lastLoop) Apply(loopType == LoopType::Yoyo && lastLoop % 2 == 1 ? 0.f : duration);
            lastLoop = loop;
            RestartChildren();
        }
        // Odd yoyo passes run backwards: with duration 2, e = 2.5 is 0.5 into loop 1 and plays
        // local 1.5. An even number of loops therefore ends on the start value.
        if (loopType == LoopType::Yoyo && loop % 2 == 1) local = duration - local;
        Apply(local);
        // Set before the callback, so that calling Complete() from inside it does nothing and the
        // callback can't fire twice.
        if (finished && !completed) {
            completed = true;
            if (onComplete) onComplete();
        }
    }

    virtual void OnStart() {}
    virtual void Apply(float local) = 0;
    // Whether playing this node can change what is drawn.
    virtual bool Shows(const TweenManager::DrawnOwner& drawn) const = 0;
    virtual void RestartChildren() {}
    // Key 0 matches nothing, so tweens without an owner are not killed this way.
    virtual bool KillOwned(uint64_t key) {
        if (key != 0 && ownerKey == key) killed = true;
        return killed;
    }
};

// A single animated value, or a bare callback when capture and apply are empty.
struct Tweener final : TweenNode {
    std::function<void()> capture;
    std::function<void(float)> apply;
    void OnStart() override {
        if (capture) capture();
    }
    // A zero duration counts as fraction 1, so the end value is set at once.
    void Apply(float local) override {
        if (apply) apply(Evaluate(ease, duration > 0 ? local / duration : 1.f));
    }
    // A bare callback draws nothing by itself; a tween without an owner is assumed to be visible.
    bool Shows(const TweenManager::DrawnOwner& drawn) const override {
        return apply && (ownerKey == 0 || drawn(ownerKey));
    }
};

// Plays its children on one shared timeline, where they may overlap.
struct SequenceNode final : TweenNode {
    struct Child {
        float start;
        std::shared_ptr<TweenNode> node;
    };
    std::vector<Child> children;
    // Start of the child added last, or the end of the last appended interval; Join places its
    // tween there.
    float lastStart = 0;

    // Any other ease would bend the timeline itself, speeding up and slowing down all the
    // children.
    SequenceNode() { ease = Ease::Linear; }
    void Apply(float local) override {
        float t = duration > 0 ? duration * Evaluate(ease, local / duration) : 0.f;
        bool atEnd = local >= duration;
        // Children not begun in this pass rewind first, last first, so that a rewound child never
        // overrides an earlier one now playing on the same property (a looping sequence's second
        // pass).
        for (size_t i = children.size(); i-- > 0;) {
            if (atEnd || t - children[i].start >= 0 || !children[i].node->started) continue;
            auto child = children[i].node;
            child->Goto(t - children[i].start);
        }
        // The size is read anew each round, so a child appended by a callback is reached in this
        // same pass.
        for (size_t i = 0; i < children.size(); ++i) {
            auto child = children[i].node;  // a callback may append to this sequence
            float childTime = t - children[i].start;
            if (atEnd) childTime = std::max(childTime, child->Total());  // every child ends with it
            if (childTime >= 0) child->Goto(childTime);
        }
    }
    // A hidden owner of the sequence hides all of it; otherwise one visible child is enough.
    bool Shows(const TweenManager::DrawnOwner& drawn) const override {
        if (ownerKey != 0 && !drawn(ownerKey)) return false;
        return std::any_of(children.begin(), children.end(),
                           [&](const Child& c) { return c.node->Shows(drawn); });
    }
    // Clearing completed lets callbacks fire again on the next pass. started is kept, so each pass
    // begins from the values captured in the first.
    void RestartChildren() override {
        for (auto& c : children) {
            c.node->completed = false;
            c.node->lastLoop = 0;
            c.node->RestartChildren();
        }
    }
    // Goes through the children even if the sequence has another owner, so one object's tweens can
    // die while the rest play on.
    bool KillOwned(uint64_t key) override {
        for (auto& c : children) c.node->KillOwned(key);
        return TweenNode::KillOwned(key);
    }
    void Add(float start, std::shared_ptr<TweenNode> node) {
        // Leaves the manager first, or the node would be advanced both by it and by the sequence.
        if (node->manager) node->manager->Remove(node.get());
        node->nested = true;
        // Must come before Total() is read, which is infinite for an endless child.
        if (node->loops < 0) node->loops = 1;  // a sequence cannot hold an endless child
        lastStart = start;
        // A 2 second child at 0.5 stretches a 1 second sequence to 2.5. The child is measured now,
        // so a delay or loop count set on it later does not lengthen the sequence.
        duration = std::max(duration, start + node->Total());
        children.push_back({start, std::move(node)});
    }
};

}  // namespace detail

// ---------------------------------------------------------------- handle

Tween& Tween::SetEase(Ease ease) {
    if (node_) node_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (node_) node_->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (node_) {
        // Zero loops play once; a negative count repeats without end.
        node_->loops = loops == 0 ? 1 : loops;
        node_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (node_) node_->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (node_) node_->onComplete = std::move(callback);
    return *this;
}

void Tween::Complete() {
    // A nested tween is left alone, as its sequence decides when it ends.
    if (!node_ || node_->killed || node_->completed || node_->nested) return;
    // Holds the node through callbacks that may drop or reassign this handle.
    auto keep = node_;
    if (keep->loops < 0) {
        // An endless tween ends with its current pass: with duration 2, no delay and 5 seconds
        // elapsed, it goes to the end of loop 2 at 6. Goto aims just short of that, as reaching it
        // would begin loop 3, and Apply then sets the exact end value.
        float e = std::max(0.f, keep->elapsed - keep->delay);
        int loop = keep->duration > 0 ? int(std::floor(e / keep->duration)) : 0;
        keep->Goto(keep->delay + keep->duration * float(loop + 1) - 1e-6f);
        keep->Apply(keep->loopType == LoopType::Yoyo && loop % 2 == 1 ? 0.f : keep->duration);
        keep->completed = true;
        if (keep->onComplete) keep->onComplete();
    } else {
        // Goto calls onComplete itself here, unlike in the endless case.
        keep->Goto(keep->Total());
    }
    // Checked again because a callback may already have taken the node off the manager.
    if (keep->manager) keep->manager->Remove(keep.get());
}

// Leaves the value where it is and does not call onComplete. A nested node has no manager; its
// flag alone makes Goto skip it.
void Tween::Kill() {
    if (!node_ || node_->killed) return;
    node_->killed = true;
    if (node_->manager) node_->manager->Remove(node_.get());
}

// Also true during the delay and before the first Update.
bool Tween::IsActive() const {
    return node_ && !node_->killed && !node_->completed;
}

// With includeLoops the delay counts too, and an endless tween gives infinity; without it, the
// length of one pass.
float Tween::Duration(bool includeLoops) const {
    if (!node_) return 0;
    return includeLoops ? node_->Total() : node_->duration;
}

// Starts at the current end of the sequence. Append A (1 s), Join B (2 s), Append C: A and B start
// at 0 and C at 2.
Sequence& Sequence::Append(Tween tween) {
    auto* seq = static_cast<detail::SequenceNode*>(node_.get());
    if (seq && tween.node()) {
        float at = seq->duration;
        seq->Add(at, tween.shared());
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    auto* seq = static_cast<detail::SequenceNode*>(node_.get());
    if (seq && tween.node()) seq->Add(seq->lastStart, tween.shared());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    auto* seq = static_cast<detail::SequenceNode*>(node_.get());
    if (seq && tween.node()) seq->Add(atSeconds, tween.shared());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* seq = static_cast<detail::SequenceNode*>(node_.get());
    if (seq) {
        seq->duration += std::max(0.f, seconds);
        // A Join after an interval starts when the interval ends, not beside the tween before it.
        seq->lastStart = seq->duration;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* seq = static_cast<detail::SequenceNode*>(node_.get());
    if (seq) {
        for (auto& c : seq->children) c.start += seconds;
        // Moved along with the children, so a later Join still lines up with the last one.
        seq->lastStart += seconds;
        seq->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto* seq = static_cast<detail::SequenceNode*>(node_.get());
    if (seq) {
        // A zero-length child without apply: it finishes as soon as the timeline reaches it, and
        // its onComplete is the callback.
        auto node = std::make_shared<detail::Tweener>();
        node->onComplete = std::move(callback);
        seq->Add(seq->duration, node);
    }
    return *this;
}

// ---------------------------------------------------------------- manager

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<detail::TweenNode> node) {
    node->manager = this;
    playing_.push_back(std::move(node));
}

void TweenManager::Remove(detail::TweenNode* node) {
    node->manager = nullptr;
    // Erasing is put off during an update; the cleared manager pointer marks the node until then.
    if (updating_) return;  // swept after the update
    std::erase_if(playing_, [node](auto& p) { return p.get() == node; });
}

bool TweenManager::Update(float scaledDelta, float unscaledDelta, const DrawnOwner& drawn) {
    if (playing_.empty()) return false;
    updating_ = true;
    // Callbacks may add or kill tweens, which changes playing_; the copy keeps the loop valid and
    // its nodes alive. Tweens added meanwhile first play in the next Update.
    auto snapshot = playing_;
    bool shown = false;
    for (auto& node : snapshot) {
        // An earlier callback in this round may have killed, completed or nested this node.
        if (node->killed || node->completed || node->manager != this) continue;
        // Without a filter everything counts as visible; once one node shows, the others need not
        // be asked.
        shown = shown || !drawn || node->Shows(drawn);
        // The first update plays time 0 without adding the frame's delta, so a tween made just
        // before a long frame doesn't skip ahead.
        if (node->fresh) {
            node->fresh = false;
            node->Goto(0);
        } else {
            node->elapsed += node->unscaled ? unscaledDelta : scaledDelta;
            node->Goto(node->elapsed);
        }
    }
    updating_ = false;
    std::erase_if(playing_, [this](auto& p) { return p->killed || p->completed || p->manager != this; });
    return shown;
}

void TweenManager::KillOwnedBy(uint64_t ownerKey) {
    for (auto& node : playing_) node->KillOwned(ownerKey);
    if (!updating_) std::erase_if(playing_, [](auto& p) { return p->killed; });
}

void TweenManager::KillAll() {
    // The flag is needed besides the clearing: it makes handles inactive and stops a running
    // Update from playing the rest of its copy.
    for (auto& node : playing_) node->killed = true;
    playing_.clear();
}

// ---------------------------------------------------------------- makers

uint64_t TweenOwner(const Object& owner) {
    return detail::KeyOf(owner.slotId());
}

namespace {
template <class V>
Tween MakeTween(World& world, uint64_t ownerKey, std::function<V()> get, std::function<void(V)> set, V end,
                float duration) {
    auto node = std::make_shared<detail::Tweener>();
    // Shared by both closures: capture writes the start value when the tween begins, and apply
    // reads it from then on.
    auto start = std::make_shared<V>();
    node->ownerKey = ownerKey;
    node->duration = std::max(0.f, duration);
    node->capture = [get, start] { *start = get(); };
    node->apply = [set, start, end](float k) { set(Lerp(*start, end, k)); };
    // Registered at once, so the tween plays from the next Update without a start call.
    world.tweens().Add(node);
    return Tween(node);
}

// Tweens a transform property, touching it only while its object exists.
template <class V>
Tween TransformTween(RectTransform& target, V end, float duration, V (*get)(RectTransform&),
                     void (*set)(RectTransform&, V)) {
    GameObject& object = target.gameObject();
    // The closures hold this Ref and not the transform, which may be destroyed first; after that
    // the getter gives a default value and nothing is set.
    Ref<GameObject> ref(&object);
    return MakeTween<V>(
        object.world(), TweenOwner(object), [ref, get]() { return ref ? get(ref->transform()) : V{}; },
        [ref, set](V v) {
            if (ref) set(ref->transform(), v);
        },
        end, duration);
}
}  // namespace

// With ownerKey 0 the tween counts as visible and KillOwnedBy never ends it.
Tween To(World& world, uint64_t ownerKey, std::function<float()> get, std::function<void(float)> set,
         float end, float duration) {
    return MakeTween<float>(world, ownerKey, std::move(get), std::move(set), end, duration);
}
Tween To(World& world, uint64_t ownerKey, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
         float duration) {
    return MakeTween<Vec3>(world, ownerKey, std::move(get), std::move(set), end, duration);
}
Tween To(World& world, uint64_t ownerKey, std::function<Color()> get, std::function<void(Color)> set,
         Color end, float duration) {
    return MakeTween<Color>(world, ownerKey, std::move(get), std::move(set), end, duration);
}

Tween DOMove(RectTransform& target, Vec3 end, float duration) {
    // These lambdas become plain function pointers, so they can't capture anything.
    return TransformTween<Vec3>(
        target, end, duration, [](RectTransform& t) { return t.position(); },
        [](RectTransform& t, Vec3 v) { t.SetPosition(v); });
}

Tween DOLocalMove(RectTransform& target, Vec3 end, float duration) {
    return TransformTween<Vec3>(
        target, end, duration, [](RectTransform& t) { return t.localPosition(); },
        [](RectTransform& t, Vec3 v) { t.SetLocalPosition(v); });
}

Tween DOScale(RectTransform& target, Vec3 end, float duration) {
    return TransformTween<Vec3>(
        target, end, duration, [](RectTransform& t) { return t.localScale(); },
        [](RectTransform& t, Vec3 v) { t.SetLocalScale(v); });
}

Tween DOScale(RectTransform& target, float end, float duration) {
    return DOScale(target, Vec3{end, end, end}, duration);
}

Tween DORotate(RectTransform& target, float endDegrees, float duration) {
    // Degrees are treated as a plain number: from 350 to 10 the object turns back through 340
    // degrees, not forward through 20.
    return TransformTween<float>(
        target, endDegrees, duration, [](RectTransform& t) { return t.rotation(); },
        [](RectTransform& t, float v) { t.SetRotation(v); });
}

Tween DOAnchorPosX(RectTransform& target, float endX, float duration) {
    return TransformTween<float>(
        target, endX, duration, [](RectTransform& t) { return t.anchoredPosition().x; },
        [](RectTransform& t, float v) {
            // Reads y anew at each step, so something else can move the object vertically at the
            // same time.
            t.SetAnchoredPosition({v, t.anchoredPosition().y});
        });
}

Tween DOAnchorPos(RectTransform& target, Vec2 end, float duration) {
    // Goes through Vec3 and drops z again. Both x and y are written at each step, so it competes
    // with a DOAnchorPosX on the same object.
    return TransformTween<Vec3>(
        target, Vec3(end), duration, [](RectTransform& t) { return Vec3(t.anchoredPosition()); },
        [](RectTransform& t, Vec3 v) { t.SetAnchoredPosition(v.xy()); });
}

// Already playing while empty, so fill it before the next Update: a sequence of zero length
// completes on its first one and is removed.
Sequence MakeSequence(World& world) {
    auto node = std::make_shared<detail::SequenceNode>();
    world.tweens().Add(node);
    return Sequence(node);
}

}  // namespace vindrel
