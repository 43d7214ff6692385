// A build whose stage records are broken by hand: a wrong-typed field or an id an int cannot
// hold. The validator names the file, the field and what it must be, and fails; the game plays
// the other stages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/validate_stages.h"
#include "engine/log.h"
#include "game/stage/stage_catalog.h"
#include "support/paths.h"
#include "support/vindrel_command.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;

// The baked assets, with stages 001 and 002 as shipped but 002's record given a text caption,
// listed with an id past the int range.
struct BrokenRecordTest : ::testing::Test {
    std::string tmp = test::NewTempDir("broken-record");
    std::string root = tmp + "/assets";

    void SetUp() override {
        ASSERT_FALSE(tmp.empty());
        fs::create_directories(root + "/stages/002");
        for (const fs::directory_entry& e : fs::directory_iterator(test::ASSETS))
            if (e.path().filename() != "stages")
                fs::create_directory_symlink(e.path(), root / e.path().filename());
        fs::create_directory_symlink(test::ASSETS + "/stages/001", root + "/stages/001");
        for (const fs::directory_entry& e : fs::directory_iterator(test::ASSETS + "/stages/002"))
            if (e.path().filename() != "stage.json")
                fs::create_symlink(e.path(), fs::path(root + "/stages/002") / e.path().filename());
        std::string record = test::Slurped(test::ASSETS + "/stages/002/stage.json");
        const size_t caption = record.find("\"caption\"");
        ASSERT_NE(caption, std::string::npos);
        record.replace(caption, record.find('}', caption) + 1 - caption, "\"caption\": \"x\"");
        std::ofstream(root + "/stages/002/stage.json") << record;
        std::ofstream(root + "/stages/index.json") << R"({"stages": [1, 2, 4294967297]})";
    }
    void TearDown() override { fs::remove_all(tmp); }
};

TEST_F(BrokenRecordTest, TheValidatorNamesTheFileAndFieldAndFails) {
    std::string arg0 = "validate-stages", arg1 = "--assets";
    char* argv[] = {arg0.data(), arg1.data(), root.data()};
    ::testing::internal::CaptureStdout();
    const int code = RunValidateStages(3, argv);
    const std::string out = ::testing::internal::GetCapturedStdout();
    Logger::Get().SetStderr(true);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("stage 001 ok"), std::string::npos) << out;
    EXPECT_NE(
        out.find("stage 002 FAILED: stages/002/stage.json: caption must be {\"before\": text, \"after\": "
                 "text} (it is a text)"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("index FAILED: stages/index.json lists 4294967297, which is no stage id (a whole "
                       "number from 1 to 2147483647)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("3 stages, 2 failed"), std::string::npos) << out;

    // An index entry that is no stage id fails the validator on its own.
    std::ofstream(root + "/stages/index.json") << R"({"stages": [1, "2"]})";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunValidateStages(3, argv), 1);
    const std::string indexOnly = ::testing::internal::GetCapturedStdout();
    Logger::Get().SetStderr(true);
    EXPECT_NE(indexOnly.find("index FAILED: stages/index.json lists \"2\""), std::string::npos) << indexOnly;
    EXPECT_NE(indexOnly.find("2 stages, 1 failed"), std::string::npos) << indexOnly;
}

TEST_F(BrokenRecordTest, TheGameLeavesTheBrokenRecordsOutWithTheirReasons) {
    LogCapture log;
    const std::vector<StageRecord> records = LoadStageCatalog(root);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, 1);
    EXPECT_TRUE(log.Contains("stages: " + root +
                             "/stages/002/stage.json: caption must be {\"before\": text, "
                             "\"after\": text} (it is a text)"));
    EXPECT_TRUE(
        log.Contains("stages: " + root +
                     "/stages/index.json lists 4294967297, which is no stage id (a whole number from 1 to "
                     "2147483647); left out"));
}

}  // namespace
}  // namespace vindrel
