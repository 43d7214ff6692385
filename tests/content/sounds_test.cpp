// The baked sounds as the game decodes them: every one the game plays is there, at the length
// the baker wrote, with headroom, starting and ending quietly (no click), and the tune's loop
// running round without a jump at its seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/audio/ogg_decoder.h"

namespace fs = std::filesystem;

namespace {

const fs::path SOUNDS = fs::path(VINDREL_BINARY_DIR) / "assets" / "sounds";

nlohmann::json Manifest() {
    std::ifstream in(SOUNDS / "sounds.json");
    return nlohmann::json::parse(in, nullptr, false);
}

float PeakOf(const std::vector<float>& s, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(BakedSounds, EverySoundTheGamePlaysIsThere) {
    const nlohmann::json manifest = Manifest();
    ASSERT_TRUE(manifest.is_object()) << "no readable sounds.json in " << SOUNDS;
    for (const char* name : {"tap", "coin", "miss", "success", "page", "gift", "purchase", "bgm"}) {
        EXPECT_TRUE(manifest["sounds"].contains(name)) << name;
        EXPECT_TRUE(fs::is_regular_file(SOUNDS / (std::string(name) + ".ogg"))) << name;
    }
    EXPECT_TRUE(manifest["sounds"]["bgm"]["loop"].get<bool>());
}

TEST(BakedSounds, DecodedWaveformsKeepLevelLengthAndCleanEdges) {
    const nlohmann::json manifest = Manifest();
    ASSERT_TRUE(manifest.is_object());
    const int rate = manifest["rate"];
    for (const auto& [name, info] : manifest["sounds"].items()) {
        SCOPED_TRACE(name);
        std::ifstream in(SOUNDS / info["file"].get<std::string>(), std::ios::binary);
        vindrel::PcmSound pcm;
        std::string error;
        ASSERT_TRUE(vindrel::DecodeOgg({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
                                       pcm, error))
            << error;
        const std::vector<float>& s = pcm.samples;
        EXPECT_EQ(pcm.sampleRate, rate);
        // The exact length: a loop that gained or lost a sample would drift and click.
        EXPECT_EQ(s.size(), info["samples"].get<size_t>());
        const float peak = PeakOf(s, 0, s.size());
        EXPECT_LE(peak, 0.95f) << "no headroom left: the mix would clip";
        double energy = 0;
        for (float v : s) energy += double(v) * v;
        const double rms = std::sqrt(energy / double(std::max<size_t>(s.size(), 1)));
        EXPECT_NEAR(rms, info["rms"].get<double>(), 0.1 * info["rms"].get<double>()) << "codec error";
        const size_t ms = size_t(rate / 1000);
        if (info["loop"].get<bool>()) {
            EXPECT_GE(s.size(), size_t(10 * rate));
            float largest = 0;
            for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), largest) << "the loop jumps at its seam";
            // The tune stays under the sounds played over it.
            EXPECT_LE(peak, 0.4f);
        } else {
            EXPECT_LE(s.size(), size_t(2.5 * rate));
            EXPECT_LT(PeakOf(s, 0, 1), 0.05f) << "starts with a click";
            EXPECT_LT(PeakOf(s, s.size() - 10 * ms, s.size()), 0.03f) << "does not end quietly";
        }
    }
}

}  // namespace
