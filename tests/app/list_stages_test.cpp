#include <gtest/gtest.h>

#include "app/list_stages.h"

namespace vindrel {
namespace {

// Index order is by id; play order follows the stage list, the first mention winning, and
// stages the list never names come last, by id.
TEST(ListStagesTest, PlayOrderFollowsTheStageListsFirstMention) {
    std::vector<StageRecord> records(5);
    for (int i = 0; i < 5; ++i) records[size_t(i)].id = std::vector<int>{1, 2, 7, 9, 85}[size_t(i)];
    std::vector<PlayedStage> order = PlayOrder(records, {2, 85, 1, 3, 85, 2});
    std::vector<std::pair<int, int>> got;
    for (const PlayedStage& s : order) got.push_back({s.level, s.record->id});
    std::vector<std::pair<int, int>> want = {{1, 2}, {2, 85}, {3, 1}, {0, 7}, {0, 9}};
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace vindrel
