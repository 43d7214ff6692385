// What tests and support tools read of the running stage loop: the state dump and the
// current stage's answer line.
#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace vindrel {

class World;

// scene, level, stageId, isSucceeded, wrongCount, coins, clearedLevel, the last DrawResult,
// the settings as read (sound, vibration, followRewardPaid), whether the rating panel has been
// offered, the stage list (shown, its days, the first and last day cards alive), every key and
// value of the saved store, the scheduled reminders (fire times in Unix seconds) and the
// conversion events composed so far.
nlohmann::json GameStateJson(World& world);
// The answer line of the stage being played, in world units (empty when none).
std::vector<Vec2> CurrentAnswerLine(World& world);

}  // namespace vindrel
