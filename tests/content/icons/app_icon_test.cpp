/*
 * Paints the app icon and reads it back pixel by pixel, so the checks rest on what was drawn and
 * not on a stored picture. One test wants full opacity, enough distinct colours and enough bright
 * pixels; the other wants no bright pixel outside a central circle.
 */
#include "content/icons/app_icon.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Pixels of the blade's light steel and of the glow around it.
int BrightPixels(const engine::Image& image) {
  int bright = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const engine::Rgba8 p = image.At(x, y);
      if (p.r > 180 && p.g > 180 && p.b > 180) ++bright;
    }
  return bright;
}

TEST(AppIconTest, EverySizeIsOpaqueAndShowsTheSword) {
  for (const int size : {48, 192, 512}) {
    for (const bool maskable : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (maskable ? " maskable" : ""));
      const engine::Image icon = content::icons::PaintAppIcon(size, maskable);
      ASSERT_EQ(icon.Width(), size);
      ASSERT_EQ(icon.Height(), size);
      std::set<unsigned> colours;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const engine::Rgba8 p = icon.At(x, y);
          ASSERT_EQ(p.a, 255) << x << "," << y;
          // Five bits a channel are kept, so close shades count once: 200 and 207 both become 25.
          colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
      EXPECT_GT(colours.size(), 40u);
      // More than one pixel in 200 must be bright; at size 48 that is over 2304 / 200 = 11.
      EXPECT_GT(BrightPixels(icon), size * size / 200);
    }
  }
}

TEST(AppIconTest, AMaskableIconKeepsTheSwordInsideTheSafeCircle) {
  const int size = 192;
  const engine::Image icon = content::icons::PaintAppIcon(size, true);
  // For 192 pixels the centre is 96 and the radius 76.8.
  const float centre = size / 2.0f, safe = size * 0.4f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
      const engine::Rgba8 p = icon.At(x, y);
      if (dx * dx + dy * dy > safe * safe) {
        // The same threshold as in BrightPixels; the two have to change together.
        EXPECT_FALSE(p.r > 180 && p.g > 180 && p.b > 180) << x << "," << y;
      }
    }
}

}  // namespace
