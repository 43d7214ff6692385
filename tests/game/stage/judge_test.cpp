// The judging rule: every edge of the three ranges and of the correct-rate border, 0 of 0
// points and measurements that are not numbers; and the four lines IsSuccess logs.
#include "game/stage/judge.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "game/stage/stage_manager.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

using Range = ImageSet::RangeFloat;

// Built only by name: the fields are declared Max first, so {min, max} would swap them.
static_assert(!std::is_aggregate_v<Range>);
// The check above rules out filling the fields by braces, this one a constructor that takes two
// bare floats.
static_assert(!std::is_constructible_v<Range, float, float>);

// Comparisons such as <, <= and == are false when one side is this value, so a range test written
// as two comparisons that must both hold refuses it.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
// The nearest float under v, so that no value lies between an edge and the one tested beside it:
// Below(200) is about 199.99998, and Below(0) is the negative float closest to 0, about -1.4e-45.
float Below(float v) {
    return std::nextafter(v, -INFINITY);
}
float Above(float v) {
    return std::nextafter(v, INFINITY);
}

const StrokeRanges RANGES{.DistanceRange = Range::FromMinMax(200, 450),
                          .WidthRange = Range::FromMinMax(100, 300),
                          .HeightRange = Range::FromMinMax(0, 120)};

// A stroke inside every range with every point correct.
DrawResult Good() {
    // The cases change a single thing in this stroke, so a failed judgement can only come from
    // that change.
    DrawResult r;
    r.TotalCount = 10;
    r.CorrectCount = 10;
    r.Distance = 300;
    r.RectWidth = 200;
    r.RectHeight = 60;
    return r;
}

// Used as an index into `names`, `fields` and `inner` below, which must keep this order.
enum Field { DISTANCE, WIDTH, HEIGHT };

TEST(JudgeStrokeTest, RangeEdgesAreInclusiveAndTheNextFloatOutsideFails) {
    struct Case {
        Field field;
        float value;
        bool inner;
    };
    const Case cases[] = {
        {DISTANCE, 200, true},
        {DISTANCE, 450, true},
        {DISTANCE, Above(200), true},
        {DISTANCE, Below(450), true},
        {DISTANCE, Below(200), false},
        {DISTANCE, Above(450), false},
        {WIDTH, 100, true},
        {WIDTH, 300, true},
        {WIDTH, Above(100), true},
        {WIDTH, Below(300), true},
        {WIDTH, Below(100), false},
        {WIDTH, Above(300), false},
        {HEIGHT, 0, true},
        {HEIGHT, 120, true},
        {HEIGHT, Above(0), true},
        {HEIGHT, Below(120), true},
        {HEIGHT, Below(0), false},
        {HEIGHT, Above(120), false},
        {DISTANCE, NOT_A_NUMBER, false},
        {WIDTH, NOT_A_NUMBER, false},
        {HEIGHT, NOT_A_NUMBER, false},
    };
    const char* names[] = {"Distance", "RectWidth", "RectHeight"};
    for (const Case& c : cases) {
        DrawResult r = Good();
        // Pointers into this case's own copy, so a changed value does not reach the next case.
        float* fields[] = {&r.Distance, &r.RectWidth, &r.RectHeight};
        *fields[c.field] = c.value;
        StrokeJudgement j = JudgeStroke(RANGES, r, 0.8f);
        SCOPED_TRACE(std::string(names[c.field]) + " = " + FloatText(c.value));
        bool inner[] = {j.distanceInner, j.widthInner, j.heightInner};
        // Only the changed measurement may fall outside; the other two must still be reported as
        // inside, which also catches a value judged against a neighbour's range.
        for (int f = 0; f < 3; ++f) EXPECT_EQ(inner[f], f == c.field ? c.inner : true) << names[f];
        EXPECT_TRUE(j.rateReached);
        // The rate and the other two ranges hold, so the whole judgement follows the one field.
        EXPECT_EQ(j.Succeeded(), c.inner);
    }
}

TEST(JudgeStrokeTest, ARateEqualToTheBorderPassesAndZeroOfZeroFails) {
    struct Case {
        int total, correct;
        float border;
        bool reached;
    };
    // 8 / 10 and 4 / 5 divided as floats both round to exactly 0.8f, so equality can be tested.
    // Divided as doubles they would give 0.8, which is less than 0.8f's 0.80000001, and the first
    // two rows would fail.
    const Case cases[] = {
        {10, 8, 0.8f, true},          // exactly the border
        {5, 4, 0.8f, true},           // the same rate from other counts
        {10, 8, Below(0.8f), true},   // just above the border
        {10, 8, Above(0.8f), false},  // just below it
        {100, 79, 0.8f, false},      {10, 10, 0.8f, true},
        {10, 11, 0.8f, true},  // a release outside the surface over the answer area
        {10, 0, 0.8f, false},        {10, 0, 0.0f, true},  // a border of 0 takes any counted stroke
        {0, 0, 0.8f, false},                               // 0 of 0: not a number
        {0, 0, 0.0f, false},                               // not even against a border of 0
    };
    for (const Case& c : cases) {
        DrawResult r = Good();
        r.TotalCount = c.total;
        r.CorrectCount = c.correct;
        StrokeJudgement j = JudgeStroke(RANGES, r, c.border);
        SCOPED_TRACE(std::to_string(c.correct) + " of " + std::to_string(c.total) + " against " +
                     FloatText(c.border));
        EXPECT_EQ(j.rateReached, c.reached);
        EXPECT_EQ(j.Succeeded(), c.reached);
        // Only the rows with a total of 0 give a rate that is not a number; 0 of 10 is a plain 0.
        EXPECT_EQ(std::isnan(j.correctRate), c.total == 0);
    }
}

TEST(JudgeStrokeTest, ARangeOfOneValueHoldsExactlyThatValue) {
    // With both ends equal, the neighbours at about 2.9999998 and 3.0000002 are already outside.
    Range three = Range::FromMinMax(3, 3);
    EXPECT_EQ(three.Min, 3);
    EXPECT_EQ(three.Max, 3);
    EXPECT_TRUE(three.IsInner(3));
    EXPECT_FALSE(three.IsInner(Below(3)));
    EXPECT_FALSE(three.IsInner(Above(3)));
    EXPECT_FALSE(three.IsInner(NOT_A_NUMBER));
}

using IsSuccessTest = test::GameFixture;

TEST_F(IsSuccessTest, LogsTheRateAndEachRangeEvenAfterTheRateFails) {
    GameObject& object = world.CreateObject("Stage");
    ImageSet& imageSet = object.AddComponent<ImageSet>();
    StageManager& stage = object.AddComponent<StageManager>();
    imageSet.DistanceRange = RANGES.DistanceRange;
    imageSet.WidthRange = RANGES.WidthRange;
    imageSet.HeightRange = RANGES.HeightRange;
    DrawResult r = Good();
    // 0 of 0 fails the rate, the first thing logged, and the width of 301 is just past its maximum
    // of 300. The one False among the ranges shows that they are still judged after the rate has
    // failed.
    r.TotalCount = 0;
    r.CorrectCount = 0;
    r.RectWidth = 301;
    // Starts after the set-up, so the list below holds only what IsSuccess logs.
    LogCapture log;
    EXPECT_FALSE(stage.IsSuccess(imageSet, r));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "result 01 : result.CorrectRate : NaN , correctRateBorder : 0.8",
                               "result 02 : inner : True",
                               "result 03 : inner : False",
                               "result 04 : inner : True",
                           }));
    // The same stage accepts an unchanged stroke, so the refusal came from the values set above.
    // It runs after the log check because it would add lines of its own.
    EXPECT_TRUE(stage.IsSuccess(imageSet, Good()));
}

}  // namespace
}  // namespace vindrel
