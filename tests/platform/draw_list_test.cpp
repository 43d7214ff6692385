// Batching and mask bookkeeping of the draw list builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "platform/draw_list.h"

namespace vindrel {
namespace {

void Quad(DrawListBuilder& b, const DrawStyle& s) {
    const DrawVertex v[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.AddQuad(s, v);
}

TEST(DrawListBuilderTest, MergesOnlyDrawsOfTheSameState) {
    DrawList list;
    DrawListBuilder b(list);
    const MaterialParam flipA{"_Flip", 0.5f}, flipB{"_Flip", 0.25f};
    struct Step {
        DrawStyle style;
        size_t commandsAfter;
    };
    const Step steps[] = {
        {DrawStyle{TextureId{1}}, 1},
        {DrawStyle{TextureId{1}}, 1},                                               // same: merged
        {DrawStyle{TextureId{2}}, 2},                                               // texture
        {DrawStyle{TextureId{2}, BlendMode::Additive}, 3},                          // blend
        {DrawStyle{TextureId{2}, BlendMode::Additive, "page_fold", &flipA, 1}, 4},  // material
        {DrawStyle{TextureId{2}, BlendMode::Additive, "page_fold", &flipA, 1}, 4},
        {DrawStyle{TextureId{2}, BlendMode::Additive, "page_fold", &flipB, 1}, 5},  // parameter value
        {DrawStyle{TextureId{2}, BlendMode::Alpha, "default"}, 6},
        {DrawStyle{TextureId{2}, BlendMode::Alpha, ""}, 6},  // "" is "default"
    };
    for (const Step& s : steps) {
        Quad(b, s.style);
        EXPECT_EQ(list.commands.size(), s.commandsAfter);
    }
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_EQ(list.indices[6], 4);  // second quad's indices continue the first's vertices
    EXPECT_EQ(list.params.size(), 2u);
    EXPECT_EQ(list.params[list.commands[3].paramOffset].value, 0.5f);
}

TEST(DrawListBuilderTest, SplitsBeforeSixteenBitIndicesOverflow) {
    DrawList list;
    DrawListBuilder b(list);
    for (int i = 0; i < 16384; ++i) Quad(b, {});  // 65536 vertices: exactly one command
    EXPECT_EQ(list.commands.size(), 1u);
    Quad(b, {});
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[1].vertexOffset, 65536u);
    EXPECT_EQ(list.indices[list.commands[1].indexOffset], 0);  // relative to its base vertex
}

TEST(DrawListBuilderTest, MasksPairUpAndUnbalancedPushesAreClosed) {
    DrawList list;
    DrawListBuilder b(list);
    const DrawVertex rect[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Quad(b, {});
    b.PushMask(rect, 4);
    Quad(b, {});  // not merged across the push
    b.PushMask(rect, 4);
    EXPECT_EQ(b.MaskDepth(), 2);
    b.PopMask();
    b.PopMask();
    b.PopMask();  // extra pops are ignored
    b.PushMask(rect, 4);
    EXPECT_EQ(b.Finish(), 1);
    int pushes = 0, pops = 0;
    for (const DrawCommand& c : list.commands) {
        pushes += c.op == DrawOp::PushMask;
        pops += c.op == DrawOp::PopMask;
    }
    EXPECT_EQ(pushes, 3);
    EXPECT_EQ(pops, 3);
    EXPECT_EQ(list.commands[1].indexCount, 6u);  // a quad mask is a fan of two triangles
    EXPECT_EQ(list.commands[4].indexOffset, list.commands[3].indexOffset);  // pop replays its push
}

TEST(DrawListBuilderTest, LetterboxKeepsTheCanvasAspect) {
    EXPECT_EQ(LetterboxViewport({1080, 1920}, 1080, 1920), (IntRect{0, 0, 1080, 1920}));
    EXPECT_EQ(LetterboxViewport({1000, 1000}, 1080, 1920), (IntRect{218, 0, 563, 1000}));
    EXPECT_EQ(LetterboxViewport({540, 1200}, 1080, 1920), (IntRect{0, 120, 540, 960}));
    EXPECT_TRUE(LetterboxViewport({0, 100}, 1080, 1920).Empty());
}

// The pixel count of the renderer's totals: each triangle's area inside the drawn rectangle.
TEST(DrawListBuilderTest, CoveredPixelsClipTrianglesToTheRectangle) {
    struct Case {
        const char* what;
        DrawVertex quad[4];
        IntRect clip;
        double pixels;
    };
    const Case cases[] = {
        {"inside", {{10, 10}, {30, 10}, {30, 20}, {10, 20}}, {0, 0, 100, 100}, 200},
        {"across the left edge", {{-10, 0}, {10, 0}, {10, 10}, {-10, 10}}, {0, 0, 100, 100}, 100},
        {"over a corner", {{90, 90}, {110, 90}, {110, 110}, {90, 110}}, {0, 0, 100, 100}, 100},
        {"outside", {{200, 0}, {210, 0}, {210, 10}, {200, 10}}, {0, 0, 100, 100}, 0},
        {"covering the rectangle", {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}}, {20, 30, 10, 5}, 50},
        // A diamond of area 2 * 20 * 20 around (50, 50), cut to its upper half.
        {"rotated, halved", {{30, 50}, {50, 30}, {70, 50}, {50, 70}}, {0, 50, 100, 50}, 400},
        {"empty rectangle", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0, 0, 10}, 0},
    };
    for (const Case& c : cases) {
        DrawList list;
        DrawListBuilder b(list);
        b.AddQuad({}, c.quad);
        EXPECT_NEAR(CoveredPixels(list, list.commands[0], c.clip), c.pixels, 1e-3) << c.what;
    }
    // Overdraw counts twice; a command pointing outside its list counts nothing.
    DrawList list;
    DrawListBuilder b(list);
    const DrawVertex v[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    b.AddQuad({}, v);
    b.AddQuad({}, v);
    EXPECT_NEAR(CoveredPixels(list, list.commands[0], {0, 0, 100, 100}), 200, 1e-3);
    DrawCommand broken = list.commands[0];
    broken.indexCount = 600;
    EXPECT_EQ(CoveredPixels(list, broken, {0, 0, 100, 100}), 0);
}

// What a frame must redraw against the frame on the screen.
TEST(DrawListBuilderTest, CompareListsBoundsEveryChangedTriangleInBothPlaces) {
    const DrawVertex still[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto build = [&](DrawList& list, float x, Rgba8 colour, TextureId second) {
        DrawListBuilder b(list);
        b.AddQuad({}, still);
        const DrawVertex moving[4] = {{x, 50, 0, 0, colour},
                                      {x + 20, 50, 1, 0, colour},
                                      {x + 20, 60, 1, 1, colour},
                                      {x, 60, 0, 1, colour}};
        b.AddQuad(DrawStyle{second}, moving);
    };
    DrawList shown, same, moved, tinted, other;
    build(shown, 100, {}, TextureId{7});
    build(same, 100, {}, TextureId{7});
    build(moved, 300, {}, TextureId{7});
    build(tinted, 100, {1, 2, 3, 255}, TextureId{7});
    build(other, 100, {}, TextureId{8});
    const std::vector<bool> none(2, false), secondChanged{false, true};

    using Rects = std::vector<IntRect>;
    ListChange c = CompareLists(shown, same, none);
    EXPECT_FALSE(c.whole);
    EXPECT_TRUE(c.regions.empty());
    c = CompareLists(shown, moved, none);  // where it was and where it is, a pixel around each
    EXPECT_FALSE(c.whole);
    EXPECT_EQ(c.regions, (Rects{{99, 49, 22, 12}, {299, 49, 22, 12}}));
    DrawList near;
    build(near, 110, {}, TextureId{7});
    EXPECT_EQ(CompareLists(shown, near, none).regions, (Rects{{99, 49, 32, 12}}));  // one place
    c = CompareLists(shown, tinted, none);
    EXPECT_EQ(c.regions, (Rects{{99, 49, 22, 12}}));
    c = CompareLists(shown, same, secondChanged);  // the same quad over pixels that changed
    EXPECT_EQ(c.regions, (Rects{{99, 49, 22, 12}}));
    EXPECT_TRUE(CompareLists(shown, other, none).whole);  // another texture: another command
    DrawList fewer;
    {
        DrawListBuilder b(fewer);
        b.AddQuad({}, still);
    }
    EXPECT_TRUE(CompareLists(shown, fewer, {false}).whole);
    // A command that grew (a stroke at its tip): only its new triangles, wherever its
    // vertices now lie in the list.
    DrawList grown;
    {
        DrawListBuilder b(grown);
        b.AddQuad({}, still);
        const DrawVertex tip[4] = {{10, 0}, {14, 0}, {14, 10}, {10, 10}};
        b.AddQuad({}, tip);
        const DrawVertex moving[4] = {
            {100, 50, 0, 0, {}}, {120, 50, 1, 0, {}}, {120, 60, 1, 1, {}}, {100, 60, 0, 1, {}}};
        b.AddQuad(DrawStyle{TextureId{7}}, moving);
    }
    EXPECT_EQ(CompareLists(shown, grown, none).regions, (Rects{{9, -1, 6, 12}}));
    // Triangles gained or lost between others of their command: only those, however many
    // come after them.
    auto row = [](DrawList& list, std::vector<float> xs) {
        DrawListBuilder b(list);
        for (float x : xs) {
            const DrawVertex q[4] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
            b.AddQuad({}, q);
        }
    };
    DrawList three, inserted, removed, movedAndInserted;
    row(three, {0, 100, 200});
    row(inserted, {0, 100, 150, 200});
    row(removed, {0, 200});
    row(movedAndInserted, {50, 100, 150, 200});
    EXPECT_EQ(CompareLists(three, inserted, {false}).regions, (Rects{{149, -1, 12, 12}}));
    EXPECT_EQ(CompareLists(three, removed, {false}).regions, (Rects{{99, -1, 12, 12}}));
    // The rest pair from the back then: the quad at 100 is counted too, as the one now there.
    EXPECT_EQ(CompareLists(three, movedAndInserted, {false}).regions,
              (Rects{{-1, -1, 12, 12}, {99, -1, 12, 12}, {149, -1, 12, 12}, {49, -1, 12, 12}}));
    // More places than rectangles: the nearest share one.
    DrawList scattered[2];
    for (int k = 0; k < 2; ++k) {
        DrawListBuilder b(scattered[k]);
        for (int i = 0; i < 6; ++i) {
            const float x = float(i * 100), y = float(k * 3);
            const DrawVertex q[4] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
            b.AddQuad({}, q);
        }
    }
    c = CompareLists(scattered[0], scattered[1], {false});
    EXPECT_EQ(c.regions.size(), ListChange::MAX_REGIONS);
    EXPECT_EQ(c.regions.back(), (IntRect{299, -1, 212, 15}));
}

// A reordering builder lets a quad join an earlier command of its style over commands it does
// not overlap, never over one it overlaps, an unknown extent or a mask.
TEST(DrawListBuilderTest, AReorderingBuilderBatchesOnlyPastWhatAQuadDoesNotOverlap) {
    auto at = [](float x, float y, float size = 10) {
        return std::array<DrawVertex, 4>{{{x, y, 0, 0, {}},
                                          {x + size, y, 1, 0, {}},
                                          {x + size, y + size, 1, 1, {}},
                                          {x, y + size, 0, 1, {}}}};
    };
    auto quad = [&](DrawListBuilder& b, TextureId t, float x, float y) {
        const auto v = at(x, y);
        const DrawVertex c[4] = {v[0], v[1], v[2], v[3]};
        b.AddQuad(DrawStyle{t}, c);
    };
    const TextureId atlas{1}, font{2};
    struct Case {
        const char* what;
        std::function<void(DrawListBuilder&)> build;
        size_t commands;
    };
    const Case cases[] = {
        {"a second sprite clear of the label",
         [&](DrawListBuilder& b) {
             quad(b, atlas, 0, 0), quad(b, font, 0, 0), quad(b, atlas, 100, 0), quad(b, font, 100, 0);
         },
         2},
        {"a sprite over the label",
         [&](DrawListBuilder& b) { quad(b, atlas, 0, 0), quad(b, font, 0, 0), quad(b, atlas, 5, 5); }, 3},
        {"touching edges count as overlapping",
         [&](DrawListBuilder& b) { quad(b, atlas, 0, 0), quad(b, font, 0, 0), quad(b, atlas, 10, 0); }, 3},
        {"a mask in between",
         [&](DrawListBuilder& b) {
             quad(b, atlas, 0, 0);
             const auto m = at(200, 200);
             b.PushMask(m.data(), 4);
             quad(b, atlas, 100, 0);
             b.PopMask();
             quad(b, atlas, 300, 0);
         },
         5},
        {"geometry added by its vertices",
         [&](DrawListBuilder& b) {
             quad(b, atlas, 0, 0);
             DrawListBuilder::Span s = b.Add(DrawStyle{}, 3, 3);  // a triangle reaching x = 150
             s.vertices[0] = {90, 0}, s.vertices[1] = {150, 0}, s.vertices[2] = {120, 30};
             s.indices[0] = s.base, s.indices[1] = uint16_t(s.base + 1), s.indices[2] = uint16_t(s.base + 2);
             quad(b, atlas, 100, 0);  // under the triangle: after it
             quad(b, atlas, 300, 0);  // clear of it: joins the first
         },
         3},
        {"a sprite between two labels of one batch",
         [&](DrawListBuilder& b) {
             quad(b, atlas, 0, 0), quad(b, font, 0, 0), quad(b, font, 0, 100);
             quad(b, atlas, 0, 50);  // clear of both, though inside the box around them
         },
         2},
        {"a sprite over the second of them",
         [&](DrawListBuilder& b) {
             quad(b, atlas, 0, 0), quad(b, font, 0, 0), quad(b, font, 0, 100), quad(b, atlas, 5, 105);
         },
         3},
    };
    for (const Case& c : cases) {
        DrawList list;
        DrawListBuilder b(list, true);
        c.build(b);
        EXPECT_EQ(b.Finish(), 0) << c.what;
        EXPECT_EQ(list.commands.size(), c.commands) << c.what;
        // Indices in command order, each command's run after the one before, every vertex used.
        uint32_t next = 0;
        std::vector<bool> used(list.vertices.size(), false);
        for (const DrawCommand& cmd : list.commands) {
            if (cmd.op == DrawOp::PopMask) continue;
            EXPECT_EQ(cmd.indexOffset, next) << c.what;
            next += cmd.indexCount;
            for (uint32_t i = 0; i < cmd.indexCount; ++i)
                used[cmd.vertexOffset + list.indices[cmd.indexOffset + i]] = true;
        }
        EXPECT_EQ(next, list.indices.size()) << c.what;
        EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; })) << c.what;
    }
}

}  // namespace
}  // namespace vindrel
