/*
 * Saves small pictures through SavePng in a temporary folder and checks both what reaches the disk
 * and what reaches the log. The success test builds a known pixel pattern, saves it, reads the
 * bytes back and decodes them for comparison. The failure test listens to the log through a
 * capturing sink while two saves fail.
 */
#include "engine/graphics/Bitmap.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Files.hpp"
#include "tests/engine/graphics/PngTestSupport.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Red follows x and green follows y, so swapped rows or columns change the data: in a 5 x 3
// picture the last pixel is (80, 60, 7, 255). Red would wrap from x = 13 and green from y = 9.
Bitmap Gradient(int width, int height) {
    Bitmap image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::uint8_t channel :
                 {std::uint8_t(x * 20), std::uint8_t(y * 30), std::uint8_t(7), std::uint8_t(255)})
                image.rgba.push_back(channel);
    return image;
}

TEST(Bitmap, APngFileKeepsEveryPixelInRowOrder) {
    TestSupport::TempFolder folder;
    Bitmap image = Gradient(5, 3);
    ASSERT_TRUE(SavePng(image, folder / "shot.png"));
    Files::ReadResult file = Files::ReadAllBytes(folder / "shot.png");
    ASSERT_TRUE(file) << file.Error();
    Bitmap back = TestSupport::DecodePng(*file);
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_FALSE(folder.Has("shot.png.tmp"));
}

TEST(Bitmap, AnEmptyPictureOrAnUnwritablePlaceIsReportedAndWritesNothing) {
    TestSupport::TempFolder folder;
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    EXPECT_FALSE(SavePng(Bitmap{}, folder / "empty.png"));
    EXPECT_FALSE(folder.Has("empty.png"));
    EXPECT_FALSE(SavePng(Gradient(2, 2), folder / "missing" / "shot.png"));
    // Removed before the first fatal check, so a failing ASSERT cannot leave the sink attached for
    // later tests.
    Log::RemoveSink(capture);
    std::vector<std::string> lines = capture->Texts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("empty.png"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("shot.png"), std::string::npos) << lines[1];
}

} // namespace
