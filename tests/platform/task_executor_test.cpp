#include <gtest/gtest.h>

#include <string>

#include "platform/task_executor.h"

namespace vindrel {
namespace {

TEST(ManualExecutorTest, RunsTasksByDueTimeThenPostingOrderAndNeverInsidePost) {
    ManualExecutor executor;
    std::string order;
    executor.Post([&] { order += "c"; }, 2.0);
    executor.Post([&] { order += "a"; });
    executor.Post([&] {
        order += "b";
        executor.Post([&] { order += "b2"; });      // due now: runs in the same pump
        executor.Post([&] { order += "d"; }, 1.5);  // due at 1.5
    });
    EXPECT_EQ(order, "");
    EXPECT_EQ(executor.RunDue(), 3);
    EXPECT_EQ(order, "abb2");
    EXPECT_EQ(executor.Advance(1.0), 0);
    EXPECT_EQ(executor.Advance(1.0), 2);  // d at 1.5, then c at 2.0
    EXPECT_EQ(order, "abb2dc");
    EXPECT_DOUBLE_EQ(executor.Now(), 2.0);
    EXPECT_EQ(executor.Pending(), 0);
}

}  // namespace
}  // namespace vindrel
