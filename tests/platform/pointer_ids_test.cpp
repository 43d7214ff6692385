/*
 * Checks which small pointer numbers PointerIds gives to fingers, and how it drops them all at
 * once. Both tests drive one instance through a sequence, so a result depends on the fingers still
 * down from the steps before it.
 */
#include "platform/pointer_ids.h"

#include <gtest/gtest.h>

namespace vindrel {
namespace {

TEST(PointerIds, FingersTakeTheLowestFreeNumberAndUnknownFingersNone) {
    PointerIds ids;
    struct Step {
        const char* what;
        long long finger;
        bool press, lift;
        int pointer;
    };
    for (const Step& s :
         {Step{"first down", 900, true, false, 0}, Step{"second down", 7, true, false, 1},
          Step{"first moves", 900, false, false, 0}, Step{"third down", -3, true, false, 2},
          Step{"first up", 900, false, true, 0}, Step{"a new finger fills 0", 41, true, false, 0},
          Step{"next new finger after 2", 42, true, false, 3},
          Step{"a move of a finger never down", 5, false, false, -1},
          Step{"its release", 5, false, true, -1}}) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(ids.Finger(s.finger, s.press), s.pointer);
        // Lifted only after the lookup, so a release still reports the finger's number: 900 gives
        // 0 on its way up, and then 41 can take 0 while 7 and -3 keep 1 and 2.
        if (s.lift) ids.Lift(s.finger);
    }
}

TEST(PointerIds, CancelAllLetsGoOfTheMouseAndEveryFingerOnce) {
    PointerIds ids;
    ids.SetMouseDown(true);
    EXPECT_EQ(ids.MouseMovePointer(), 0);
    ids.Finger(10, true);
    ids.Finger(11, true);
    std::vector<PlatformEvent> out;
    ids.CancelAll(out);
    ASSERT_EQ(out.size(), 3u);
    for (const PlatformEvent& e : out) EXPECT_EQ(e.type, PlatformEventType::PointerCancel);
    EXPECT_EQ(out[0].pointerId, 0);  // the mouse
    // Finger 10 also has 0: the mouse takes no number away from the fingers.
    EXPECT_EQ(out[1].pointerId, 0);
    EXPECT_EQ(out[2].pointerId, 1);
    EXPECT_EQ(ids.MouseMovePointer(), -1);  // hovering now
    EXPECT_EQ(ids.Finger(11, false), -1);   // forgotten
    out.clear();
    ids.CancelAll(out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace vindrel
