// The judging rule of one stroke, apart from its log lines: a pure function of the stage's
// three ranges, the stroke's measurements and the correct-rate border. StageManager::IsSuccess
// logs its parts and returns its verdict.
#pragma once
#include "game/stage/draw_result.h"
#include "game/stage/image_set.h"

namespace vindrel {

// The ranges a stroke must fall in; fill it by name (designated initialisers).
struct StrokeRanges {
    ImageSet::RangeFloat DistanceRange, WidthRange, HeightRange;
};

struct StrokeJudgement {
    float correctRate = 0;  // CorrectCount / TotalCount; not a number for 0 of 0
    bool rateReached = false;
    bool distanceInner = false, widthInner = false, heightInner = false;
    bool Succeeded() const { return rateReached && distanceInner && widthInner && heightInner; }
};

// A rate equal to the border passes and a rate that is not a number fails; every range is
// inclusive at both ends and never holds a value that is not a number.
StrokeJudgement JudgeStroke(const StrokeRanges& ranges, const DrawResult& result, float correctRateBorder);

}  // namespace vindrel
