/*
 * Reads the running stage loop from outside and changes none of the game's values itself.
 * GameStateJson makes the given World current, then gathers its scene, stage, book, settings,
 * saved values and reminders into one JSON object. CurrentAnswerLine looks up the stage of the
 * given World directly and returns its answer line as world points. Both cope with objects that do
 * not exist at the moment, the first by leaving keys out, the second by returning an empty list.
 */
#include "game/stage/automation.h"

#include "engine/services.h"
#include "engine/world.h"
#include "game/book/book_infinity.h"
#include "game/book/stage_flip.h"
#include "game/book/stage_list_manager.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/foundation/instagram_follow_button_tapped.h"
#include "game/foundation/room_level.h"
#include "game/foundation/sound_active.h"
#include "game/foundation/total_coin_observer.h"
#include "game/foundation/vibration_active.h"
#include "game/meta/skins.h"
#include "game/meta/zorva_logic_manager.h"
#include "game/notify/firebase_event_sender.h"
#include "game/stage/stage_manager.h"
#include "game/ui/gdpr_manager.h"
#include "game/ui/rating_panel.h"
#include "platform/local_notifications.h"
#include "platform/memory_pref_store.h"
#include "platform/pref_store.h"

namespace vindrel {

// Sections that depend on a scene object or singleton appear only while it exists, so a reader
// must test for keys such as "level", "book" or "coins" before using them. The saved values,
// settings, "prefs" and "notifications" are written in every dump.
nlohmann::json GameStateJson(World& world) {
    // Must stay ahead of the reads below: Singleton.get() and the ::Value reads are not told which
    // World they are for.
    World::CurrentScope current(world);  // the saved values and singletons read are this World's
    nlohmann::json j;
    j["scene"] = world.activeSceneName();
    if (StageManager* stage = StageManager::Singleton.get()) {
        j["level"] = stage->currentLevel();
        j["stageId"] = stage->stageId;
        j["isSucceeded"] = stage->isSucceeded;
        j["wrongCount"] = stage->wrongCount();
        const DrawResult& r = stage->lastDrawResult();
        j["drawResult"] = {{"TotalCount", r.TotalCount},
                           {"CorrectCount", r.CorrectCount},
                           {"Distance", r.Distance},
                           {"RectWidth", r.RectWidth},
                           {"RectHeight", r.RectHeight}};
    }
    if (BookInfinity* book = world.FindObjectOfType<BookInfinity>())
        j["book"] = {{"turning", book->turning()},
                     {"pageDragging", book->pageDragging},
                     {"mode", book->mode == FlipModeInfinity::RightToLeft ? "RightToLeft" : "LeftToRight"},
                     {"captured", bool(book->capture())}};
    if (StageFlip* pager = world.FindObjectOfType<StageFlip>()) j["pager"] = {{"busy", pager->flipping()}};
    if (TotalCoinObserver* wallet = TotalCoinObserver::Singleton.get()) j["coins"] = wallet->Coin.Value();
    j["clearedLevel"] = int(ClearedStageLevel::Value);
    if (SkinImageSetter* skins = world.FindObjectOfType<SkinImageSetter>()) {
        j["wornSkin"] = skins->SelectedSkinId();
        // Created as an object so that an empty set of skins is written as {} and not null. JSON
        // keys are text, so skin 3 is found under "3".
        nlohmann::json unlocked = nlohmann::json::object();
        for (const auto& [id, isUnlocked] : skins->UnlockedStates())
            unlocked[std::to_string(id)] = isUnlocked;
        j["unlockedSkins"] = unlocked;
    }
    if (ZorvaLogicManager* pens = world.FindObjectOfType<ZorvaLogicManager>())
        j["gotPens"] = pens->penGotList;
    j["roomLevel"] = int(RoomLevel::Value);
    // Which day cards exist now (Day<firstDay> .. Day<lastDay>, 0 for none): what a replay can click.
    if (StageListManager* list = world.FindObjectOfType<StageListManager>(); list && list->_stageList) {
        const InfiniteVerticalGridScroll& grid = *list->_stageList;
        // An empty grid has no meaningful view indices, so both days become 0 instead of being
        // computed from them.
        const bool any = !grid.CurrentItems().empty();
        j["stageList"] = {{"shown", list->isShown()},
                          {"days", grid.MaxCount},
                          {"firstDay", any ? grid.StartViewIndex() + 1 : 0},
                          {"lastDay", any ? grid.EndViewIndex() : 0}};
    }
    // The switches and one-time marks as the game reads them (a stored 2 is off).
    j["settings"] = {{"sound", bool(SoundActive::Value)},
                     {"vibration", bool(VibrationActive::Value)},
                     {"followRewardPaid", bool(InstagramFollowButtonTapped::Value)}};
    // A key that was never saved reads as -1, so it counts as not offered; only a stored 1 gives
    // true.
    j["ratingOffered"] = Prefs(world).GetInt(RatingPanel::ALREADY_RATED_KEY, -1) == 1;
    j["consentGiven"] = GDPRManager::Given();
    nlohmann::json prefs = nlohmann::json::object();
    for (const PrefStore::Entry& e : Prefs(world).List()) {
        // List() hands over each value as text. Converting by the stored type makes numbers appear
        // as JSON numbers, so an Int "12" becomes 12, while a string "12" stays quoted. std::stoi
        // and std::stod throw on text that holds no number, and that would end the dump.
        switch (e.type) {
            case PrefType::Int:
                prefs[e.key] = std::stoi(e.value);
                break;
            case PrefType::Float:
                prefs[e.key] = std::stod(e.value);
                break;
            default:
                prefs[e.key] = e.value;
                break;
        }
    }
    j["prefs"] = prefs;
    // Without a notification service this stays an empty array, the same as when nothing is
    // scheduled.
    nlohmann::json reminders = nlohmann::json::array();
    if (LocalNotifications* notifications = world.services().notifications)
        for (const ScheduledNotification& n : notifications->Scheduled())
            reminders.push_back({{"id", n.id},
                                 {"channel", n.channelId},
                                 {"title", n.notification.title},
                                 {"body", n.notification.text},
                                 {"fireTime", n.notification.fireTime}});
    j["notifications"] = reminders;
    if (auto* sender = world.FindObjectOfType<FirebaseEventSender>())
        j["conversionEvents"] = sender->ComposedEvents();
    return j;
}

// Names its World in the singleton lookup, so it needs no CurrentScope of its own.
std::vector<Vec2> CurrentAnswerLine(World& world) {
    std::vector<Vec2> out;
    StageManager* stage = StageManager::Singleton.In(world).get();
    // The image set is tested before CurrentImageSetModel() is called, since that returns a
    // reference and cannot report a missing set.
    if (!stage || !stage->CurrentImageSet()) return out;
    const ImageSetModel& model = stage->CurrentImageSetModel();
    if (!model.AnswerLine) return out;
    const LineRenderer& line = *model.AnswerLine;
    for (int i = 0; i < line.positionCount(); ++i) {
        Vec3 p = line.GetPosition(i);
        // Points of a world-space line are used as they are; others are relative to the line's
        // transform and are converted. With the transform moved by (10, 0) and neither scaled nor
        // rotated, (1, 2) becomes (11, 2). The z value is dropped.
        out.push_back(line.useWorldSpace ? p.xy() : line.transform().TransformPoint(p).xy());
    }
    return out;
}

}  // namespace vindrel
