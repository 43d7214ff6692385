/*
 * Exercises the push-based values and streams: what a subscriber receives, when, and what ends its
 * subscription. A value hands over its current content on subscribing and then pushes changes,
 * while a stream passes on just what arrives later. The tests push by hand and compare the
 * recorded calls. Where time or object lifetime matters, a headless runner steps the world, since
 * delays advance with its frames.
 */
#include "engine/reactive.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/runner.h"

namespace vindrel {
namespace {

TEST(Reactive, ValueSemantics) {
    ReactiveValue<int> coin(37);
    std::vector<int> seen;
    // Subscribing delivers 37 at once, so the later equal 37 must add nothing to the list.
    Subscription s = coin.Subscribe([&](int v) { seen.push_back(v); });
    coin.SetValue(37);  // equal: nothing
    coin.SetValue(38);
    coin.SetValue(38);
    coin.SetValue(39);
    EXPECT_EQ(seen, (std::vector<int>{37, 38, 39}));
    s.Dispose();
    coin.SetValue(40);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Reactive, MapsCompareByObject) {
    using Map = std::map<int, bool>;
    // The value holds a shared pointer, so equality means the same map object, not the same
    // entries. Whoever edits a map in place must set a new object to notify subscribers.
    auto map = std::make_shared<Map>(Map{{1, true}});
    ReactiveValue<std::shared_ptr<Map>> states(map);
    int pushes = 0;
    Subscription s = states.Subscribe([&](const auto&) { ++pushes; });
    (*map)[2] = false;
    states.SetValue(map);  // the same object mutated in place: nothing
    EXPECT_EQ(pushes, 1);
    states.SetValue(std::make_shared<Map>(*map));  // a new object with equal content: pushed
    EXPECT_EQ(pushes, 2);
}

TEST(Reactive, EventStreamReplaysNothingAndHandlesChangesDuringAPush) {
    EventStream<int> clicks;
    clicks.OnNext(1);  // nobody listens
    std::vector<std::string> seen;
    Subscription b;
    Subscription late;
    // On 2, a runs first, drops b before its turn and adds late, which must wait for the next
    // push. On 3, a and then late run.
    Subscription a = clicks.Subscribe([&](int v) {
        seen.push_back("a" + std::to_string(v));
        b.Dispose();  // removed during the push: not called for it
        if (!late.active())
            late = clicks.Subscribe([&](int w) { seen.push_back("late" + std::to_string(w)); });
    });
    b = clicks.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
    clicks.OnNext(2);
    clicks.OnNext(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "a3", "late3"}));
}

TEST(Reactive, UnsubscribingItselfDuringThePushIsSafe) {
    EventStream<int> stream;
    int calls = 0;
    // The callback needs its own handle, which exists only after Subscribe returns, so both share
    // one heap-held Subscription that is filled in afterwards.
    auto self = std::make_shared<Subscription>();
    *self = stream.Subscribe([&calls, self](int) {
        ++calls;
        self->Dispose();
    });
    stream.OnNext(1);
    stream.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stream.subscriberCount(), 0u);
}

TEST(Reactive, FirstPairwiseAndDelay) {
    HeadlessRunner runner(0.1f);
    World& world = runner.world();
    EventStream<int> ends;
    std::vector<int> first, delayed;
    std::vector<std::pair<int, int>> pairs;
    Subscription f = ends.First().Subscribe([&](int v) { first.push_back(v); });
    // The first value has no predecessor and yields no pair, so three values give two pairs.
    Subscription p = ends.Pairwise().Subscribe([&](auto pr) { pairs.push_back(pr); });
    Subscription d = ends.First().Delay(0.2, world).Subscribe([&](int v) { delayed.push_back(v); });
    ends.OnNext(1);
    ends.OnNext(2);
    ends.OnNext(3);
    EXPECT_EQ(first, (std::vector<int>{1}));
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    EXPECT_TRUE(delayed.empty());
    runner.Frame();
    EXPECT_TRUE(delayed.empty());
    runner.Frame();  // 0.2 s of scaled time
    EXPECT_EQ(delayed, (std::vector<int>{1}));

    ReactiveValue<int> value(5);
    std::vector<int> firstValue;
    // The current value 5 counts as the first, so the later 6 is not delivered.
    Subscription fv = value.First().Subscribe([&](int v) { firstValue.push_back(v); });
    value.SetValue(6);
    EXPECT_EQ(firstValue, (std::vector<int>{5}));
}

TEST(Reactive, DelayFreezesAtTimeScaleZeroAndDiesWithItsSubscription) {
    HeadlessRunner runner(0.1f);
    World& world = runner.world();
    EventStream<Unit> s;
    int got = 0;
    Subscription kept = s.Delay(0.2, world).Subscribe([&](Unit) { ++got; });
    // Adding 100 makes a wrongly delivered event stand out: got would be 101 instead of 1.
    Subscription dropped = s.Delay(0.2, world).Subscribe([&](Unit) { got += 100; });
    s.OnNext({});
    dropped.Dispose();
    world.time().timeScale = 0;
    runner.RunFrames(10);
    EXPECT_EQ(got, 0);
    world.time().timeScale = 1;
    runner.RunFrames(2);
    EXPECT_EQ(got, 1);
}

TEST(Reactive, SubscriptionsEndWithTheirSceneObject) {
    HeadlessRunner runner;
    World& world = runner.world();
    EventStream<int> stream;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    struct Listener : Component {};
    auto& listener = a.AddComponent<Listener>();
    int viaAddTo = 0, viaTakeUntil = 0;
    stream.Subscribe([&](int) { ++viaAddTo; }).AddTo(listener);
    // The handle t stays in scope to the end, so it is the destruction of b that must end this
    // subscription.
    Subscription t = stream.TakeUntilDestroy(b).Subscribe([&](int) { ++viaTakeUntil; });
    stream.OnNext(1);
    world.Destroy(a);
    world.Destroy(b);
    runner.Frame();
    stream.OnNext(2);
    EXPECT_EQ(viaAddTo, 1);
    EXPECT_EQ(viaTakeUntil, 1);
    EXPECT_EQ(stream.subscriberCount(), 0u);
}

}  // namespace
}  // namespace vindrel
