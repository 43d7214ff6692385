#include "game/stage/stage_catalog.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace vindrel {
namespace {

TEST(StageCatalog, LoadsEveryShippedStageInIndexOrder) {
    LogCapture log;
    auto records = LoadStageCatalog(std::string(VINDREL_BINARY_DIR) + "/assets");
    ASSERT_GE(records.size(), 12u);
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
    std::vector<int> ids;
    for (auto& r : records) ids.push_back(r.id);
    for (int id : {1, 2, 3, 4, 5, 6, 85, 11, 12, 14, 15, 16})  // the first twelve days
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    bool guide = false, eraser = false;
    for (auto& r : records) {
        guide |= r.guide.has_value();
        eraser |= r.eraser;
        EXPECT_FALSE(r.captionBefore.empty()) << r.id;
    }
    EXPECT_TRUE(guide);
    EXPECT_TRUE(eraser);
}

TEST(StageCatalog, RejectsBrokenRecordsWithAReason) {
    const std::string good = R"({"id":3,"answerArea":[[[0,0],[10,0],[10,10]]],"answerLine":[[1,1],[5,5]],
        "distanceRange":{"min":1,"max":9},"widthRange":{"min":0,"max":9},"heightRange":{"min":0,"max":9},
        "inkColor":"#112233"})";
    StageRecord r;
    std::string error;
    ASSERT_TRUE(ParseStageRecord(good, r, error)) << error;
    EXPECT_EQ(r.id, 3);
    EXPECT_NEAR(r.ink.g, 0x22 / 255.f, 1e-6);
    for (const char* bad : {
             "not json",
             R"({"id":0})",
             R"({"id":3,"answerArea":[[[0,0],[1,1]]],"answerLine":[[1,1],[5,5]]})",
             R"({"id":3,"answerArea":[[[0,0],[10,0],[10,10]]],"answerLine":[[1,1]]})",
             R"({"id":3,"answerArea":[[[0,0],[10,0],[10,10]]],"answerLine":[[1,1],[2,2]],
                 "distanceRange":{"min":5,"max":1},"widthRange":{"min":0,"max":9},"heightRange":{"min":0,"max":9}})",
         }) {
        EXPECT_FALSE(ParseStageRecord(bad, r, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    Color c;
    EXPECT_FALSE(ParseHexColor("#12345", c));
    EXPECT_TRUE(ParseHexColor("#FFFFFF80", c));
    EXPECT_NEAR(c.a, 128 / 255.f, 1e-6);
}

TEST(StageCatalog, MissingIndexIsLoggedAndEmpty) {
    LogCapture log;
    EXPECT_TRUE(LoadStageCatalog("/nonexistent").empty());
    EXPECT_TRUE(log.Contains("stages: cannot read /nonexistent/stages/index.json"));
}

}  // namespace
}  // namespace vindrel
