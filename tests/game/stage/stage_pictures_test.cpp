// The stage pictures with their animated layers, built from the baked art of the build tree.
#include "scenes/game/stage_pictures.h"

#include <gtest/gtest.h>

#include "engine/effects/animator.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture_library.h"
#include "engine/resources.h"
#include "game/stage/feedback.h"
#include "game/stage/image_set.h"
#include "game/stage/stage_catalog.h"
#include "support/game_fixture.h"
#include "support/paths.h"

namespace vindrel {
namespace {

using StagePicturesTest = test::GameFixture;

const StageRecord* Find(const std::vector<StageRecord>& records, int id) {
    for (const StageRecord& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

// Where an object's rect lies in picture pixels (the picture is centred on the origin).
Rect InPicture(const GameObject& object) {
    const auto corners = object.transform().GetWorldCorners();  // bottom-left ... top-right
    return {corners[0].x + PICTURE_SIZE / 2, PICTURE_SIZE / 2 - corners[2].y, corners[2].x - corners[0].x,
            corners[2].y - corners[0].y};
}

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01);
    EXPECT_NEAR(got.y, want.y, 0.01);
    EXPECT_NEAR(got.width, want.width, 0.01);
    EXPECT_NEAR(got.height, want.height, 0.01);
}

// Day 1's blinking eyes, with two layers that cannot be shown: one whose sprite was never
// baked and one with a clip the game does not know. Those two are logged and left out; the
// eyes sit over the patch cut for them, exactly where the record puts them, and blink out of
// step by their offset.
TEST_F(StagePicturesTest, LayersMoveOverTheirPatchAndThoseThatCannotBeShownAreLeftOut) {
    TextureLibrary textures(world, nullptr, test::ASSETS);
    const std::vector<StageRecord> records = LoadStageCatalog(test::ASSETS);
    const StageRecord* shipped = Find(records, 1);
    ASSERT_TRUE(shipped);
    ASSERT_EQ(shipped->layersBefore.size(), 1u);
    StageRecord record = *shipped;
    record.layersBefore[0].offset = 0.75f;
    const StageRecord::Layer eyes = record.layersBefore[0];
    StageRecord::Layer unbaked = eyes, unknown = eyes;
    unbaked.id = "nose";
    unknown.clip = "dance";
    record.layersBefore.push_back(unbaked);
    record.layersBefore.push_back(unknown);
    LogCapture log;
    RegisterStagePictures(world, record);

    GameObject* tpl = world.resources().Load(ImageSet::GetPathOfStageBefore(1));
    ASSERT_TRUE(tpl);
    GameObject& picture = world.Instantiate(*tpl);
    EXPECT_TRUE(
        log.Contains("stage 001: before layer nose left out (no stages/001/layers/before_nose.png); it stays "
                     "still in the picture"));
    EXPECT_TRUE(
        log.Contains("stage 001: before layer eyes left out (layer eyes: no clip \"dance\"); it stays still "
                     "in the picture"));
    ASSERT_EQ(picture.childCount(), 1u);
    GameObject* face = picture.Find("Face_eyes");
    ASSERT_TRUE(face);
    FaceAnim* anim = face->GetComponent<FaceAnim>();
    ASSERT_TRUE(anim && face->GetComponent<FaceGroup>());
    EXPECT_EQ(face->GetComponent<FaceGroup>()->_parent.get(), anim);
    EXPECT_FLOAT_EQ(anim->Offset, 0.75f);
    ASSERT_TRUE(face->Find("Under") && face->Find("eyes"));
    ExpectRect(InPicture(*face->Find("Under")), eyes.rect);
    ExpectRect(InPicture(*face->Find("eyes")), eyes.rect);

    runner.Frame();
    const AnimatorStateInfo state =
        face->Find("eyes")->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(state.name, "blink");
    EXPECT_NEAR(state.normalizedTime * state.length, 0.75f, 1e-4);
}

// A stage whose picture file is not there still plays: its picture is the missing-picture
// sheet (not a blank page), and the log names the file.
TEST_F(StagePicturesTest, AMissingPictureShowsTheMissingPictureSheetAndALogLine) {
    TextureLibrary textures(world, nullptr, test::ASSETS);
    StageRecord record;
    record.id = 987;  // no such pictures are baked
    LogCapture log;
    RegisterStagePictures(world, record);
    GameObject* tpl = world.resources().Load(ImageSet::GetPathOfStageAfter(987));
    ASSERT_TRUE(tpl);
    GameObject& picture = world.Instantiate(*tpl);
    EXPECT_TRUE(log.Contains("stage picture missing: stages/987/after.png"));
    const Image* sheet = picture.GetComponent<Image>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sprite().pixelSize, textures.Load("ui/picture_missing.png").pixelSize);
    EXPECT_GT(sheet->sprite().pixelSize.x, 0);
}

// Every shipped layer's sprite holds its group (something is drawn) and the whole of it: its
// edges are clear, but where the rect meets the picture's own edge.
TEST_F(StagePicturesTest, EveryShippedLayerSpriteHoldsItsWholeGroup) {
    int sprites = 0;
    std::function<void(const StageRecord&, const char*, const StageRecord::Layer&)> check =
        [&](const StageRecord& r, const char* picture, const StageRecord::Layer& layer) {
            const std::string file = LayerSpritePath(r.id, picture, layer.id);
            SCOPED_TRACE(file);
            LogCapture log;
            const Bitmap b = LoadBitmapOrPlaceholder(test::ASSETS + "/" + file);
            ASSERT_TRUE(log.Lines().empty()) << log.Texts().front();
            ++sprites;
            auto alpha = [&](int x, int yDown) {
                return b.rgba[(size_t(b.height - 1 - yDown) * b.width + x) * 4 + 3];
            };
            bool drawn = false;
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) drawn |= alpha(x, y) > 0;
            EXPECT_TRUE(drawn) << "nothing drawn: is there a group with id=\"" << layer.id << "\" in "
                               << picture << ".svg?";
            // Opaque pixels on each edge that does not lie on the picture's edge.
            const Rect& rect = layer.rect;
            int top = 0, bottom = 0, left = 0, right = 0;
            for (int x = 0; x < b.width; ++x) {
                top += rect.y > 0 && alpha(x, 0) > 0;
                bottom += rect.y + rect.height < PICTURE_SIZE && alpha(x, b.height - 1) > 0;
            }
            for (int y = 0; y < b.height; ++y) {
                left += rect.x > 0 && alpha(0, y) > 0;
                right += rect.x + rect.width < PICTURE_SIZE && alpha(b.width - 1, y) > 0;
            }
            EXPECT_EQ(top + bottom + left + right, 0)
                << "the group is cut by its rect: top " << top << ", bottom " << bottom << ", left " << left
                << ", right " << right;
            for (const StageRecord::Layer& part : layer.parts) check(r, picture, part);
        };
    for (const StageRecord& r : LoadStageCatalog(test::ASSETS)) {
        for (const StageRecord::Layer& layer : r.layersBefore) check(r, "before", layer);
        for (const StageRecord::Layer& layer : r.layersAfter) check(r, "after", layer);
    }
    EXPECT_GT(sprites, 0);
}

}  // namespace
}  // namespace vindrel
