/*
 * Turns counts and levels handed in by callers into event-name strings. Some methods test their
 * argument first; a name that gets through goes to Compose, which logs it and appends it to
 * composed_. Repeated names are kept, and nothing here trims the list.
 */
#include "game/notify/firebase_event_sender.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/config/remote_config_data_store.h"

namespace vindrel {

namespace {

bool Contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

void FirebaseEventSender::Start() {
    world().DontDestroyOnLoad(gameObject());
}

void FirebaseEventSender::Compose(std::string name) {
    // Logged first, because the push_back below moves the text out of name.
    Log("[FirebaseEventSender] " + name);
    composed_.push_back(std::move(name));
}

void FirebaseEventSender::PostEventOnReturnFromPush(int times) {
    if (times <= MAX_PUSH_RETURNS) Compose("from_push_" + std::to_string(times));
}

void FirebaseEventSender::PostEventOnBuyRoomItem(int level) {
    Compose("buy_room_item_" + std::to_string(level));
}

void FirebaseEventSender::PostConversionEventIfNeed(int level) {
    // With 3 and 5 configured, level 5 composes level_5 and level 4 composes nothing.
    if (Contains(RemoteConfigDataStore::InstanceOrDefaults(world()).ConversionPlayTimes.Value, level))
        Compose("level_" + std::to_string(level));
}

void FirebaseEventSender::PostEventOnINSTShownIfNeed(int times) {
    if (Contains(RemoteConfigDataStore::InstanceOrDefaults(world()).ConversionInstTimes.Value, times))
        Compose("inst_times_" + std::to_string(times));
}

void FirebaseEventSender::PostLevelEnd(int /*level*/, std::string_view /*stageName*/, int /*stageId*/) {}

}  // namespace vindrel
