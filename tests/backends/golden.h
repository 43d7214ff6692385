// Golden-image comparison for rendering tests. Software GL differs in the last bits between
// Mesa versions, so a pixel counts as different only past a per-channel threshold, and a
// small share of different pixels (edges) is allowed. VINDREL_UPDATE_GOLDENS=1 rewrites the
// goldens; on a mismatch the actual image and a diff are written under the build folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/headless/png_writer.h"
#include "engine/render/bitmap.h"

namespace vindrel::testing {

struct GoldenTolerance {
    int channel = 32;         // a pixel differs when any channel is off by more than this
    double fraction = 0.004;  // share of differing pixels allowed
};

inline ::testing::AssertionResult MatchesGolden(const std::string& name, int width, int height,
                                                const std::vector<uint8_t>& bottomUp,
                                                GoldenTolerance tol = {}) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(VINDREL_SOURCE_DIR) / "tests/goldens" / (name + ".png");
    const fs::path failures = fs::path(VINDREL_BINARY_DIR) / "golden_failures";
    std::string error;
    const char* update = std::getenv("VINDREL_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        if (!headless::WritePngBottomUp(golden.string(), width, height, bottomUp.data(), error))
            return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess() << "golden rewritten";
    }
    std::ifstream in(golden, std::ios::binary);
    Bitmap expected;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in || !DecodePng(bytes.data(), bytes.size(), expected, error))
        return ::testing::AssertionFailure()
               << "no golden " << golden << " (run with VINDREL_UPDATE_GOLDENS=1)";
    if (expected.width != width || expected.height != height)
        return ::testing::AssertionFailure() << "golden " << name << " is " << expected.width << "x"
                                             << expected.height << ", frame is " << width << "x" << height;
    std::vector<uint8_t> diff(bottomUp.size(), 0);
    size_t differing = 0;
    for (size_t p = 0; p < bottomUp.size(); p += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(bottomUp[p + c]) - int(expected.rgba[p + c])));
        if (worst > tol.channel) ++differing;
        diff[p] = static_cast<uint8_t>(std::min(255, worst * 4));
        diff[p + 3] = 255;
    }
    const double share = double(differing) / (double(width) * height);
    if (share <= tol.fraction) return ::testing::AssertionSuccess();
    fs::create_directories(failures);
    headless::WritePngBottomUp((failures / (name + ".actual.png")).string(), width, height, bottomUp.data(),
                               error);
    headless::WritePngBottomUp((failures / (name + ".diff.png")).string(), width, height, diff.data(), error);
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels (" << share * 100
                                         << "%) differ from the golden; see " << failures;
}

}  // namespace vindrel::testing
