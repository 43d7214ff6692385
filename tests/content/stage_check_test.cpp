// The stage and SVG checks themselves: a sound record passes, and each kind of fault is named.
#include <gtest/gtest.h>

#include "content/stage_check.h"

using namespace vindrel::content;
using nlohmann::json;

namespace {

// A horizontal answer line of length 300 inside a 80 px high band.
json GoodStage() {
    // Every fault case starts from these numbers. The line runs from x 350 to 650 at y 500, which
    // leaves 50 px to the band's ends and 40 px to its top and bottom. Its bounding box is 300 by
    // 0, inside both size ranges. Half its length, 150, falls below the minimum distance of 200,
    // and twice its length, 600, lies above the maximum of 450. Changing one value here can shift
    // which cases still fail for the intended reason.
    return json::parse(R"({
      "id": 7,
      "caption": {"before": "连起来", "after": "好了！"},
      "note": "Join the two posts.",
      "answerArea": [[[300,460],[700,460],[700,540],[300,540]]],
      "answerLine": [[350,500],[500,500],[650,500]],
      "distanceRange": {"min": 200, "max": 450},
      "widthRange": {"min": 200, "max": 420},
      "heightRange": {"min": 0, "max": 120},
      "inkColor": "#3D2F2B",
      "eraser": false
    })");
}

// Searches for a substring in any of the messages, so a case still passes when its patch also
// triggers further problems.
bool Mentions(const std::vector<std::string>& problems, const std::string& word) {
    for (const auto& p : problems)
        if (p.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(StageCheck, SoundRecordPasses) {
    // The second argument plays the folder's id and has to equal the record's own id, 7.
    auto problems = CheckStage(GoodStage(), 7);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(StageCheck, EachFaultIsReported) {
    struct Case {
        const char* what;
        const char* patch;  // JSON merge patch applied to the good record
        // A fragment of the message, so rewording a message in the checker can break a case here.
        const char* expect;
    };
    // The patches step just past a limit of the good record. A maximum distance of 280 or a
    // maximum width of 250 shuts out the 300 px line, while a minimum of 140 lets a 150 px stroke
    // through and a maximum of 650 lets a 600 px one through. The thin band leaves 10 px on either
    // side of the line, and the guide at x 980 with radius 60 reaches 1040, beyond the picture's
    // 1000.
    const Case cases[] = {
        {"id differs from folder", R"({"id": 8})", "does not match"},
        {"empty caption", R"({"caption": {"before": ""}})", "caption.before"},
        {"bad ink", R"({"inkColor": "black"})", "inkColor"},
        {"inverted range", R"({"widthRange": {"min": 500, "max": 400}})", "min <= max"},
        {"line longer than range", R"({"distanceRange": {"min": 200, "max": 280}})", "outside distanceRange"},
        {"box wider than range", R"({"widthRange": {"min": 0, "max": 250}})", "outside widthRange"},
        {"half-length stroke accepted", R"({"distanceRange": {"min": 140, "max": 450}})", "half"},
        {"double-length stroke accepted", R"({"distanceRange": {"min": 200, "max": 650}})", "twice"},
        {"scribble accepted", R"({"heightRange": {"min": 0, "max": 900}})", "scribbles"},
        {"line leaves the area", R"({"answerLine": [[350,500],[750,500]]})", "outside the answer area"},
        {"band too thin", R"({"answerArea": [[[300,490],[700,490],[700,510],[300,510]]]})", "closer than"},
        {"area too generous", R"({"answerArea": [[[300,300],[700,300],[700,700],[300,700]]]})", "still has"},
        {"point off the picture", R"({"answerLine": [[350,500],[1200,500]]})", "outside the picture"},
        {"guide off the picture", R"({"guide": {"x": 980, "y": 500, "radius": 60}})", "guide"},
        {"eraser not a flag", R"({"eraser": "yes"})", "eraser"},
    };
    for (const auto& c : cases) {
        // A fresh record for each case keeps one patch from carrying over into the next.
        json j = GoodStage();
        // A merge patch merges objects key by key but replaces arrays whole. The caption patch
        // therefore leaves "after" in place, while a new answerLine drops all the old points.
        j.merge_patch(json::parse(c.patch));
        EXPECT_TRUE(Mentions(CheckStage(j, 7), c.expect)) << c.what;
    }
}

TEST(StageCheck, EachLayerFaultIsReported) {
    // A fixed clip list keeps these cases independent of the clips the game really has.
    const std::vector<std::string> clips{"blink", "hop"};
    // Rects are x, y, width, height. The part spans 150 to 230 by 120 to 150, within the layer's
    // 100 to 300 by 100 to 250, and the pivot sits on the layer's bottom edge.
    const json good = json::parse(R"({"layers": {"before": [{"id": "cat", "rect": [100, 100, 200, 150],
        "pivot": [200, 250], "clip": "hop", "offset": 0.5,
        "parts": [{"id": "cat-eyes", "rect": [150, 120, 80, 30], "clip": "blink"}]}]}})");
    EXPECT_TRUE(CheckLayers(good, clips).empty()) << CheckLayers(good, clips).front();
    EXPECT_TRUE(CheckLayers(GoodStage(), clips).empty()) << "layers are optional";
    struct Case {
        const char* what;
        const char* layer;  // the before picture's only layer
        const char* expect;
    };
    // Each layer breaks one rule and is otherwise valid. The rect at x 950 with width 100 ends at
    // 1050, past the picture, and the part starting at 5 with width 10 ends at 15, past its
    // layer's 10. The last case shows that a layer and its own part share one set of ids.
    const Case cases[] = {
        {"capital id", R"({"id": "Cat", "rect": [0, 0, 10, 10], "clip": "hop"})", "id must be"},
        {"a path for an id", R"({"id": "a/b", "rect": [0, 0, 10, 10], "clip": "hop"})", "id must be"},
        {"fractional rect", R"({"id": "cat", "rect": [0, 0, 10.5, 10], "clip": "hop"})",
         "whole picture pixels"},
        {"rect off the picture", R"({"id": "cat", "rect": [950, 0, 100, 10], "clip": "hop"})",
         "inside the picture"},
        {"empty rect", R"({"id": "cat", "rect": [0, 0, 0, 10], "clip": "hop"})", "have a size"},
        {"pivot off the picture",
         R"({"id": "cat", "rect": [0, 0, 10, 10], "pivot": [5, 1200], "clip": "hop"})", "pivot"},
        {"unknown clip", R"({"id": "cat", "rect": [0, 0, 10, 10], "clip": "dance"})", "face clips"},
        {"offset as text", R"({"id": "cat", "rect": [0, 0, 10, 10], "clip": "hop", "offset": "1"})",
         "offset"},
        {"offset on a part",
         R"({"id": "cat", "rect": [0, 0, 10, 10], "clip": "hop", "parts": [{"id": "eye", "rect": [0, 0, 5, 5],
             "clip": "blink", "offset": 1}]})",
         "takes no offset"},
        {"part outside its layer",
         R"({"id": "cat", "rect": [0, 0, 10, 10], "clip": "hop", "parts": [{"id": "eye",
             "rect": [5, 5, 10, 5], "clip": "blink"}]})",
         "inside its layer's rect"},
        {"id twice", R"({"id": "cat", "rect": [0, 0, 10, 10], "clip": "hop", "parts": [{"id": "cat",
             "rect": [0, 0, 5, 5], "clip": "blink"}]})",
         "used twice"},
    };
    for (const auto& c : cases) {
        // The std::string is needed because two character pointers can't be joined with +.
        json j = json::parse(std::string(R"({"layers": {"before": [)") + c.layer + "]}}");
        EXPECT_TRUE(Mentions(CheckLayers(j, clips), c.expect)) << c.what;
    }
    // An unknown picture name is reported even though its list is empty.
    EXPECT_TRUE(
        Mentions(CheckLayers(json::parse(R"({"layers": {"middle": []}})"), clips), "only before and after"));
    EXPECT_TRUE(Mentions(CheckLayers(json::parse(R"({"layers": []})"), clips), "layers must be"));
}

TEST(StageCheck, MalformedRecordsAreReportedNotThrown) {
    // All three texts are valid JSON with the wrong shape: an array as the root, a string in place
    // of a list of points, and points with a coordinate missing.
    for (const char* text :
         {"[]", R"({"answerLine": "x"})", R"({"answerArea": [[[1,2]]], "answerLine": [[1]]})"}) {
        // An exception escaping from here would fail the test, so the checker has to test types
        // before it reads values.
        auto problems = CheckStage(json::parse(text), 1);
        EXPECT_FALSE(problems.empty()) << text;
    }
}

TEST(SvgCheck, RejectsEmbeddedAndOutsideContent) {
    // The opening tag is left unclosed so that each case can append its own body and the end tag.
    const std::string head =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000" viewBox="0 0 1000 1000">)";
    EXPECT_TRUE(CheckSvg(head + "<rect width=\"10\" height=\"10\"/></svg>", true).empty());
    // A reference to an id within the same document is allowed; the same element pointing into
    // another file is among the rejected ones below.
    EXPECT_TRUE(CheckSvg(head + "<use href=\"#a\"/></svg>", true).empty());
    for (const char* bad : {"<image href=\"x.png\"/>", "<text>hi</text>", "<use href=\"other.svg#a\"/>",
                            "<g style=\"font-family:x\"/>"})
        EXPECT_FALSE(CheckSvg(head + bad + "</svg>", true).empty()) << bad;
    // The same 64 by 64 drawing is refused with the flag set and accepted without it, so the flag
    // alone decides the outcome.
    EXPECT_FALSE(
        CheckSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"></svg>)", true).empty());
    EXPECT_TRUE(
        CheckSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"></svg>)", false).empty());
}
