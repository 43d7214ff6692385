// Decoding ahead on other threads: what is handed out, once, and what is not.
#include "engine/render/image_prefetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/log.h"
#include "support/paths.h"

namespace vindrel {
namespace {

const std::string COIN = test::ASSETS + "/ui/coin.png";
const std::string FONT = test::ASSETS + "/fonts/ui_font.png";

TEST(ImagePrefetchTest, HandsOutEachDecodedFileOnceAsTheCallersOwnDecodingWould) {
    LogCapture quiet;
    ImagePrefetch prefetch;
    prefetch.Start(COIN);
    prefetch.Start(COIN);  // queued once
    prefetch.Start(FONT, 1);
    EXPECT_TRUE(prefetch.Started(COIN));
    Bitmap coin, font;
    ASSERT_TRUE(prefetch.Take(COIN, coin));
    const Bitmap direct = LoadBitmapOrPlaceholder(COIN);
    EXPECT_EQ(coin.width, direct.width);
    EXPECT_EQ(coin.rgba, direct.rgba);
    EXPECT_FALSE(prefetch.Take(COIN, coin));  // handed out already
    EXPECT_FALSE(prefetch.Started(COIN));
    Bitmap wrong;
    EXPECT_FALSE(prefetch.Take(FONT, wrong, 4));  // started as one channel
    prefetch.Start(FONT, 1);
    ASSERT_TRUE(prefetch.Take(FONT, font, 1));
    EXPECT_EQ(font.channels, 1);
    EXPECT_EQ(font.rgba.size(), size_t(font.width) * font.height);
}

TEST(ImagePrefetchTest, BrokenMissingAndUntakenFilesAreNotHandedOut) {
    LogCapture quiet;
    const std::string broken = ::testing::TempDir() + "/prefetch_broken.png";
    FILE* f = std::fopen(broken.c_str(), "wb");
    std::fwrite("\x89PNG\r\n\x1a\n\0\0", 1, 10, f);
    std::fclose(f);
    ImagePrefetch prefetch;
    Bitmap out;
    EXPECT_EQ(prefetch.TakeIfReady(COIN, out), ImagePrefetch::Poll::Missing);  // never started
    for (const std::string& path : {broken, test::ASSETS + "/ui/no_such_picture.png", COIN})
        prefetch.Start(path);
    EXPECT_FALSE(prefetch.Take(broken, out));
    ImagePrefetch::Poll poll = ImagePrefetch::Poll::Waiting;
    for (int i = 0; i < 5000 && poll == ImagePrefetch::Poll::Waiting; ++i) {
        poll = prefetch.TakeIfReady(test::ASSETS + "/ui/no_such_picture.png", out);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(poll, ImagePrefetch::Poll::Missing);
    EXPECT_TRUE(out.Empty());
    // Decoded and never asked for: let go, and no longer handed out.
    for (int i = 0; i < 5000 && prefetch.DropFinished() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(prefetch.Started(COIN));
    EXPECT_FALSE(prefetch.Take(COIN, out));
    EXPECT_TRUE(quiet.Lines().empty());  // the caller's own decoding is what reports a file
}

TEST(ImagePrefetchTest, GoesAwayWithWorkStillQueued) {
    ImagePrefetch prefetch;
    for (int i = 0; i < 40; ++i) prefetch.Start(FONT + "?" + std::to_string(i));  // each a missing file
    prefetch.Start(FONT, 1);
}

}  // namespace
}  // namespace vindrel
