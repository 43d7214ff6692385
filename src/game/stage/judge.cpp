/*
 * Runs all four tests even after one has failed, so the caller can report each result and not just
 * the verdict.
 */
#include "game/stage/judge.h"

namespace vindrel {

StrokeJudgement JudgeStroke(const StrokeRanges& ranges, const DrawResult& result, float correctRateBorder) {
    StrokeJudgement j;
    j.correctRate = result.CorrectRate();
    j.rateReached = j.correctRate >= correctRateBorder;  // false for NaN
    j.distanceInner = ranges.DistanceRange.IsInner(result.Distance);
    j.widthInner = ranges.WidthRange.IsInner(result.RectWidth);
    j.heightInner = ranges.HeightRange.IsInner(result.RectHeight);
    return j;
}

}  // namespace vindrel
