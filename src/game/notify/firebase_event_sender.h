// FirebaseEventSender: composes the conversion event names (returns from a notification, room
// purchases, chosen levels and interstitial counts). No analytics service is attached: the
// names are logged and kept in ComposedEvents(), and go nowhere else. Its object survives
// scene loads. FirebaseIntializer and TenjinManager are the scene's placeholders for the
// services that would deliver them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/singletons.h"

namespace vindrel {

class FirebaseEventSender final : public SceneSingleton<FirebaseEventSender> {
  public:
    static constexpr int MAX_PUSH_RETURNS = 10;

    // "from_push_" + times, for the first ten openings from a notification.
    void PostEventOnReturnFromPush(int times);
    // "buy_room_item_" + level, for the room item just shown.
    void PostEventOnBuyRoomItem(int level);
    // "level_" + level when the configured conversion levels contain it.
    void PostConversionEventIfNeed(int level);
    // "inst_times_" + times when the configured interstitial counts contain it.
    void PostEventOnINSTShownIfNeed(int times);
    // Called on each solved stage; nothing is composed for it.
    void PostLevelEnd(int level, std::string_view stageName, int stageId);

    // The names composed so far, oldest first.
    const std::vector<std::string>& ComposedEvents() const { return composed_; }

  protected:
    void Start() override;

  private:
    void Compose(std::string name);
    std::vector<std::string> composed_;
};

class FirebaseIntializer final : public Component {};

class TenjinManager final : public SceneSingleton<TenjinManager> {};

}  // namespace vindrel
