// A headless window on Mesa's llvmpipe for rendering tests, with helpers to build quads and
// read pixels of the finished frame.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_window.h"
#include "engine/log.h"
#include "platform/draw_list.h"

namespace vindrel::testing {

class RenderFixture : public ::testing::Test {
  protected:
    void OpenWindow(int width, int height) {
        // Goldens are made with llvmpipe; pin it in case the machine has another Mesa driver.
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        std::string error;
        WindowConfig config;
        config.width = width;
        config.height = height;
        window = headless::HeadlessWindow::Create(config, &log, error);
        ASSERT_TRUE(window) << error;
    }
    void SetUp() override { OpenWindow(256, 256); }

    RenderDevice& Device() { return window->Device(); }

    std::vector<uint8_t> ReadTarget(TextureId target = SCREEN_TARGET) {
        IntSize size = Device().TextureSize(target);
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(Device().ReadPixels(target, {0, 0, size.width, size.height}, pixels));
        return pixels;
    }
    static Rgba8 At(const std::vector<uint8_t>& pixels, int width, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    Rgba8 ScreenAt(int x, int y) {
        std::vector<uint8_t> p;
        EXPECT_TRUE(Device().ReadPixels(SCREEN_TARGET, {x, y, 1, 1}, p));
        return p.size() == 4 ? Rgba8{p[0], p[1], p[2], p[3]} : Rgba8{};
    }

    // A rectangle of size w x h whose pivot (fractions of its size) sits at (x, y), rotated
    // counter-clockwise about the pivot; uv rectangle (u, v, uw, vh).
    static void Quad(DrawVertex (&out)[4], float x, float y, float w, float h, float degrees = 0,
                     Rgba8 color = {}, float px = 0.5f, float py = 0.5f, float u = 0, float v = 0,
                     float uw = 1, float vh = 1) {
        const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
        const float lx[4] = {-px * w, (1 - px) * w, (1 - px) * w, -px * w};
        const float ly[4] = {-py * h, -py * h, (1 - py) * h, (1 - py) * h};
        const float us[4] = {u, u + uw, u + uw, u}, vs[4] = {v, v, v + vh, v + vh};
        for (int i = 0; i < 4; ++i)
            out[i] = {x + lx[i] * c - ly[i] * s, y + lx[i] * s + ly[i] * c, us[i], vs[i], color};
    }
    static void AddQuad(DrawListBuilder& b, const DrawStyle& style, float x, float y, float w, float h,
                        float degrees = 0, Rgba8 color = {}) {
        DrawVertex v[4];
        Quad(v, x, y, w, h, degrees, color);
        b.AddQuad(style, v);
    }

    static bool Near(Rgba8 a, Rgba8 b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }

    LogCapture log;
    std::unique_ptr<headless::HeadlessWindow> window;
};

inline std::string Describe(Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace vindrel::testing
