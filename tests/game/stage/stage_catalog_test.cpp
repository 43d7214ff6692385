/*
 * Fixes how a stage record is read from JSON, how the index that lists the stages is read, and
 * which stage a level plays. The parsing tests hand literal records to ParseStageRecord and look
 * at the record, the error text or the captured log: a broken field refuses the whole record,
 * while a broken layer costs only that layer. The index test writes files to a temporary folder
 * and reads them through ReadStageIndex and LoadStageCatalog, which must give the same reason. The
 * last two tests call StageIdForLevel, first with picks worked out by hand and then over long runs
 * of levels, where the rules are checked instead of single answers.
 */
#include "game/stage/stage_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/log.h"
#include "game/config/remote_config_data_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

TEST(StageCatalog, LoadsEveryShippedStageInIndexOrder) {
    LogCapture log;
    auto records = LoadStageCatalog(std::string(VINDREL_BINARY_DIR) + "/assets");
    ASSERT_GE(records.size(), 12u);
    // An empty log means that no shipped record was refused and no layer left out. The text after
    // << is evaluated only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
    std::vector<int> ids;
    for (auto& r : records) ids.push_back(r.id);
    // The ids have gaps and are not in the order of their numbers, so they are looked up by value
    // and not by position.
    for (int id : {1, 2, 3, 4, 5, 6, 85, 11, 12, 14, 15, 16})  // the first twelve days
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // At least one shipped stage must have a guide and one the eraser, so that the optional parts
    // are also read from real data.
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
    // Has no caption, guide, eraser or layers, which shows that those may be left out.
    const std::string good = R"({"id":3,"answerArea":[[[0,0],[10,0],[10,10]]],"answerLine":[[1,1],[5,5]],
        "distanceRange":{"min":1,"max":9},"widthRange":{"min":0,"max":9},"heightRange":{"min":0,"max":9},
        "inkColor":"#112233"})";
    StageRecord r;
    std::string error;
    ASSERT_TRUE(ParseStageRecord(good, r, error)) << error;
    EXPECT_EQ(r.id, 3);
    // The middle pair of "#112233" is green: 0x22 is 34, and 34 / 255 is about 0.133.
    EXPECT_NEAR(r.ink.g, 0x22 / 255.f, 1e-6);
    // In order: text that is not JSON, an id below 1, an answer area of two points where the good
    // record has three, an answer line of a single point, and a range whose min of 5 is above its
    // max of 1.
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
    // With eight digits the last pair is the alpha: 0x80 is 128, so about 0.502. Five digits fit
    // neither form.
    EXPECT_TRUE(ParseHexColor("#FFFFFF80", c));
    EXPECT_NEAR(c.a, 128 / 255.f, 1e-6);
}

// Every field's type is checked: a wrong-typed one is refused with the field and what it must
// be, never thrown; an id an int cannot hold is refused rather than wrapped round.
TEST(StageCatalog, WrongTypedFieldsAreRefusedNamingTheField) {
    // Has no braces and no id: each case puts its own fields, ending in a comma, in front, and the
    // braces are added when the record is parsed.
    const std::string body = R"("answerArea":[[[0,0],[10,0],[10,10]]],"answerLine":[[1,1],[5,5]],
        "distanceRange":{"min":1,"max":9},"widthRange":{"min":0,"max":9},"heightRange":{"min":0,"max":9})";
    struct Case {
        std::string fields;  // before the body
        // Only has to occur somewhere in the error, so a case may give just the start of a long
        // message.
        std::string reason;
    };
    // 4294967297 is 2^32 + 1 and would become the valid id 1 if it were cut to 32 bits. The eraser
    // given as 1 shows that a number does not count as true.
    for (const Case& c : {
             Case{R"("id":3,"caption":"x",)",
                  "caption must be {\"before\": text, \"after\": text} (it is a text)"},
             Case{R"("id":3,"caption":{"before":7},)", "caption.before must be a text (it is the number 7)"},
             Case{R"("id":3,"caption":{"after":[]},)", "caption.after must be a text (it is a list)"},
             Case{R"("id":3,"note":{"en":"x"},)", "note must be a text (it is an object)"},
             Case{R"("id":3,"eraser":"yes",)", "eraser must be true or false (it is a text)"},
             Case{R"("id":3,"eraser":1,)", "eraser must be true or false (it is the number 1)"},
             Case{R"("id":3,"guide":{"x":1,"y":2,"radius":"big"},)", "guide.radius must be a number"},
             Case{R"("id":3,"guide":{"x":"1","y":2},)", "guide must be {\"x\": number"},
             Case{R"("id":3,"inkColor":5,)", "inkColor must be \"#RRGGBB\""},
             Case{R"("id":4294967297,)",
                  "id must be a whole number from 1 to 2147483647 (it is the number 4294967297)"},
             Case{R"("id":-3,)", "id must be a whole number"},
             Case{R"("id":0,)", "id must be a whole number"},
             Case{R"("id":1.5,)", "id must be a whole number"},
             Case{R"("id":"3",)", "id must be a whole number from 1 to 2147483647 (it is a text)"},
         }) {
        SCOPED_TRACE(c.fields);
        StageRecord r;
        std::string error;
        EXPECT_FALSE(ParseStageRecord("{" + c.fields + body + "}", r, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // 1e300 is a proper JSON number but far beyond the largest float, about 3.4e38; the other
    // record gives a range's min as text. Here the wording is left open and only some reason is
    // asked for.
    for (
        const char* broken : {
            R"("id":3,"answerArea":[[[0,0],[10,0],[10,10]]],"answerLine":[[1,1e300],[5,5]])",
            R"("id":3,"answerArea":[[[0,0],[10,0],[10,10]]],"answerLine":[[1,1],[5,5]],"distanceRange":{"min":"1","max":9})",
        }) {
        StageRecord r;
        std::string error;
        EXPECT_FALSE(ParseStageRecord(std::string("{") + broken + "}", r, error)) << broken;
        EXPECT_FALSE(error.empty());
    }
}

// A picture's layers: a sound one with its part is read in picture pixels; each bad one is
// logged with what is wrong and left out, and the record still loads.
TEST(StageCatalog, LayersAreReadAndABadOneIsLeftOutWithItsReason) {
    // Ends inside the open "before" list, so a test appends its layers and then "]}}" to close the
    // list, the layers and the record.
    const std::string head = R"({"id":3,"answerArea":[[[0,0],[10,0],[10,10]]],"answerLine":[[1,1],[5,5]],
        "distanceRange":{"min":1,"max":9},"widthRange":{"min":0,"max":9},"heightRange":{"min":0,"max":9},
        "layers": {"after": [{"id":"cat","rect":[100,200,300,250],"pivot":[250,450],"clip":"hop","offset":0.4,
            "parts":[{"id":"cat-eyes","rect":[150,250,100,40],"clip":"blink"}]}], "before": [)";
    const std::string good = R"({"id":"dog","rect":[0,0,50,50],"clip":"bob"})";
    StageRecord r;
    std::string error;
    LogCapture log;
    ASSERT_TRUE(ParseStageRecord(head + good + "]}}", r, error)) << error;
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
    ASSERT_EQ(r.layersAfter.size(), 1u);
    const StageRecord::Layer& cat = r.layersAfter[0];
    EXPECT_EQ(cat.rect, (Rect{100, 200, 300, 250}));
    EXPECT_EQ(cat.pivot, (Vec2{250, 450}));
    EXPECT_EQ(cat.clip, "hop");
    EXPECT_FLOAT_EQ(cat.offset, 0.4f);
    ASSERT_EQ(cat.parts.size(), 1u);
    // The part gives no pivot: 150 + 100 / 2 = 200 and 250 + 40 / 2 = 270. The cat's own pivot is
    // read as given, in picture pixels and not relative to its rect.
    EXPECT_EQ(cat.parts[0].pivot, (Vec2{200, 270})) << "the pivot defaults to the rect's centre";
    ASSERT_EQ(r.layersBefore.size(), 1u);
    // The two whole pictures come first, then the layers of "before" and those of "after",
    // although the JSON has them the other way round. A layer brings an "_under" picture and its
    // own, a part only its own, and the id 3 is padded to 003.
    EXPECT_EQ(StagePictureFiles(r),
              (std::vector<std::string>{
                  "stages/003/before.png", "stages/003/after.png", "stages/003/layers/before_dog_under.png",
                  "stages/003/layers/before_dog.png", "stages/003/layers/after_cat_under.png",
                  "stages/003/layers/after_cat.png", "stages/003/layers/after_cat-eyes.png"}));
    struct Case {
        const char* layer;
        const char* reason;
    };
    // Ids become part of file names, as the list above shows, so capitals and path characters are
    // refused. A fault in a part drops the layer that holds it, and a part without a usable id is
    // named "?" in the message.
    for (
        const Case& c : {
            Case{R"({"id":"Dog","rect":[0,0,50,50],"clip":"bob"})", "id must be"},
            Case{R"({"id":"../dog","rect":[0,0,50,50],"clip":"bob"})", "id must be"},
            Case{R"({"rect":[0,0,50,50],"clip":"bob"})", "id must be"},
            Case{R"({"id":"dog","rect":[0,0,50],"clip":"bob"})", "rect must be"},
            Case{R"({"id":"dog","rect":[980,0,50,50],"clip":"bob"})", "rect must be"},
            Case{R"({"id":"dog","rect":[0,0,0,50],"clip":"bob"})", "rect must be"},
            Case{R"({"id":"dog","rect":[0,0,50,50],"pivot":[-5,0],"clip":"bob"})", "pivot must be"},
            Case{R"({"id":"dog","rect":[0,0,50,50],"clip":"dance"})", "clip must be one of blink, bob"},
            Case{R"({"id":"dog","rect":[0,0,50,50],"clip":"bob","offset":"soon"})", "offset must be"},
            Case{R"({"id":"dog","rect":[0,0,50,50],"clip":"bob","parts":[{"id":"eye","rect":[0,0,5,5]}]})",
                 "part \"eye\": clip must be"},
            Case{R"({"id":"dog","rect":[0,0,50,50],"clip":"bob","parts":[5]})", "part \"?\": id must be"},
            Case{R"({"id":"dog","rect":[0,0,50,1e300],"clip":"bob"})", "rect must be"},
            Case{R"({"id":"dog","rect":[0,0,50,50],"clip":"bob"})",
                 "an id is used twice"},  // a picture names each once
            Case{
                R"({"id":"dog","rect":[0,0,50,50],"clip":"bob","parts":[{"id":"dog","rect":[0,0,5,5],"clip":"bob"}]})",
                "an id is used twice"},
        }) {
        SCOPED_TRACE(c.layer);
        // A capture for each case, so the single line counted below belongs to this layer alone.
        LogCapture bad;
        ASSERT_TRUE(ParseStageRecord(head + good + "," + c.layer + "]}}", r, error)) << error;
        // Only the good dog remains. `r` is used again for each case, so a size of 1 also shows
        // that parsing replaces the earlier layers and does not add to them.
        EXPECT_EQ(r.layersBefore.size(), 1u);
        ASSERT_EQ(bad.Lines().size(), 1u);
        // Positions in the message count from 1: the good dog is #1, the bad layer after it #2.
        EXPECT_NE(bad.Texts()[0].find("stages: stage 003: before layers #2"), std::string::npos)
            << bad.Texts()[0];
        EXPECT_NE(bad.Texts()[0].find(c.reason), std::string::npos) << bad.Texts()[0];
        EXPECT_NE(bad.Texts()[0].find("; left out"), std::string::npos) << bad.Texts()[0];
    }
}

// An index that gives the game nothing to play is refused with the file and what it should
// hold; the catalogue logs the same reason and loads nothing.
TEST(StageCatalog, IndexWithoutStagesIsRefusedWithTheFileAndWhatItShouldHold) {
    const std::string root = ::testing::TempDir() + "stage_index_test";
    std::filesystem::create_directories(root + "/stages");
    const std::string path = root + "/stages/index.json";
    const std::string expected = "it should hold {\"stages\": [1, 2, ...]}, the ids of the stages to play";
    struct Case {
        const char* text;  // nullptr: no index file
        std::string problem;
    };
    // Three kinds of failure: the file cannot be read, it holds no list under "stages" (cut-off
    // JSON and a bare array included), or the list has no usable id.
    for (const Case& c : {
             Case{nullptr, "cannot read " + path + "; " + expected},
             Case{"", path + " has no \"stages\" list; " + expected},
             Case{"{\"stages\": [1, 2", path + " has no \"stages\" list; " + expected},
             Case{"[1, 2]", path + " has no \"stages\" list; " + expected},
             Case{"{\"stage\": [1]}", path + " has no \"stages\" list; " + expected},
             Case{"{\"stages\": 1}", path + " has no \"stages\" list; " + expected},
             Case{"{\"stages\": []}", path + " lists no stages; " + expected},
             Case{"{\"stages\": [\"001\", null]}", path + " lists no stages; " + expected},
         }) {
        // Removes the file of the case before, so the case without text really finds none.
        std::filesystem::remove(path);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the index is read.
        if (c.text) std::ofstream(path) << c.text;
        // Starts with an entry so that the check below proves a failed read empties the list and
        // does not leave old ids in it.
        std::vector<int> ids{7};
        std::string problem;
        EXPECT_FALSE(ReadStageIndex(root, ids, problem)) << (c.text ? c.text : "no file");
        EXPECT_EQ(problem, c.problem);
        EXPECT_TRUE(ids.empty());
        LogCapture log;
        EXPECT_TRUE(LoadStageCatalog(root).empty());
        // Entries that are no stage id are named first, one line each.
        const bool named = c.text && std::string(c.text).find("null") != std::string::npos;
        // In the last case both "001", a text and not a number, and null get a line of their own;
        // with the reason at the end that makes three.
        EXPECT_EQ(log.Texts().size(), named ? 3u : 1u);
        EXPECT_EQ(log.Texts().back(), "stages: " + c.problem);
    }
    std::ofstream(path) << R"({"stages": [85, 1]})";
    std::vector<int> ids;
    std::string problem;
    EXPECT_TRUE(ReadStageIndex(root, ids, problem));
    // The ids keep the order of the file and are not sorted, since that order is a playing order.
    EXPECT_EQ(ids, (std::vector<int>{85, 1}));
}

TEST(StageCatalog, StageIdForLevelTakesTheConfiguredStageWhenAvailableElseOneChosenByTheLevel) {
    const std::vector<int> configured{5, 9, 2}, available{1, 2, 3, 5};
    struct Case {
        int64_t level;
        std::vector<int> configured, available;
        int id;
    };
    // The configured entry is number (level - 1) modulo the length, so level 4 of three entries is
    // back at the first, 5. The walk takes available[(level - 1) * 3 mod 4]: level 2 gives index
    // 3, stage 5, and level 3 gives 6 mod 4 = 2, stage 3. With both lists empty the answer is 0,
    // which is no stage id.
    for (const Case& c : {
             Case{1, configured, available, 5},  // configured and available
             Case{3, configured, available, 2},
             Case{4, configured, available, 5},  // the configured list wraps
             // 9 is not available: the walk of stride 3 over four stages picks available[3],
             // 5, which level 1 plays, so the one after it
             Case{2, configured, available, 1},
             Case{2, {}, available, 5},  // no configured list: the walk's pick itself
             Case{3, {}, available, 3},
             Case{0, configured, available, 2},  // below 1 wraps backwards: configured[2]
             Case{-4, configured, {7, 8}, 8},    // neither has it: the walk wraps backwards too
             Case{int64_t(2147483647) + 2, configured, available, 2},  // past the last int level: 2^31 mod 3
             Case{2, configured, {}, 9},  // nothing available: the configured entry
             Case{2, {}, {}, 0},
         }) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(StageIdForLevel(c.level, c.configured, c.available), c.id);
    }
}

// Days without a record of their own, over long runs of levels: each plays an available
// stage, never the one of the day before, and the same one whenever it is asked for.
TEST(StageCatalog, ALevelWithoutItsRecordNeverRepeatsTheLevelBefore) {
    std::vector<int> shipped;
    std::string problem;
    ASSERT_TRUE(ReadStageIndex(test::ASSETS, shipped, problem)) << problem;
    std::vector<int> firstThirty, odd, six;
    // `odd` holds every second id of `firstThirty`, so a day with its record is followed by one
    // without, and the pick for the gap has to differ from the configured stage played just
    // before.
    for (int id = 1; id <= 30; ++id) firstThirty.push_back(id);
    for (int id = 1; id <= 30; id += 2) odd.push_back(id);
    for (int id = 10; id <= 60; id += 10) six.push_back(id);
    struct Case {
        const char* what;
        std::vector<int> configured, available;
    };
    // The lists have different lengths on purpose, so that the wrap of the configured order and
    // that of the walk fall on different levels.
    const Case cases[] = {
        {"the game's order over the shipped stages", RemoteConfigDataStore::DefaultStageIdList(), shipped},
        {"records and gaps alternate", firstThirty, odd},
        {"one record among gaps", {3, 40, 41, 42}, {1, 2, 3}},
        {"a record that the walk picks next", {2, 9, 9, 9, 9}, {1, 2, 3, 4}},
        {"no configured list, six stages", {}, six},
        {"no configured list, three stages", {}, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Looks in the available list of the case at hand, which is the shipped one only in the
        // first case.
        auto shippedHas = [&](int id) { return std::count(c.available.begin(), c.available.end(), id) > 0; };
        std::map<int64_t, int> played;
        // Starts below 1 to take in the levels that wrap backwards, and runs far enough for both
        // lists to come round many times.
        for (int64_t level = -60; level <= 1200; ++level)
            played[level] = StageIdForLevel(level, c.configured, c.available);
        // Asks again in the opposite direction, so an answer that depended on earlier calls would
        // differ. It stops above -60 because the check against the day before needs an entry for
        // level - 1.
        for (int64_t level = 1200; level > -60; --level) {
            ASSERT_EQ(StageIdForLevel(level, c.configured, c.available), played[level]) << "level " << level;
            // With nothing available StageIdForLevel returns the configured entry, so the test
            // need not repeat the index arithmetic. Without a configured list it returns 0, hence
            // the check for an empty list below.
            const int entry = StageIdForLevel(level, c.configured, {});  // the configured one
            if (!c.configured.empty() && shippedHas(entry)) {
                ASSERT_EQ(played[level], entry) << "level " << level;
                // A configured day is played as listed, so the rule against repeats is not applied
                // to it; it still counts as the day before for the level after it.
                continue;
            }
            ASSERT_TRUE(shippedHas(played[level])) << "level " << level;
            ASSERT_NE(played[level], played[level - 1]) << "level " << level;
        }
        if (c.configured.empty()) {  // every stage comes round once in as many days
            // As many days in a row as there are stages must give as many different ones. That
            // fails if the stride shares a factor with their number: a stride of 3 over six stages
            // would only ever reach two.
            std::set<int> round;
            for (int64_t level = 400; level < 400 + int64_t(c.available.size()); ++level)
                round.insert(played[level]);
            EXPECT_EQ(round.size(), c.available.size());
        }
    }
}

}  // namespace
}  // namespace vindrel
