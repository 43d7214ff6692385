// NotificationManager: reminders that bring the player back. Whenever the app goes to the
// background it replaces every scheduled notification by eight fresh ones, from about half a
// day to a week ahead (the delays of _timeList, each PushTimeDecreasing minutes early, with the
// texts PushTextNumberList names in turn); whenever it comes back it cancels them all. At the
// game scene's start it checks once whether a tap on one of its notifications opened the app,
// counts such openings and posts the return event.
//
// It talks to the platform's LocalNotifications (World services); without one it logs once and
// schedules nothing. Remote values out of range (a text number outside 1..8, minutes outside
// 0..60) are logged and replaced by the built-in ones. Survives scene loads.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/singletons.h"
#include "platform/local_notifications.h"

namespace vindrel {

class NotificationManager final : public SceneSingleton<NotificationManager> {
  public:
    struct NotificationContent {
        std::string Title;
        std::string Body;
    };

    static constexpr const char* SMALL_ICON = "icon_s";
    static constexpr const char* LARGE_ICON = "icon_l";

    bool forDebug = false;  // delays count in seconds instead of hours and minutes
    std::string _channelId = "regularly";
    NotificationContent _push1{"【很多人过不了这关❗\uFE0F😫】", "你能用画笔帮助她吗❓❤\uFE0F"};
    NotificationContent _push2{"【让我们画走不开心❗\uFE0F😫】", "她需要你的帮助💔"};
    NotificationContent _push3{"【有什么更好的绘画创意吗❓🧐】", "画走她的不开心吧 ❗\uFE0F"};
    NotificationContent _push4{"【享受开心的每一天❗\uFE0F 🥳】", "画得越多，快乐越多❗\uFE0F😊"};
    NotificationContent _push5{"【这次没有那么容易画了🤔】", "她需要你的帮助😊"};
    NotificationContent _push6{"【好像有什么事情给忘记了😫】", "过来看看是什么吧❓"};
    NotificationContent _push7{"🔥【害怕新的挑战吗❓】", "不要低估你手上的画笔🤔"};
    NotificationContent _push8{"🎨【你能画出完美的答案吗❓】", "试试看吧❗\uFE0F"};
    NotificationContent _push1_JP{"【だれもこの絵が描けない❗\uFE0F😫】",
                                  "あなたは彼女を幸せにできますか❓❤\uFE0F"};
    NotificationContent _push2_JP{"【あの子を幸せにしよう❗\uFE0F😫】", "あなただけが頼りです💔"};
    NotificationContent _push3_JP{"【あなたにはこの絵が正しく描けますか❓🧐】",
                                  "あの子を幸せにしよう❗\uFE0F"};
    NotificationContent _push4_JP{"【楽しく絵を描こう❗\uFE0F 🥳】",
                                  "描けば描くほどあの子が幸せになれる❗\uFE0F😊"};
    NotificationContent _push5_JP{"【これ描くの難しい...🤔】",
                                  "彼女に幸せになって欲しいのに...😢"};
    NotificationContent _push6_JP{"【なんか足りない❗\uFE0F😫】", "何が足りないのかな❓"};
    NotificationContent _push7_JP{"🔥【挑戦するのが怖い❓】", "賢いあなたならできるはず🤔"};
    NotificationContent _push8_JP{"🎨【あなたはカンペキに描ける❓】", "刮目せよ❗\uFE0F"};
    std::vector<NotificationContent> _contents;                     // the eight texts of the language in use
    std::vector<int> _timeList{12, 24, 48, 72, 96, 120, 144, 168};  // hours

    // The channel the reminders go on (_channelId with its fixed properties).
    NotificationChannel Channel() const;
    // Schedules one notification afterHour hours and afterMinute minutes from now.
    void DoNotification(int afterHour, int afterMinute, std::string_view title, std::string_view body);
    // Cancels every displayed and scheduled notification of the app.
    void CancelAllNotification();
    // True (counted, return event posted) when a notification of our channel opened the app.
    bool SendEventOnOpenFromNotificationIfNeed();

  protected:
    void Start() override;
    void OnApplicationPause(bool pause) override;

  private:
    void FillContents();
    LocalNotifications* Service();
    bool warnedNoService_ = false;
};

}  // namespace vindrel
