// Reactive streams: EventStream<T>, ReactiveValue<T> and the operators the game uses.
//
// EventStream pushes each published item to the subscribers present at that moment and
// replays nothing. ReactiveValue holds one value: a new subscriber gets the current value at
// once; setting a different value pushes it; setting an equal value pushes nothing. Equality
// is the type's operator==, so a collection held by shared_ptr compares by identity: the same
// map object mutated in place pushes nothing, a new map object pushes (even with equal content).
//
// During a push, a subscriber removed by an earlier one is not called; one added is called
// from the next push on. Copies of a stream (a cloned component) start with no subscribers.
// Operators: First (first item only), Delay (scaled time, on the main-thread Scheduler),
// Pairwise (consecutive pairs), TakeUntilDestroy (ends with a scene object), Where, Select.
// Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ref.h"
#include "engine/subscription.h"
#include "engine/timers.h"

namespace vindrel {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

template <class T>
using Observer = std::function<void(const T&)>;

template <class T>
class Observable;

namespace detail {

// Subscriber list with defined behaviour when it changes during a push.
template <class T>
class SubscriberList : public std::enable_shared_from_this<SubscriberList<T>> {
  public:
    Subscription Add(Observer<T> observer) {
        uint64_t id = next_++;
        entries_.push_back({id, std::make_shared<Observer<T>>(std::move(observer))});
        std::weak_ptr<SubscriberList> weak = this->shared_from_this();
        return Subscription([weak, id] {
            if (auto self = weak.lock()) self->Remove(id);
        });
    }
    void Push(const T& value) {
        auto keepAlive = this->shared_from_this();  // a subscriber may drop the stream's owner
        ++pushing_;
        size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].observer) continue;
            auto call = entries_[i].observer;  // the entry may be removed while it runs
            (*call)(value);
        }
        if (--pushing_ == 0 && dirty_) Compact();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.observer != nullptr;
        return n;
    }

  private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Observer<T>> observer;
    };
    void Remove(uint64_t id) {
        for (auto& e : entries_)
            if (e.id == id) e.observer = nullptr;
        dirty_ = true;
        if (pushing_ == 0) Compact();
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.observer; });
        dirty_ = false;
    }
    std::vector<Entry> entries_;
    uint64_t next_ = 1;
    int pushing_ = 0;
    bool dirty_ = false;
};

}  // namespace detail

// A cold description of a stream: subscribing to it subscribes to its source.
template <class T>
class Observable {
  public:
    using SubscribeFn = std::function<Subscription(Observer<T>)>;
    explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

    Subscription Subscribe(Observer<T> observer) const { return subscribe_(std::move(observer)); }

    // Only the first item; the source subscription ends right after it.
    Observable<T> First() const {
        auto source = subscribe_;
        return Observable<T>([source](Observer<T> observer) {
            auto inner = std::make_shared<Subscription>();
            auto done = std::make_shared<bool>(false);
            *inner = source([inner, done, observer](const T& value) {
                if (*done) return;
                *done = true;
                Observer<T> keep = observer;
                inner->Dispose();  // ends the source; `observer` captured in this lambda may die
                keep(value);
            });
            if (*done) inner->Dispose();  // the source pushed at once (a ReactiveValue)
            return Subscription([inner, done] {
                *done = true;
                inner->Dispose();
            });
        });
    }

    // Each item `seconds` of scaled time later, on the main thread. Items already delayed
    // still arrive after the source has ended (First().Delay), but not after Dispose.
    Observable<T> Delay(double seconds, Scheduler& scheduler) const {
        auto source = subscribe_;
        Scheduler* sched = &scheduler;
        return Observable<T>([source, seconds, sched](Observer<T> observer) {
            struct State {
                bool alive = true;
                std::vector<TimerId> timers;
            };
            auto state = std::make_shared<State>();
            auto inner =
                std::make_shared<Subscription>(source([state, seconds, sched, observer](const T& value) {
                    if (!state->alive) return;
                    std::weak_ptr<State> weak = state;
                    state->timers.push_back(sched->ScheduleScaled(seconds, [weak, observer, value] {
                        auto s = weak.lock();
                        if (s && s->alive) observer(value);
                    }));
                }));
            return Subscription([state, inner, sched] {
                state->alive = false;
                for (TimerId id : state->timers) sched->CancelTimer(id);
                inner->Dispose();
            });
        });
    }

    // (previous, current) for every item after the first.
    Observable<std::pair<T, T>> Pairwise() const {
        auto source = subscribe_;
        return Observable<std::pair<T, T>>([source](Observer<std::pair<T, T>> observer) {
            auto previous = std::make_shared<std::vector<T>>();  // empty until the first item
            return source([previous, observer](const T& value) {
                if (previous->empty()) {
                    previous->push_back(value);
                    return;
                }
                std::pair<T, T> pair{(*previous)[0], value};
                (*previous)[0] = value;
                observer(pair);
            });
        });
    }

    // Ends when `target` is destroyed: nothing is delivered after that.
    template <class Target>
    Observable<T> TakeUntilDestroy(Target& target) const {
        auto source = subscribe_;
        Ref<Target> ref(&target);
        return Observable<T>([source, ref](Observer<T> observer) {
            auto inner = std::make_shared<Subscription>();
            *inner = source([ref, observer, weak = std::weak_ptr<Subscription>(inner)](const T& value) {
                if (ref) {
                    observer(value);
                } else if (auto s = weak.lock()) {
                    s->Dispose();
                }
            });
            return Subscription([inner] { inner->Dispose(); });
        });
    }

    Observable<T> Where(std::function<bool(const T&)> predicate) const {
        auto source = subscribe_;
        return Observable<T>([source, predicate](Observer<T> observer) {
            return source([predicate, observer](const T& v) {
                if (predicate(v)) observer(v);
            });
        });
    }

    template <class F, class R = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<R> Select(F map) const {
        auto source = subscribe_;
        return Observable<R>([source, map](Observer<R> observer) {
            return source([map, observer](const T& v) { observer(map(v)); });
        });
    }

  private:
    SubscribeFn subscribe_;
};

template <class T>
class EventStream {
  public:
    EventStream() = default;
    EventStream(const EventStream&) {}
    EventStream& operator=(const EventStream&) { return *this; }

    // Publishes one item to the current subscribers.
    void OnNext(const T& value) const { list_->Push(value); }
    Subscription Subscribe(Observer<T> observer) const { return list_->Add(std::move(observer)); }
    Observable<T> AsObservable() const {
        std::weak_ptr<detail::SubscriberList<T>> weak = list_;
        return Observable<T>([weak](Observer<T> observer) {
            auto list = weak.lock();
            return list ? list->Add(std::move(observer)) : Subscription();
        });
    }
    Observable<T> First() const { return AsObservable().First(); }
    Observable<T> Delay(double seconds, Scheduler& s) const { return AsObservable().Delay(seconds, s); }
    Observable<std::pair<T, T>> Pairwise() const { return AsObservable().Pairwise(); }
    template <class Target>
    Observable<T> TakeUntilDestroy(Target& target) const {
        return AsObservable().TakeUntilDestroy(target);
    }
    size_t subscriberCount() const { return list_->size(); }

  private:
    std::shared_ptr<detail::SubscriberList<T>> list_ = std::make_shared<detail::SubscriberList<T>>();
};

template <class T>
class ReactiveValue {
  public:
    ReactiveValue() = default;
    explicit ReactiveValue(T initial) : value_(std::move(initial)) {}
    ReactiveValue(const ReactiveValue& other) : value_(other.value_) {}
    ReactiveValue& operator=(const ReactiveValue& other) {
        SetValue(other.value_);
        return *this;
    }

    const T& Value() const { return value_; }
    // Pushes the value when it differs from the current one.
    void SetValue(const T& value) {
        if (value_ == value) return;
        value_ = value;
        list_->Push(value_);
    }
    // Pushes the current value at once, then every change.
    Subscription Subscribe(Observer<T> observer) const {
        Subscription s = list_->Add(observer);
        observer(value_);
        return s;
    }
    Observable<T> AsObservable() const {
        const ReactiveValue* self = this;
        std::weak_ptr<detail::SubscriberList<T>> weak = list_;
        return Observable<T>([self, weak](Observer<T> observer) {
            return weak.lock() ? self->Subscribe(std::move(observer)) : Subscription();
        });
    }
    Observable<T> First() const { return AsObservable().First(); }
    Observable<std::pair<T, T>> Pairwise() const { return AsObservable().Pairwise(); }
    template <class Target>
    Observable<T> TakeUntilDestroy(Target& target) const {
        return AsObservable().TakeUntilDestroy(target);
    }
    size_t subscriberCount() const { return list_->size(); }

  private:
    T value_{};
    std::shared_ptr<detail::SubscriberList<T>> list_ = std::make_shared<detail::SubscriberList<T>>();
};

}  // namespace vindrel
