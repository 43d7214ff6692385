/*
 * Calls the sender's posting methods and compares the event names it composed, which
 * ComposedEvents collects in order over a whole test. Some events carry any number they are given,
 * while others appear only for certain counts, and the configured lists decide part of those.
 */
#include "game/notify/firebase_event_sender.h"
#include "game/config/remote_config_data_store.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;

struct FirebaseEventSenderTest : test::GameFixture {
    FirebaseEventSender& sender = world.CreateObject("Firebase").AddComponent<FirebaseEventSender>();
};

// The tenth return from a push is reported and the eleventh is not. Ending a level adds no
// composed name.
TEST_F(FirebaseEventSenderTest, ComposesConversionNames) {
    sender.PostEventOnReturnFromPush(10);
    sender.PostEventOnReturnFromPush(11);
    sender.PostEventOnBuyRoomItem(5);
    sender.PostLevelEnd(7, "Stage_007", 7);
    EXPECT_EQ(sender.ComposedEvents(), (Strings{"from_push_10", "buy_room_item_5"}));
    EXPECT_TRUE(runner.log().Contains("[FirebaseEventSender] from_push_10"));
}

TEST_F(FirebaseEventSenderTest, ConversionsFollowTheConfiguredLists) {
    // Without a configuration store in the scene, the built-in defaults apply.
    for (int n : {5, 6, 30}) sender.PostConversionEventIfNeed(n);
    for (int n : {10, 11}) sender.PostEventOnINSTShownIfNeed(n);
    EXPECT_EQ(sender.ComposedEvents(), (Strings{"level_5", "level_30", "inst_times_10"}));

    // The store appears after the sender has already posted, so the lists are looked up on each
    // call. The new list replaces the defaults: 5 no longer counts and 6 does, making four events
    // in all.
    auto& store = world.CreateObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
    store.ConversionPlayTimes.Value = {6};
    sender.PostConversionEventIfNeed(5);
    sender.PostConversionEventIfNeed(6);
    EXPECT_EQ(sender.ComposedEvents().back(), "level_6");
    EXPECT_EQ(sender.ComposedEvents().size(), 4u);
}

TEST_F(FirebaseEventSenderTest, SurvivesSceneLoads) {
    world.RegisterScene("Next", [](World& w) { w.CreateObject("Canvas"); });
    runner.Frame();
    world.LoadScene("Next");
    runner.Frame();
    EXPECT_EQ(FirebaseEventSender::Instance(world), &sender);
}

}  // namespace
}  // namespace vindrel
