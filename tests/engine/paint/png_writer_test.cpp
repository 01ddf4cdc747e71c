/*
 * Checks WritePng by writing an image to a temporary file and reading it back, and by provoking
 * two failures that must return false and leave a log line.
 */
#include "engine/paint/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "log_capture.h"
#include "png_reader.h"

namespace engine {
namespace {

TEST(WritePng, RoundTripsEveryPixelTopRowFirst) {
  Image image(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Red follows x and green follows y, so a flipped or transposed picture compares unequal.
      // Alpha runs from 40 to 40 + 4 * 2 * 10 = 120, so translucent pixels must survive too.
      image.Set(x, y, Rgba8{std::uint8_t(x * 50), std::uint8_t(y * 100), 7, std::uint8_t(40 + x * y * 10)});
    }
  }
  const std::string path = (std::filesystem::temp_directory_path() / "steelwave_png_roundtrip.png").string();
  ASSERT_TRUE(WritePng(image, path));
  const Image back = ReadPngForTest(path);
  std::filesystem::remove(path);
  EXPECT_TRUE(back == image);
}

TEST(WritePng, FailuresAreLoggedNotThrown) {
  testing::LogCapture capture;
  // Refused before any file is opened, so the folder need not exist.
  EXPECT_FALSE(WritePng(Image(), "/nonexistent-dir/never.png"));
  EXPECT_FALSE(WritePng(Image(2, 2), "/nonexistent-dir/sub/out.png"));
  EXPECT_EQ(capture.log().Count("empty image"), 1);
  EXPECT_EQ(capture.log().Count("cannot write /nonexistent-dir/sub/out.png"), 1);
}

}  // namespace
}  // namespace engine
