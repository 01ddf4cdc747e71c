/*
 * Checks that an atlas builder packs named images into pages, with correct rectangles, UVs, pivots
 * and pixels. Generated sources pass through a helper that paints each image from its number, adds
 * it and builds, so a test can recompute the expected pixels and pivot from a source's name alone.
 * The last two tests drive the builder directly with hand-picked sizes, where the exact fit
 * matters. Images are added before the build, and lookups by name then run on the finished atlas.
 */
#include "engine/paint/atlas_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "log_capture.h"

namespace engine {
namespace {

// The name must be three characters followed by a number, since the tests recover the image's
// index with substr(3) and stoi.
struct Source {
  std::string name;
  int width;
  int height;
};

// A reproducible mix of sizes like the game's: many small icons and particles, some bones and
// weapons, a few long background strips.
std::vector<Source> MixedSources(int count) {
  std::vector<Source> out;
  // The fixed start value gives each call the same sequence, so a failure repeats; unsigned
  // overflow wraps and is part of the generator.
  std::uint32_t state = 12345u;
  auto next = [&](int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    // Both ends are inclusive, hence the + 1: next(3, 90) picks among 88 values. The shift drops
    // the low bits, which in this kind of generator repeat after short cycles.
    return lo + int((state >> 8) % std::uint32_t(hi - lo + 1));
  };
  for (int i = 0; i < count; ++i) {
    const bool strip = i % 25 == 0;
    // Braced initialisers run left to right, so the width is drawn before the height and the
    // sequence stays fixed.
    out.push_back({"img" + std::to_string(i), strip ? next(300, 480) : next(3, 90),
                   strip ? next(40, 120) : next(3, 90)});
  }
  return out;
}

// Every pixel of an image tells whose it is and where it sits, so copies can be checked.
Image Tagged(int index, int width, int height) {
  // The index is split over two bytes: 299 is stored as 43 and 1. Coordinates keep their low byte
  // only, so column 300 of a strip stores 44.
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.Set(x, y, Rgba8{std::uint8_t(index), std::uint8_t(index >> 8), std::uint8_t(x), std::uint8_t(y)});
    }
  }
  return image;
}

Atlas BuildAtlas(const std::vector<Source>& sources, const AtlasSettings& settings) {
  AtlasBuilder builder(settings);
  for (const Source& s : sources) {
    // Taken from the name and not from the loop position, so a source keeps its pixels and pivot
    // when the list is reordered.
    const int index = std::stoi(s.name.substr(3));
    EXPECT_TRUE(builder.Add(s.name, Tagged(index, s.width, s.height),
                            glm::vec2(float(index % 5) / 4.0f, 0.25f)));
  }
  return builder.Build();
}

// True when the rectangles come closer than gap on both axes. With a.x = 2, a.width = 10 and gap =
// 4, b.x = 15 is too close, while b.x = 16 is just far enough.
bool Overlap(const PixelRect& a, const PixelRect& b, int gap) {
  return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
         b.y < a.y + a.height + gap;
}

TEST(AtlasBuilder, PacksEverythingWithoutOverlapAndKeepsPadding) {
  const AtlasSettings settings{.maxPageSize = 1024, .padding = 2};
  const std::vector<Source> sources = MixedSources(300);
  const Atlas atlas = BuildAtlas(sources, settings);

  ASSERT_EQ(atlas.entries.size(), sources.size());
  // Forces the multi-page case, so the page checks below cover more than one page.
  EXPECT_GE(atlas.pages.size(), 2u);
  for (const Image& page : atlas.pages) {
    EXPECT_LE(page.Width(), settings.maxPageSize);
    EXPECT_LE(page.Height(), settings.maxPageSize);
  }
  std::vector<const AtlasEntry*> all;
  for (const Source& s : sources) {
    const AtlasEntry* e = atlas.Find(s.name);
    ASSERT_NE(e, nullptr) << s.name;
    all.push_back(e);
    EXPECT_EQ(e->width, s.width);
    EXPECT_EQ(e->height, s.height);
    EXPECT_EQ(e->rect.width, s.width);
    const Image& page = atlas.pages[std::size_t(e->page)];
    // Padding from the page edges, too.
    EXPECT_GE(e->rect.x, settings.padding);
    EXPECT_GE(e->rect.y, settings.padding);
    EXPECT_LE(e->rect.x + e->rect.width + settings.padding, page.Width());
    EXPECT_LE(e->rect.y + e->rect.height + settings.padding, page.Height());
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      // Rectangles on different pages may share coordinates.
      if (all[i]->page != all[j]->page) continue;
      // Each picture has its own padding on every side, so two neighbours are at least twice the
      // padding apart.
      EXPECT_FALSE(Overlap(all[i]->rect, all[j]->rect, 2 * settings.padding))
          << all[i]->name << " / " << all[j]->name;
    }
  }
}

TEST(AtlasBuilder, CopiesPixelsExtrudesEdgesAndReportsUvsWithVUp) {
  const AtlasSettings settings{.maxPageSize = 512, .padding = 2};
  const std::vector<Source> sources = MixedSources(60);
  const Atlas atlas = BuildAtlas(sources, settings);
  for (const Source& s : sources) {
    const AtlasEntry& e = *atlas.Find(s.name);
    const int index = std::stoi(s.name.substr(3));
    const Image& page = atlas.pages[std::size_t(e.page)];
    const Image want = Tagged(index, s.width, s.height);
    // Starts and ends outside the picture to take in its padding.
    for (int y = -settings.padding; y < s.height + settings.padding; ++y) {
      for (int x = -settings.padding; x < s.width + settings.padding; ++x) {
        // Clamping repeats the nearest edge pixel: with padding 2, x = -2 expects column 0, and a
        // corner of the padding expects the corner pixel.
        const Rgba8 expected = want.At(std::clamp(x, 0, s.width - 1), std::clamp(y, 0, s.height - 1));
        ASSERT_EQ(page.At(e.rect.x + x, e.rect.y + y), expected) << s.name << " " << x << "," << y;
      }
    }
    const float pw = float(page.Width());
    const float ph = float(page.Height());
    EXPECT_FLOAT_EQ(e.uv.u0, float(e.rect.x) / pw);
    EXPECT_FLOAT_EQ(e.uv.u1, float(e.rect.x + s.width) / pw);
    // v0 is the image's bottom edge: the last page row it fills, counted from the bottom.
    EXPECT_FLOAT_EQ(e.uv.v0, (ph - float(e.rect.y + s.height)) / ph);
    // Page rows count down but v counts up, so v1 is the top edge. On a page 512 high, y = 10 and
    // height 30 give v1 = 502/512 and v0 = 472/512.
    EXPECT_FLOAT_EQ(e.uv.v1, (ph - float(e.rect.y)) / ph);
    EXPECT_EQ(e.pivot, glm::vec2(float(index % 5) / 4.0f, 0.25f));
  }
}

TEST(AtlasBuilder, LayoutIsTheSameWhateverTheOrderOfAdding) {
  const AtlasSettings settings{.maxPageSize = 512, .padding = 1};
  std::vector<Source> sources = MixedSources(120);
  const Atlas first = BuildAtlas(sources, settings);
  std::reverse(sources.begin(), sources.end());
  // Reversing alone would still be a regular order; the rotation makes img82 the first one added.
  // It needs at least 37 sources.
  std::rotate(sources.begin(), sources.begin() + 37, sources.end());
  const Atlas second = BuildAtlas(sources, settings);
  ASSERT_EQ(first.pages.size(), second.pages.size());
  // Compares whole pages, so padding and unused space must match as well.
  for (std::size_t i = 0; i < first.pages.size(); ++i) EXPECT_TRUE(first.pages[i] == second.pages[i]);
  for (const auto& [name, e] : first.entries) {
    const AtlasEntry& other = *second.Find(name);
    EXPECT_EQ(e.page, other.page);
    EXPECT_EQ(e.rect, other.rect);
    EXPECT_EQ(e.uv, other.uv);
  }
}

// Not to a power of two: a page ends within four pixels past its last picture and its padding.
TEST(AtlasBuilder, PagesShrinkToTheirContents) {
  const int padding = 2;
  AtlasBuilder builder(AtlasSettings{.maxPageSize = 2048, .padding = padding});
  builder.Add("coin", Image(70, 30, Color{1, 1, 0, 1}));
  builder.Add("spark", Image(8, 8, Color{1, 1, 1, 1}));
  const Atlas atlas = builder.Build();
  ASSERT_EQ(atlas.pages.size(), 1u);
  const Image& page = atlas.pages[0];
  int right = 0, bottom = 0;
  for (const auto& [name, e] : atlas.entries) {
    right = std::max(right, e.rect.x + e.rect.width + padding);
    bottom = std::max(bottom, e.rect.y + e.rect.height + padding);
    // The picture's texels are where its coordinates say on a page of this size.
    EXPECT_FLOAT_EQ(e.uv.u0 * float(page.Width()), float(e.rect.x)) << name;
    EXPECT_FLOAT_EQ(e.uv.u1 * float(page.Width()), float(e.rect.x + e.rect.width)) << name;
  }
  EXPECT_EQ(page.Width() % 4, 0);
  EXPECT_EQ(page.Height() % 4, 0);
  EXPECT_GE(page.Width(), right);
  // Together with the multiple-of-four check this leaves one valid width: if right were 74, only
  // 76 would pass.
  EXPECT_LT(page.Width(), right + 4);
  EXPECT_GE(page.Height(), bottom);
  EXPECT_LT(page.Height(), bottom + 4);
  EXPECT_LT(page.Width(), 128);  // the power of two these pictures would have taken
}

TEST(AtlasBuilder, RefusesBadImagesAndNamesWithALogLine) {
  // Inside engine, testing names engine::testing, not GoogleTest's namespace. The capture must be
  // alive before the calls whose log lines are counted.
  testing::LogCapture capture;
  AtlasBuilder builder(AtlasSettings{.maxPageSize = 64, .padding = 2});
  // The largest picture that fits: 60 plus 2 of padding on each side fills the 64 exactly, while
  // the 61 below would need 65.
  EXPECT_TRUE(builder.Add("ok", Image(60, 60)));
  EXPECT_FALSE(builder.Add("ok", Image(4, 4)));
  EXPECT_FALSE(builder.Add("empty", Image()));
  EXPECT_FALSE(builder.Add("huge", Image(61, 10)));
  EXPECT_EQ(builder.Count(), 1u);
  EXPECT_EQ(capture.log().Count("ok added twice"), 1);
  EXPECT_EQ(capture.log().Count("empty is empty"), 1);
  EXPECT_EQ(capture.log().Count("huge is larger than a page"), 1);

  const Atlas atlas = builder.Build();
  // The refused duplicate was 4 wide, so 60 shows that the first image was kept.
  EXPECT_EQ(atlas.Find("ok")->width, 60);
  EXPECT_EQ(atlas.Find("missing"), nullptr);
  EXPECT_EQ(capture.log().Count("no image named missing"), 1);
}

}  // namespace
}  // namespace engine
