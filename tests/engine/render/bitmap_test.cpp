// PNG decoding and the placeholder for pictures that cannot be read.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/log.h"
#include "engine/render/bitmap.h"

namespace vindrel {
namespace {

TEST(BitmapTest, MissingOrBrokenFilesGiveTheCheckerAndAnError) {
    LogCapture capture;
    Bitmap missing = LoadBitmapOrPlaceholder("/nonexistent/picture.png");
    EXPECT_EQ(missing.width, 64);
    // Index 1 is the green byte of the first pixel, which is 0 in magenta.
    EXPECT_EQ(missing.rgba[1], 0);  // magenta corner
    EXPECT_TRUE(capture.Contains("image: cannot open /nonexistent/picture.png; showing a placeholder"));

    const std::string path = ::testing::TempDir() + "/truncated.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    // Writes the eight-byte PNG signature and two more bytes, so the file is recognised but ends
    // inside its first chunk. The length is given as 10 because the text contains zero bytes, and
    // binary mode keeps the line-end bytes unchanged.
    std::fwrite("\x89PNG\r\n\x1a\n\0\0", 1, 10, f);
    std::fclose(f);
    Bitmap broken = LoadBitmapOrPlaceholder(path);
    EXPECT_EQ(broken.width, 64);
    // Both loads share one capture, so there is one line for each failed file.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Error);
}

TEST(BitmapTest, DecodedRowsAreStoredBottomFirst) {
    // 1x2 RGB: red on top, blue below.
    const unsigned char png2x2[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,
                                    0x08, 0x02, 0x00, 0x00, 0x00, 0x16, 0xe3, 0x21, 0x70, 0x00, 0x00, 0x00,
                                    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x02,
                                    0xff, 0x01, 0x08, 0x00, 0x01, 0xff, 0xd9, 0x90, 0xbb, 0x35, 0x00, 0x00,
                                    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    Bitmap img;
    std::string error;
    // The checks here stop the test on failure, so the bytes below are indexed only after a decode
    // of the expected size.
    ASSERT_TRUE(DecodePng(png2x2, sizeof png2x2, img, error)) << error;
    ASSERT_EQ(img.width, 1);
    ASSERT_EQ(img.height, 2);
    // Row 0 is the bottom (blue) one.
    EXPECT_EQ(img.rgba[2], 255);
    // With one pixel of four bytes per row, index 4 is the red byte of the upper row.
    EXPECT_EQ(img.rgba[4], 255);
}

}  // namespace
}  // namespace vindrel
