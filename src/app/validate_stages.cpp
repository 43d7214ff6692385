#include "app/validate_stages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "app/asset_root.h"
#include "app/headless_game.h"
#include "engine/log.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_catalog.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"

namespace vindrel {

namespace {

// The answer line of the day ImageSet shows, in world units.
std::vector<Vec2> AnswerLineOf(const ImageSet& imageSet) {
    std::vector<Vec2> out;
    if (!imageSet._answerLine) return out;
    const LineRenderer& line = *imageSet._answerLine;
    for (int i = 0; i < line.positionCount(); ++i)
        out.push_back(line.transform().TransformPoint(line.GetPosition(i)).xy());
    return out;
}

float Length(const std::vector<Vec2>& p) {
    float total = 0;
    for (size_t i = 1; i < p.size(); ++i) total += Vec2::Distance(p[i - 1], p[i]);
    return total;
}

// The first `fraction` of a polyline's length.
std::vector<Vec2> Prefix(const std::vector<Vec2>& p, float fraction) {
    float goal = Length(p) * fraction;
    std::vector<Vec2> out{p.front()};
    for (size_t i = 1; i < p.size(); ++i) {
        float len = Vec2::Distance(p[i - 1], p[i]);
        if (goal <= len) {
            out.push_back(Lerp(p[i - 1], p[i], len > 0 ? goal / len : 0));
            return out;
        }
        goal -= len;
        out.push_back(p[i]);
    }
    return out;
}

// Moved across the line's main direction, far enough to leave its answer area.
std::vector<Vec2> Shifted(const std::vector<Vec2>& p, float by) {
    Vec2 d = p.back() - p.front();
    float len = d.Length();
    Vec2 across = len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{0, 1};
    std::vector<Vec2> out;
    for (Vec2 q : p) out.push_back(q + across * by);
    return out;
}

std::vector<Vec2> Scribble(Vec2 centre) {
    std::vector<Vec2> out;
    for (int i = 0; i <= 8; ++i)
        out.push_back(centre + Vec2{i % 2 ? 460.f : -460.f, 460.f - 115.f * float(i)});
    return out;
}

// What is wrong with the record of stage `id`: why it does not load, or the layers left out.
std::vector<std::string> RecordProblems(const std::string& assetRoot, int id) {
    const std::string path = fmt::format("{}/stages/{:03d}/stage.json", assetRoot, id);
    std::ifstream in(path, std::ios::binary);
    if (!in) return {"cannot read the file"};
    std::stringstream text;
    text << in.rdbuf();
    StageRecord record;
    std::string error;
    std::vector<std::string> problems;
    if (!ParseStageRecord(text.str(), record, error, &problems)) return {error};
    if (record.id != id) problems.push_back(fmt::format("it holds id {}", record.id));
    return problems;
}

}  // namespace

int RunValidateStages(int argc, char** argv) {
    std::string assetRoot;
    if (!ParseAssetRootOption(argc, argv, "validate-stages", assetRoot)) return 2;
    std::vector<int> listed;
    std::vector<std::string> leftOut;  // entries of the index that are no stage id
    std::string problem;
    if (!ReadStageIndex(assetRoot, listed, problem, &leftOut)) {
        std::fprintf(stderr, "validate-stages: %s\n", problem.c_str());
        return 1;
    }
    Logger::Get().SetStderr(false);  // the game's own log lines are not the report
    MemoryPrefStore prefs;
    HeadlessGame game(prefs, assetRoot);
    game.LoadScene("GameScene");
    if (!StageManager::Singleton || !LineDrawer::Singleton) {
        std::fprintf(stderr, "validate-stages: the game scene did not start\n");
        return 1;
    }
    StageManager& stage = game.stage();
    ImageSet& imageSet = *stage.CurrentImageSet();
    DrawResult last;
    bool got = false;
    Subscription s = LineDrawer::Singleton->OnDrawEnd().Subscribe([&](const DrawResult& r) {
        last = r;
        got = true;
    });
    // The stage flow ignores strokes while solved; the validator judges each one itself.
    stage.isSucceeded = true;
    float answerLength = 1;
    auto judge = [&](const std::vector<Vec2>& stroke, bool tap) {
        got = false;
        // A steady hand: the answer line takes half a second, other strokes in proportion.
        if (tap)
            game.Tap(stroke.front());
        else
            game.Stroke(stroke, std::max(0.1, 0.5 * double(Length(stroke) / answerLength)));
        for (int i = 0; i < 3 && !got; ++i) game.Frame();
        return got && stage.IsSuccess(imageSet, last);
    };

    int failures = 0;
    for (const std::string& why : leftOut) {
        ++failures;
        std::printf("index FAILED: stages/index.json %s\n", why.c_str());
    }
    const std::vector<ImageSetModel>& models = stage.ImageSetModelList();
    std::unordered_set<int> loaded;  // looked up once per listed stage: the check stays linear
    for (const ImageSetModel& m : models) loaded.insert(m.Id);
    // A listed stage whose record did not load is left out of the game, and a layer that is not
    // valid is left out of its picture: both fail here, with the record's reason.
    for (int id : listed) {
        const std::vector<std::string> problems = RecordProblems(assetRoot, id);
        if (loaded.count(id) && problems.empty()) continue;
        ++failures;
        std::string all;
        for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
        std::printf("stage %03d FAILED: stages/%03d/stage.json: %s\n", id, id,
                    all.empty() ? "its record did not load" : all.c_str());
    }
    for (const ImageSetModel& model : models) {
        imageSet.Init(model);
        game.Frame();
        std::vector<Vec2> line = AnswerLineOf(imageSet);
        std::vector<std::string> problems;
        if (line.size() < 2) {
            problems.push_back("no answer line");
        } else {
            answerLength = std::max(1.f, Length(line));
            Vec2 centre = imageSet.transform().position().xy();
            struct Wrong {
                const char* name;
                std::vector<Vec2> stroke;
                bool tap;
            };
            std::vector<Vec2> twice = line;  // there and back: twice the length
            twice.insert(twice.end(), line.rbegin() + 1, line.rend());
            if (!judge(line, false))
                problems.push_back(fmt::format("answer line fails ({})", last.ToString()));
            for (const Wrong& w : {Wrong{"tap", line, true}, Wrong{"shifted", Shifted(line, 200), false},
                                   Wrong{"short", Prefix(line, 0.4f), false}, Wrong{"long", twice, false},
                                   Wrong{"scribble", Scribble(centre), false}})
                if (judge(w.stroke, w.tap)) problems.push_back(std::string(w.name) + " stroke passes");
        }
        if (problems.empty()) {
            std::printf("stage %03d ok: answer passes; tap, shifted, short, long and scribble fail\n",
                        model.Id);
        } else {
            ++failures;
            std::string all;
            for (auto& p : problems) all += (all.empty() ? "" : "; ") + p;
            std::printf("stage %03d FAILED: %s\n", model.Id, all.c_str());
        }
    }
    std::printf("%zu stages, %d failed\n", listed.size() + leftOut.size(), failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace vindrel
