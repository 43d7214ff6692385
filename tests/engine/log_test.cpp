/*
 * Checks that a log capture keeps level, text and order of lines, and loses none when several
 * threads write at once.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <thread>

namespace vindrel {

TEST(Log, CaptureRecordsLevelsAndExactText) {
    LogCapture capture;
    Log("开始当局游戏");
    LogWarning("w");
    LogError("e");
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "开始当局游戏");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(capture.Count("e"), 1);
}

TEST(Log, LinesFromManyThreadsAreWholeAndAllKept) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) Log("thread " + std::to_string(t));
        });
    // Joining first means all 400 calls have returned before counting; destroying a joinable
    // thread would also end the program.
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(capture.Count("thread " + std::to_string(t)), 100);
}

}  // namespace vindrel
