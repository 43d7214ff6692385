// Free painting (Painter) through the real pointer dispatch, and the page-flip driver (FlipTest).
#include "game/stage/painter.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/render/texture_library.h"
#include "engine/runner.h"
#include "engine/ui/image.h"
#include "game/stage/flip_test.h"
#include "support/paths.h"

namespace vindrel {
namespace {

// A render device that keeps a CPU copy of each texture and writes down every upload.
class CopyingDevice final : public RenderDevice {
  public:
    TextureId CreateTexture(const TextureDesc& desc, const uint8_t* rgba) override {
        TextureId id{++next_};
        PixelCanvas& copy = textures[id.value];
        copy.width = desc.width;
        copy.height = desc.height;
        copy.Fill({0, 0, 0, 0});
        if (rgba) std::copy(rgba, rgba + copy.pixels.size() * 4, &copy.pixels[0].r);
        return id;
    }
    bool UpdateTexture(TextureId texture, IntRect rect, const uint8_t* rgba, int strideBytes) override {
        PixelCanvas& copy = textures.at(texture.value);
        uploads.push_back(rect);
        for (int y = 0; y < rect.height; ++y)
            std::copy(rgba + size_t(y) * size_t(strideBytes),
                      rgba + size_t(y) * size_t(strideBytes) + rect.width * 4,
                      &copy.At(rect.x, rect.y + y).r);
        return true;
    }
    TextureId CreateRenderTarget(const TextureDesc& desc) override { return CreateTexture(desc, nullptr); }
    void DestroyTexture(TextureId texture) override { textures.erase(texture.value); }
    IntSize TextureSize(TextureId) const override { return {}; }
    bool RegisterMaterial(const MaterialDesc&) override { return true; }
    bool HasMaterial(const std::string&) const override { return true; }
    RenderStats Render(const DrawList&, TextureId) override { return {}; }
    bool ReadPixels(TextureId, IntRect, std::vector<uint8_t>&) override { return false; }
    bool CopyToTexture(TextureId, IntRect, TextureId, int, int) override { return false; }

    std::map<uint32_t, PixelCanvas> textures;
    std::vector<IntRect> uploads;

  private:
    uint32_t next_ = 0;
};

IntRect PaintedBounds(const PixelCanvas& c) {
    int x0 = c.width, y0 = c.height, x1 = 0, y1 = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.pixels[size_t(y) * size_t(c.width) + size_t(x)].a != 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
                y1 = std::max(y1, y + 1);
            }
    return x1 > x0 ? IntRect{x0, y0, x1 - x0, y1 - y0} : IntRect{};
}

bool SamePixels(const PixelCanvas& a, const PixelCanvas& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (!(a.pixels[i] == b.pixels[i])) return false;
    return true;
}

// A 200 x 120 pad at the middle of the 1080 x 1920 canvas, which is also its own canvas, so its
// pixel (0, 0) is world (-100, -60). The runner's 540 x 960 window shows half a world unit per pixel.
struct PainterTest : ::testing::Test {
    PainterTest() {
        world.AddSystem(&events);
        GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        GameObject& pad = world.CreateObject("Pad", &root);
        pad.transform().SetSize({200, 120});
        pad.AddComponent<Image>();
        painter = &pad.AddComponent<Painter>();
        painter->_canvas = Ref<Canvas>(&pad.AddComponent<Canvas>());
        runner.Frame();
        reference.width = 200;
        reference.height = 120;
        reference.Fill({0, 0, 0, 0});
    }
    static Vec2 Window(Vec2 world) { return {270 + world.x / 2, 480 - world.y / 2}; }
    // Drags through world points (down at the first), one move per frame.
    void Drag(const std::vector<Vec2>& points) {
        runner.PointerDown(Window(points[0]));
        runner.Frame();
        for (size_t i = 1; i < points.size(); ++i) {
            runner.PointerMove(Window(points[i]));
            runner.Frame();
        }
    }
    void Release(Vec2 at) {
        runner.PointerUp(Window(at));
        runner.Frame();
    }
    const PixelCanvas& Uploaded() { return device.textures.at(painter->textureId().value); }

    CopyingDevice device;
    HeadlessRunner runner;
    World& world = runner.world();
    TextureLibrary textures{world, &device, test::ASSETS};
    EventSystem events{world};
    Painter* painter = nullptr;
    PixelCanvas reference;
    const Rgba8 BLACK{0, 0, 0, 255};
};

TEST_F(PainterTest, DragsPaintTheErasersBlocksAndThePaintingStays) {
    // World points at half units, so each maps to one pixel without doubt: (-79.5, 0.5) is
    // local (-79.5, 0.5), truncated towards zero to (-79, 0), pixel (21, 60).
    Drag({{-79.5f, 0.5f}, {-19.5f, 20.5f}, {99.5f, 59.5f}, {140.5f, -20.5f}});
    for (auto [start, end] : {std::pair<Vec3, Vec3>{{21, 60, 0}, {81, 80, 0}},
                              {{81, 80, 0}, {199, 119, 0}},      // into the top-right corner: cut blocks
                              {{199, 119, 0}, {240, 40, 0}}}) {  // off the pad: skipped writes
        LineToReference(reference, start, end, 10, 10, BLACK);
    }
    EXPECT_TRUE(SamePixels(painter->texture, reference));
    EXPECT_TRUE(SamePixels(Uploaded(), reference));

    Release({140.5f, -20.5f});
    EXPECT_TRUE(SamePixels(painter->texture, reference));  // releasing keeps the painting

    Drag({{-90.5f, -50.5f}, {-40.5f, -50.5f}});
    LineToReference(reference, {-90 + 100, -50 + 60, 0}, {-40 + 100, -50 + 60, 0}, 10, 10, BLACK);
    EXPECT_TRUE(SamePixels(painter->texture, reference));
    EXPECT_TRUE(SamePixels(Uploaded(), reference));
}

TEST_F(PainterTest, EachDragUploadsOnlyWhatItChanged) {
    Drag({{0.5f, 0.5f}, {30.5f, 0.5f}});
    ASSERT_EQ(device.uploads.size(), 1u);
    // Steps from (130, 60) back to (101, 60), each a 10 x 10 grid of 10 x 10 writes starting
    // 5 pixels before the step: x 96..143, y 55..73.
    EXPECT_EQ(device.uploads[0], (IntRect{96, 55, 48, 19}));
    EXPECT_EQ(device.uploads[0], PaintedBounds(painter->texture));

    device.uploads.clear();
    Drag({{-50.5f, 10.5f}, {-50.9f, 10.9f}});  // less than a pixel: nothing painted or uploaded
    EXPECT_TRUE(device.uploads.empty());
    EXPECT_TRUE(SamePixels(Uploaded(), painter->texture));
}

TEST(FlipTest, FlipRunsFromOneToMinusOneThenHidesAndCanRestart) {
    HeadlessRunner runner(0.5f);
    World& world = runner.world();
    world.time().maximumDeltaTime = 1;
    GameObject& card = world.CreateObject("Card");
    Image& image = card.AddComponent<Image>();
    image.material().name = FlipTest::MATERIAL;
    FlipTest& flip = card.AddComponent<FlipTest>();
    flip.Flip();
    ASSERT_EQ(flip.Image(), &image);
    struct Step {
        float flip;
        bool shown;
    } steps[] = {{0.5f, true}, {0, true}, {-0.5f, true}, {-1, true}, {-1, false}, {-1, false}};
    for (const Step& s : steps) {
        runner.Frame();
        EXPECT_FLOAT_EQ(image.material().GetFloat("_Flip"), s.flip);
        EXPECT_EQ(card.activeSelf(), s.shown);
    }

    flip.Flip();  // shown again, from the start
    EXPECT_TRUE(card.activeSelf());
    EXPECT_FLOAT_EQ(image.material().GetFloat("_Flip"), 1);
    runner.Frame();
    flip.Flip();  // a flip while running starts over too
    runner.Frame();
    EXPECT_FLOAT_EQ(image.material().GetFloat("_Flip"), 0.5f);
}

TEST(FlipTest, WithoutAnImageItSaysSoOnceAndDoesNothing) {
    HeadlessRunner runner;
    GameObject& card = runner.world().CreateObject("Card");
    FlipTest& flip = card.AddComponent<FlipTest>();
    flip.Flip();
    runner.RunFrames(3);
    EXPECT_TRUE(card.activeSelf());
    EXPECT_EQ(runner.log().Count("FlipTest: Card has no image to flip"), 1);
}

}  // namespace
}  // namespace vindrel
