// Checks the shipped stage records and art in assets/, and the baked copy in the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "content/stage_check.h"
#include "game/stage/face_clips.h"

namespace fs = std::filesystem;
using namespace vindrel::content;

namespace {

// Both roots come from build definitions, so the tests don't depend on the directory they are run
// from.
const fs::path ASSETS = fs::path(VINDREL_SOURCE_DIR) / "assets";
const fs::path BAKED = fs::path(VINDREL_BINARY_DIR) / "assets";

struct StageFolder {
    std::string name;  // "001"
    // Stays 0 when the folder's name is not a number of at least three digits.
    int id = 0;
    fs::path dir;
};

// Folders with unsuitable names are kept, with id 0, so that a test can report them instead of
// passing over them.
std::vector<StageFolder> StageFolders() {
    std::vector<StageFolder> out;
    for (const auto& e : fs::directory_iterator(ASSETS / "stages")) {
        if (!e.is_directory()) continue;
        std::string name = e.path().filename().string();
        StageFolder f{name, 0, e.path()};
        if (std::regex_match(name, std::regex("[0-9]{3,}"))) f.id = std::stoi(name);
        out.push_back(f);
    }
    // Directory iteration has no defined order. Sorting by number rather than by name puts 1000
    // after 999, where text order would put it before 101.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return out;
}

// Puts each problem on its own indented line below the failure message; an empty list gives an
// empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

nlohmann::json ReadJson(const fs::path& p) {
    auto text = ReadText(p.string());
    if (!text) return nlohmann::json();
    // With exceptions turned off, malformed text yields a discarded value that callers can test
    // for.
    return nlohmann::json::parse(*text, nullptr, false);
}

}  // namespace

TEST(Stages, EveryFolderHoldsASoundRecordAndItsPictures) {
    auto folders = StageFolders();
    ASSERT_FALSE(folders.empty());
    std::set<int> ids;
    for (const auto& f : folders) {
        SCOPED_TRACE("assets/stages/" + f.name);
        // An assertion rather than an expectation: it ends the test at the first badly named
        // folder, since the later checks need a real id.
        ASSERT_NE(f.id, 0) << "stage folders are named by the stage id in at least three digits";
        // Two names can give one id, as "001" and "0001" both parse to 1; insert() then returns
        // false in second.
        EXPECT_TRUE(ids.insert(f.id).second) << "id " << f.id << " appears in two folders";
        auto j = ReadJson(f.dir / "stage.json");
        ASSERT_FALSE(j.is_discarded()) << "stage.json missing or not valid JSON";
        auto problems = CheckStage(j, f.id);
        EXPECT_TRUE(problems.empty()) << Join(problems);
        // Uses the game's own clip names, so a layer naming a clip the game lacks fails here.
        auto layerProblems = CheckLayers(j, vindrel::FaceClipNames());
        EXPECT_TRUE(layerProblems.empty()) << Join(layerProblems);

        std::vector<std::string> pictures = {"before.svg", "after.svg"};
        // Only eraser stages must have the third picture; a record without the key counts as
        // having no eraser.
        if (j.value("eraser", false)) pictures.push_back("reveal.svg");
        for (const auto& pic : pictures) {
            auto svg = ReadText((f.dir / pic).string());
            // Must stop the test here, because the text is dereferenced just below.
            ASSERT_TRUE(svg) << pic << " missing";
            auto svgProblems = CheckSvg(*svg, true);
            EXPECT_TRUE(svgProblems.empty()) << pic << ":" << Join(svgProblems);
        }
        // Each layer is a group of its picture, found by its id.
        for (const char* pic : {"before", "after"}) {
            std::vector<LayerRef> layers;
            LayerRefs(LayerList(j, pic), true, layers);
            auto svg = ReadText((f.dir / (std::string(pic) + ".svg")).string()).value_or("");
            for (const LayerRef& l : layers) {
                // The closing quote belongs to the search text: without it, looking for "cat"
                // would also find "cat-eyes".
                const std::string attribute = "id=\"" + l.id + "\"";
                size_t first = svg.find(attribute);
                // The second search starts one character after the first hit, so any repeat of the
                // attribute fails. When there is no first hit, the && skips that search.
                EXPECT_TRUE(first != std::string::npos && svg.find(attribute, first + 1) == std::string::npos)
                    << pic << ".svg must hold exactly one element with " << attribute;
            }
        }
    }
}

TEST(Stages, FirstLevelsPlayDistinctShippedStages) {
    // The first twelve ids of the default stage order (RemoteConfigDataStore::StageIdList).
    const int firstIds[] = {1, 2, 3, 4, 5, 6, 85, 11, 12, 14, 15, 16};
    std::set<int> shipped;
    for (const auto& f : StageFolders()) shipped.insert(f.id);
    for (int id : firstIds) EXPECT_TRUE(shipped.count(id)) << "stage " << id << " is missing";
}

TEST(Stages, ContentHasAGuideAndAnEraserStage) {
    int guides = 0, erasers = 0;
    for (const auto& f : StageFolders()) {
        auto j = ReadJson(f.dir / "stage.json");
        // Calling value() on a discarded record would throw and end the count.
        if (j.is_discarded()) continue;
        guides += j.contains("guide") ? 1 : 0;
        erasers += j.value("eraser", false) ? 1 : 0;
    }
    EXPECT_GE(guides, 1);
    EXPECT_GE(erasers, 1);
}

TEST(UiArt, EverySvgIsSelfContainedAndSized) {
    // Guards against an empty folder, where the loop would run no checks and the test would still
    // pass.
    int count = 0;
    for (const auto& e : fs::directory_iterator(ASSETS / "ui")) {
        if (e.path().extension() != ".svg") continue;
        ++count;
        auto svg = ReadText(e.path().string());
        ASSERT_TRUE(svg);
        // The flag is off here, unlike for stage pictures, so UI art may have other dimensions.
        auto problems = CheckSvg(*svg, false);
        EXPECT_TRUE(problems.empty()) << e.path().filename() << ":" << Join(problems);
    }
    EXPECT_GT(count, 0);
}

TEST(BakedAssets, BuildTreeHoldsEveryPictureRecordAndTheIndex) {
    std::vector<int> ids;
    for (const auto& f : StageFolders()) {
        SCOPED_TRACE("stage " + f.name);
        // Gathered in ascending order, which the comparison with the index further down relies on.
        ids.push_back(f.id);
        for (const char* pic : {"before", "after", "reveal"}) {
            // What must be baked follows from the source files present, not from the record's
            // eraser flag.
            if (!fs::exists(f.dir / (std::string(pic) + ".svg"))) continue;
            auto size = PngSize((BAKED / "stages" / f.name / (std::string(pic) + ".png")).string());
            ASSERT_TRUE(size) << pic << ".png not baked";
            EXPECT_EQ(size->first, 1000);
            EXPECT_EQ(size->second, 1000);
        }
        // Compared as text, so even a change of spacing in the baked record fails.
        EXPECT_EQ(ReadText((BAKED / "stages" / f.name / "stage.json").string()),
                  ReadText((f.dir / "stage.json").string()));
        auto j = ReadJson(f.dir / "stage.json");
        for (const char* pic : {"before", "after"}) {
            std::vector<LayerRef> layers;
            LayerRefs(LayerList(j, pic), true, layers);
            for (const LayerRef& l : layers) {
                // The picture's name comes first because both pictures' sprites share one folder:
                // layer "cat" of the before picture is before_cat.png.
                const fs::path sprite =
                    BAKED / "stages" / f.name / "layers" / (std::string(pic) + "_" + l.id + ".png");
                std::vector<fs::path> files{sprite};
                // Layers with top set need a second image beside the sprite, such as
                // before_cat_under.png.
                if (l.top)
                    files.push_back(
                        fs::path(sprite).replace_filename(std::string(pic) + "_" + l.id + "_under.png"));
                for (const fs::path& file : files) {
                    auto size = PngSize(file.string());
                    ASSERT_TRUE(size) << file << " not baked";
                    // Both images have exactly the size of the layer's rect: [100, 100, 200, 150]
                    // calls for 200 by 150 pixels.
                    EXPECT_EQ(size->first, l.rect[2].get<int>()) << file;
                    EXPECT_EQ(size->second, l.rect[3].get<int>()) << file;
                }
            }
        }
    }
    auto index = ReadJson(BAKED / "stages" / "index.json");
    ASSERT_FALSE(index.is_discarded());
    // Vectors compare in order, so the index must list exactly these ids, ascending. If it has no
    // "stages" key, the empty default fails against any shipped stage.
    EXPECT_EQ(index.value("stages", std::vector<int>()), ids);

    for (const auto& e : fs::directory_iterator(ASSETS / "ui")) {
        if (e.path().extension() != ".svg") continue;
        // Baked UI art keeps its source's base name and changes only the extension.
        auto png = BAKED / "ui" / e.path().filename().replace_extension(".png");
        EXPECT_TRUE(PngSize(png.string())) << png << " not baked";
    }
}
