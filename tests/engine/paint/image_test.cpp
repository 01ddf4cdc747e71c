/*
 * Checks pixel access at and beyond an image's borders, the bottom-up byte export, clipped
 * copying, and a painter's handling of a Restore that has no matching Save.
 */
#include "engine/paint/image.h"

#include <gtest/gtest.h>

#include "engine/paint/painter.h"
#include "log_capture.h"

namespace engine {
namespace {

TEST(Image, PixelsOutsideReadTransparentAndIgnoreWrites) {
  Image image(3, 2, Color{1, 0, 0, 1});
  EXPECT_EQ(image.At(2, 1), (Rgba8{255, 0, 0, 255}));
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
    image.Set(x, y, Rgba8{1, 2, 3, 4});
    image.Blend(x, y, Color{0, 1, 0, 1});
    EXPECT_EQ(image.At(x, y), Rgba8{});
  }
  // Comparing the whole image catches a write that landed on another pixel, as x = 3 in row 0
  // would on the start of row 1 in a row-by-row buffer.
  EXPECT_EQ(image, Image(3, 2, Color{1, 0, 0, 1}));
  EXPECT_TRUE(Image(-4, 5).Empty());
}

TEST(Image, RowsBottomUpReversesRowOrderOnly) {
  Image image(2, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) image.Set(x, y, Rgba8{std::uint8_t(x), std::uint8_t(y), 0, 255});
  }
  const std::vector<std::uint8_t> rows = image.RowsBottomUp();
  // Two pixels of four bytes make an 8-byte row, and three rows make 24, so the third row out
  // starts at byte 16.
  ASSERT_EQ(rows.size(), 24u);
  // First row out is the image's last row (y = 2), pixels still left to right.
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[1], 2);
  EXPECT_EQ(rows[4], 1);
  EXPECT_EQ(rows[5], 2);
  EXPECT_EQ(rows[16 + 1], 0);
}

TEST(Image, CopyFromClipsAtEveryEdge) {
  const Image stamp(4, 4, Color{0, 0, 1, 1});
  Image image(6, 6);
  // The stamp covers columns -2 to 1 and rows 4 to 7. Only columns 0 to 1 and rows 4 to 5 are on
  // the image, which leaves four pixels.
  image.CopyFrom(stamp, -2, 4);
  int blue = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) blue += image.At(x, y).b == 255 ? 1 : 0;
  }
  EXPECT_EQ(blue, 4);
  EXPECT_EQ(image.At(1, 5).b, 255);
  EXPECT_EQ(image.At(2, 5).b, 0);
}

TEST(Painter, UnmatchedRestoreIsLoggedAndKeepsTheTransform) {
  testing::LogCapture capture;
  Image image(4, 4);
  Painter painter(image);
  painter.Translate({1.0f, 2.0f});
  const glm::mat3 before = painter.Transform();
  painter.Restore();
  EXPECT_EQ(painter.Transform(), before);
  EXPECT_EQ(capture.log().Count("Restore without Save"), 1);
}

}  // namespace
}  // namespace engine
