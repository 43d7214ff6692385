// The Ogg Vorbis decoder over the baked sounds: slices add up to the whole, damaged files end
// in a reason (or in what could be read), never in a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/ogg_decoder.h"
#include "support/paths.h"

namespace vindrel {
namespace {

std::vector<unsigned char> ReadSound(const std::string& name) {
    std::ifstream in(test::ASSETS + "/sounds/" + name + ".ogg", std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoded a slice at a time, a sound is the same as decoded at once, and slices stay near
// their limit (one codec frame over at most).
TEST(OggDecoderTest, SlicesAddUpToTheWholeSound) {
    PcmSound whole;
    std::string error;
    ASSERT_TRUE(DecodeOgg(ReadSound("success"), whole, error)) << error;
    EXPECT_EQ(whole.sampleRate, 22050);

    OggDecoder decoder;
    ASSERT_EQ(decoder.Open(ReadSound("success")), OggDecoder::Status::More);
    size_t before = 0;
    int slices = 0;
    OggDecoder::Status status = OggDecoder::Status::More;
    while (status == OggDecoder::Status::More) {
        status = decoder.Decode(1000);
        EXPECT_LE(decoder.sound().samples.size() - before, 1000u + 1024u);
        before = decoder.sound().samples.size();
        ++slices;
    }
    ASSERT_EQ(status, OggDecoder::Status::Done);
    EXPECT_EQ(decoder.sound().samples, whole.samples);
    EXPECT_GT(slices, int(whole.samples.size() / 2000));
}

TEST(OggDecoderTest, DamagedFilesFailWithAReasonOrYieldWhatTheyHold) {
    const std::vector<unsigned char> good = ReadSound("bgm");
    ASSERT_GT(good.size(), 20000u);  // the headers are the first 3.5 KB
    PcmSound full;
    std::string error;
    ASSERT_TRUE(DecodeOgg(good, full, error)) << error;

    std::vector<unsigned char> noise(3000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 7919 % 251);
    std::vector<unsigned char> flipped = good;
    for (size_t i = good.size() / 2; i < good.size(); i += 97) flipped[i] ^= 0x5A;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool decodes;
        const char* reason;  // part of the error when it fails
    } cases[] = {
        {"empty", {}, false, "empty"},
        {"not Ogg at all", noise, false, "not an Ogg Vorbis stream"},
        {"cut inside the headers", {good.begin(), good.begin() + 200}, false, "not an Ogg Vorbis stream"},
        {"cut in the audio", {good.begin(), good.begin() + long(good.size() * 3 / 4)}, true, ""},
        {"bytes damaged in the audio", flipped, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcmSound out;
        error.clear();
        const bool decoded = DecodeOgg(c.bytes, out, error);
        EXPECT_EQ(decoded, c.decodes) << error;
        if (!c.decodes) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            continue;
        }
        EXPECT_GT(out.samples.size(), 0u);
        EXPECT_LE(out.samples.size(), full.samples.size());
        for (float v : out.samples) ASSERT_TRUE(std::isfinite(v));
    }
}

}  // namespace
}  // namespace vindrel
