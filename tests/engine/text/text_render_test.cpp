// Rasterises laid-out text into images by blitting glyph quads from the atlas pages, and writes
// them as PNGs for a person to look at (STEELWAVE_TEXT_IMAGES names the folder).

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/text/font_registry.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"
#include "text_test_fonts.h"

namespace engine {
namespace {

using testing::BaseStyle;
using testing::TestFonts;

// An image in floating-point colours. Its rows run downwards while layouts measure y upwards, so
// the drawing code below turns y into row height - 1 - y.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<glm::vec3> pixels;  // row 0 at the top

  Canvas(int w, int h, glm::vec3 background) : width(w), height(h), pixels(std::size_t(w) * h, background) {}

  // Mixes a colour over the pixel: 1.0 at alpha 0.25 over 0.2 gives 0.2 * 0.75 + 0.25 = 0.4.
  // Points outside the canvas are dropped before the index is formed, so callers may loop past the
  // edges.
  void Blend(int x, int y, glm::vec3 color, float alpha) {
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
    glm::vec3& p = pixels[std::size_t(y) * width + x];
    p = p * (1 - alpha) + color * alpha;
  }

  // Turns the colours into rows of three bytes without padding, hence the stride of width * 3.
  // Clamping comes before the cast because a float outside the byte's range has no defined
  // conversion, and adding 0.5 makes the cast round: 0.5 becomes 128.
  bool Write(const std::filesystem::path& path) const {
    std::vector<std::uint8_t> bytes;
    for (const glm::vec3& p : pixels)
      for (int c = 0; c < 3; ++c) bytes.push_back(std::uint8_t(std::clamp(p[c], 0.0f, 1.0f) * 255 + 0.5f));
    return stbi_write_png(path.string().c_str(), width, height, 3, bytes.data(), width * 3) != 0;
  }
};

float SampleBilinear(const FontAtlas& atlas, glm::vec2 uv) {
  // Texel centres lie at half positions: on a page 256 wide, u = 0.5 gives x = 127.5, an even mix
  // of texels 127 and 128.
  const float x = uv.x * atlas.Width() - 0.5f, y = uv.y * atlas.Height() - 0.5f;
  // Near the left or top edge x and y can be as low as -0.5. Floor makes that -1, where a bare
  // cast would give 0 and a negative weight.
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py) {
    // Beyond the page counts as empty, so glyphs at its edge fade out instead of reading outside
    // the array.
    if (px < 0 || py < 0 || px >= atlas.Width() || py >= atlas.Height()) return 0.0f;
    return atlas.AlphaPage()[std::size_t(py) * atlas.Width() + px] / 255.0f;
  };
  return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
         (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

// Draws a layout whose box's bottom-left sits at `origin` (canvas pixels, y up from the bottom),
// each glyph from `page` when one is given, else from the atlas it was laid out with.
void Draw(Canvas& canvas, const TextLayout& layout, glm::vec2 origin, const FontAtlas* page = nullptr) {
  for (const GlyphQuad& laidOut : layout.glyphs) {
    const FontAtlas& atlas = page ? *page : *laidOut.font->atlas;
    // Texture coordinates belong to one page, so the quad and the atlas are switched together.
    const GlyphQuad quad = page ? DrawnFrom(laidOut, *page) : laidOut;
    const glm::vec2 min = origin + quad.min, max = origin + quad.max;
    for (int y = int(std::floor(min.y)); y < int(std::ceil(max.y)); ++y) {
      for (int x = int(std::floor(min.x)); x < int(std::ceil(max.x)); ++x) {
        // Where the pixel's centre lies within the quad, from 0 to 1 on both axes. With the quad
        // from 10.25 to 20.25, pixel 10 has its centre at 10.5 and gets 0.025.
        const glm::vec2 t = (glm::vec2(x + 0.5f, y + 0.5f) - min) / (max - min);
        const glm::vec2 uv = quad.uvMin + (quad.uvMax - quad.uvMin) * t;
        canvas.Blend(x, canvas.height - 1 - y, glm::vec3(quad.color), SampleBilinear(atlas, uv) * quad.color.a);
      }
    }
  }
  // Icons as gold coins: a disc inside the reserved square.
  for (const IconQuad& icon : layout.icons) {
    const glm::vec2 centre = origin + (icon.min + icon.max) / 2.0f;
    // The disc is 76 % as wide as the icon is high, which leaves a rim of the square free.
    const float radius = (icon.max.y - icon.min.y) * 0.38f;
    for (int y = int(centre.y - radius) - 1; y <= int(centre.y + radius) + 1; ++y)
      for (int x = int(centre.x - radius) - 1; x <= int(centre.x + radius) + 1; ++x) {
        const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
        // Coverage drops from 1 to 0 across one pixel at the rim: half a pixel inside it is 1, on
        // it 0.5, half a pixel outside 0.
        canvas.Blend(x, canvas.height - 1 - y, {1.0f, 0.78f, 0.1f}, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
      }
  }
}

// Outlines a box given by its bottom-left corner, y up. The corners are drawn twice, which at
// alpha 1 leaves the same colour.
void FrameBox(Canvas& canvas, glm::vec2 origin, glm::vec2 size) {
  for (int x = int(origin.x); x <= int(origin.x + size.x); ++x) {
    canvas.Blend(x, canvas.height - 1 - int(origin.y), {0.3f, 0.5f, 0.9f}, 1);
    canvas.Blend(x, canvas.height - 1 - int(origin.y + size.y), {0.3f, 0.5f, 0.9f}, 1);
  }
  for (int y = int(origin.y); y <= int(origin.y + size.y); ++y) {
    canvas.Blend(int(origin.x), canvas.height - 1 - y, {0.3f, 0.5f, 0.9f}, 1);
    canvas.Blend(int(origin.x + size.x), canvas.height - 1 - y, {0.3f, 0.5f, 0.9f}, 1);
  }
}

// The environment variable wins over the test framework's temporary folder. An existing folder is
// fine; one that cannot be created throws and so fails the calling test.
std::filesystem::path ImageFolder() {
  const char* chosen = std::getenv("STEELWAVE_TEXT_IMAGES");
  std::filesystem::path folder = chosen ? chosen : std::filesystem::path(::testing::TempDir()) / "steelwave_text";
  std::filesystem::create_directories(folder);
  return folder;
}

// Share of canvas pixels inside (or outside) a rectangle that text changed.
float InkShare(const Canvas& canvas, glm::vec3 background, glm::ivec2 min, glm::ivec2 max, bool inside) {
  int inked = 0, total = 0;
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      const int up = canvas.height - 1 - y;
      // The rectangle is given with y up and excludes its max edges, so neighbouring rectangles
      // share no pixel.
      const bool in = x >= min.x && x < max.x && up >= min.y && up < max.y;
      if (in != inside) continue;
      ++total;
      // The threshold on colour distance keeps the faintest edge pixels from counting as ink.
      if (glm::length(canvas.pixels[std::size_t(y) * canvas.width + x] - background) > 0.05f) ++inked;
    }
  // An empty selection yields 0 instead of a division by zero.
  return total ? float(inked) / total : 0;
}

TEST(TextRender, AtlasPagesWriteAsImages) {
  for (const char* name : {"Roboto-Regular", "Roboto-Bold", "RobotoCondensed-Bold"}) {
    // The result of Find is used unchecked: a test run needs all three fonts in the registry.
    const FontAtlas& atlas = *TestFonts().Find(name)->atlas;
    const auto path = ImageFolder() / (std::string("atlas_") + name + ".png");
    ASSERT_TRUE(stbi_write_png(path.string().c_str(), atlas.Width(), atlas.Height(), 1, atlas.AlphaPage().data(),
                               atlas.Width()));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    std::printf("%s: %zu glyphs on %dx%d -> %s\n", name, atlas.GlyphCount(), atlas.Width(), atlas.Height(),
                path.string().c_str());
  }
}

TEST(TextRender, ParagraphsInEnglishAndRussian) {
  const glm::vec3 background{0.08f, 0.09f, 0.12f};
  Canvas canvas(1000, 760, background);
  // Two such boxes stand side by side, x from 40 to 480 and from 520 to 960, both y from 400 to
  // 730.
  const glm::vec2 boxSize{440, 330};

  TextStyle style = BaseStyle();
  style.size = 26;
  const char* english =
      "The quick brown fox jumps over the lazy dog. <b>Bold words</b>, <color=#FF6040>red words</color>, "
      "<size=40>big</size> and <font=RobotoCondensed-Bold>condensed</font> — all “quoted” & wrapped… AV WAVE";
  const char* russian =
      "<font=Roboto-Regular Cyrillic SDF>Съешь же ещё этих мягких французских булок, да выпей чаю. "
      "<b>Жирный</b>, <color=#60C0FF>синий</color> и «кавычки» — Ёё Щщ Ъъ Юю Яя.";
  struct Box {
    const char* text;
    glm::vec2 origin;
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
  };
  const Box boxes[] = {{english, {40, 400}, HorizontalAlignment::Left, VerticalAlignment::Top},
                       {russian, {520, 400}, HorizontalAlignment::Center, VerticalAlignment::Middle}};
  for (const Box& box : boxes) {
    const TextLayout layout = LayoutRichText(
        box.text, style, {.size = boxSize, .horizontal = box.horizontal, .vertical = box.vertical}, TestFonts());
    // At least four lines shows that the text really wrapped, and the width check that no line
    // outgrew the box.
    EXPECT_GE(layout.lines.size(), 4u);
    EXPECT_LE(layout.size.x, boxSize.x);
    // Two of the frame's edges fall inside the area measured at the end, at most 769 of 145200
    // pixels. That is about 0.5 %, so the frame alone cannot reach the 4 % asked for.
    FrameBox(canvas, box.origin, boxSize);
    Draw(canvas, layout, box.origin);
  }

  style.size = 36;
  const std::string gameOver[] = {
      std::string("Final Score: ") + "1200",
      std::string("Coins collected: <sprite=0>") + "7",
      std::string("Style Points: ") + "250" + "   Bonus coins: <sprite=0>" + "2",
      std::string("<font=Roboto-Regular Cyrillic SDF2>Финальный счет: ") + "1200",
      std::string("<font=Roboto-Regular Cyrillic SDF2>Монет собрано: <sprite=0>") + "7",
      std::string("<font=Roboto-Regular Cyrillic SDF2>Очки стиля: ") + "250" + "   Бонусные монеты: <sprite=0>" + "2",
  };
  for (int i = 0; i < 6; ++i) {
    // The lines step down from y 330 to 70 in boxes 50 high, which leaves 2 px between them and
    // keeps them all below the paragraphs at 400.
    const glm::vec2 origin{40, 330 - 52.0f * i};
    const TextLayout layout = LayoutRichText(gameOver[i], style, {.size = {920, 50}}, TestFonts());
    EXPECT_EQ(layout.lines.size(), 1u);
    Draw(canvas, layout, origin);
  }

  const auto path = ImageFolder() / "paragraphs.png";
  ASSERT_TRUE(canvas.Write(path));
  std::printf("wrote %s\n", path.string().c_str());
  // Text fills the paragraph boxes' lines, and nothing is drawn right of the game-over lines' end.
  EXPECT_GT(InkShare(canvas, background, {40, 400}, {480, 730}, true), 0.04f);
  // The strip starts at 960, where the 920 wide boxes end. It holds 15600 pixels, so at most 15
  // may be inked; stopping at 390 keeps the right-hand paragraph's frame out of it.
  EXPECT_LT(InkShare(canvas, background, {960, 0}, {1000, 390}, true), 0.001f);
}

// Mean colour distance per pixel. Both canvases must have the same size, since the index runs over
// the first one. Untouched background counts too, so results compare fairly just between images of
// one size.
float MeanDifference(const Canvas& a, const Canvas& b) {
  float sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += glm::length(a.pixels[i] - b.pixels[i]);
  return sum / float(a.pixels.size());
}

// Text drawn at any size on screen comes from the atlas page nearest that size, and looks closer to
// the same words rasterised at exactly that size than when the layout's one page is stretched or
// shrunk to it.
TEST(TextRender, EverySizeIsDrawnFromThePageNearestIt) {
  FontRegistry& fonts = TestFonts();
  const FontAsset& font = *fonts.Default();
  const glm::vec3 background{0.08f, 0.09f, 0.12f};
  const std::string words = "Armory Арсенал 150";
  Canvas sheet(1500, 1200, background);
  // Top of the next pair of samples, y up. The six pairs with their gaps take 1180 px, from 1190
  // down to 10, so further or larger sizes need a taller sheet.
  float sheetY = 1190;
  for (float drawn : {14.0f, 22.0f, 30.0f, 64.0f, 96.0f, 150.0f}) {
    SCOPED_TRACE(drawn);
    TextStyle style = BaseStyle();
    style.size = drawn;
    TextBoxSettings box;
    box.size = {0, drawn * 1.4f};
    // Without wrapping the zero box width does not break the line; the canvas takes its width from
    // the layout instead.
    box.wordWrap = false;
    const TextLayout layout = LayoutRichText(words, style, box, fonts);
    // The 8 extra pixels are a margin of 4 on every side, matching the origin {4, 4} used below.
    const int width = int(layout.size.x) + 8, height = int(box.size.y) + 8;

    // The yardstick: a page rasterised at exactly the drawn size, holding the letters of these
    // words and U+FFFD.
    FontAtlasSettings exact;
    exact.pixelSize = drawn;
    const std::u32string decoded = DecodeUtf8(words);
    std::vector<char32_t> letters(decoded.begin(), decoded.end());
    letters.push_back(0xFFFD);
    const auto reference = FontAtlas::Build(*font.font, exact, letters);
    ASSERT_TRUE(reference);
    const FontAtlas& chosen = fonts.AtlasFor(font, drawn);
    EXPECT_EQ(chosen.PixelSize(), FontRegistry::AtlasSizeFor(drawn));
    EXPECT_EQ(&fonts.AtlasFor(font, drawn), &chosen) << "a page is rasterised once";

    // Same layout, origin and size for all three, so any difference between them comes from the
    // page.
    Canvas fromLayoutPage(width, height, background), fromChosen(width, height, background),
        fromExact(width, height, background);
    Draw(fromLayoutPage, layout, {4, 4}, font.atlas.get());
    Draw(fromChosen, layout, {4, 4}, &chosen);
    Draw(fromExact, layout, {4, 4}, reference.get());
    const float stretched = MeanDifference(fromLayoutPage, fromExact);
    const float nearest = MeanDifference(fromChosen, fromExact);
    std::printf("%3.0f px from the %3.0f px page (%dx%d): %.4f off, from the layout's: %.4f\n", drawn,
                chosen.PixelSize(), chosen.Width(), chosen.Height(), nearest, stretched);
    // If the chosen page is the layout's own, both images are the same drawing and must match
    // exactly. Otherwise the chosen page has to be at least a fifth closer: with 0.05 for the
    // stretched one, it must stay below 0.04.
    if (&chosen == font.atlas.get())
      EXPECT_EQ(nearest, stretched);
    else
      EXPECT_LT(nearest, stretched * 0.8f);

    // On the sheet, one above the other: from the layout's page, from the chosen one.
    Draw(sheet, layout, {10, sheetY - height}, font.atlas.get());
    Draw(sheet, layout, {10, sheetY - 2 * height}, &chosen);
    sheetY -= 2.0f * float(height) + 6;
  }
  EXPECT_TRUE(sheet.Write(ImageFolder() / "text_sizes.png"));
}

// Pins the switching points: a page still serves sizes a little above its own, 38 from 32 and 76
// from 64, and one pixel more moves to the next page. Below 32 and above 128 the end pages are
// kept, so 1 gives 32 and 900 gives 128.
TEST(TextRender, PageSizesFollowTheDrawnSize) {
  struct Case {
    float drawn;
    float page;
  } cases[] = {{1, 32}, {20, 32}, {38, 32}, {39, 64}, {64, 64}, {76, 64}, {77, 128}, {150, 128}, {900, 128}};
  for (const Case& c : cases) EXPECT_EQ(FontRegistry::AtlasSizeFor(c.drawn), c.page) << c.drawn;
}

}  // namespace
}  // namespace engine
