/*
 * Checks font loading and the glyph atlases built from the fonts, from a name looked up in the
 * registry down to the coverage bytes of the page. Tests of ordinary lookups share the registry
 * behind TestFonts(), while those that count loads or provoke failures create their own, so that
 * nothing loaded earlier disturbs the result. Failures are observed through the default log: a
 * capturing Log is installed before the call, its messages are counted, and the default is set
 * back to null before that Log is destroyed.
 */
#include "engine/text/font_atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/text/font.h"
#include "engine/text/font_registry.h"
#include "engine/text/utf8.h"
#include "text_test_fonts.h"

namespace engine {
namespace {

using testing::TestFonts;

// Highest coverage inside the glyph's rectangle of the page.
int InkInPage(const FontAtlas& atlas, const AtlasGlyph& glyph) {
  const int x0 = int(glyph.uvMin.x * atlas.Width()), x1 = int(glyph.uvMax.x * atlas.Width());
  // The y ends are swapped on purpose: uvMin belongs to the glyph's bottom and has the larger v,
  // while page rows count from the top, so uvMax.y gives the first row.
  const int y0 = int(glyph.uvMax.y * atlas.Height()), y1 = int(glyph.uvMin.y * atlas.Height());
  int ink = 0;
  // The end row and column are exclusive, so an empty rectangle returns 0.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ink = std::max(ink, int(atlas.AlphaPage()[std::size_t(y) * atlas.Width() + x]));
  return ink;
}

// Builds the set of characters that the atlas must cover, to be looked up one by one.
std::u32string Letters() {
  std::u32string letters;
  // Upper and lower case lie 32 apart in Latin, so 'A' (65) also adds 'a' (97).
  for (char32_t c = U'A'; c <= U'Z'; ++c) letters += {c, char32_t(c + 32)};
  // This range is contiguous and holds both cases, but Ё, ё and the Ukrainian and Belarusian
  // letters lie outside it and are listed by hand below.
  for (char32_t c = U'А'; c <= U'я'; ++c) letters += c;
  letters += U"ЁёЇїІіЄєЎўҐґ0123456789";
  return letters;
}

TEST(FontRegistry, LoadsTheGameFontsAndAliases) {
  FontRegistry& fonts = TestFonts();
  for (const char* name : {"Roboto-Regular", "Roboto-Bold", "RobotoCondensed-Bold"}) {
    const FontAsset* asset = fonts.Find(name);
    ASSERT_NE(asset, nullptr) << name;
    EXPECT_EQ(asset->name, name);
    // An asset's id is its index in Loaded(), so reordering that list would break lookups by id.
    EXPECT_EQ(fonts.Loaded()[asset->id], asset);
  }
  // Compares pointers: an alias must give the very same asset, not a second copy with its own
  // atlas.
  EXPECT_EQ(fonts.Find("Roboto-Regular Cyrillic SDF"), fonts.Find("Roboto-Regular"));
  EXPECT_EQ(fonts.Find("Roboto-Regular Cyrillic SDF2"), fonts.Find("Roboto-Regular"));
  EXPECT_EQ(fonts.BoldOf(*fonts.Find("Roboto-Regular Cyrillic SDF2")), fonts.Find("Roboto-Bold"));
  // This face is already the bold one, so asking for its bold returns itself.
  EXPECT_EQ(fonts.BoldOf(*fonts.Find("RobotoCondensed-Bold")), fonts.Find("RobotoCondensed-Bold"));
  // Condensed letters are narrower than regular ones.
  const float regular = fonts.Find("Roboto-Bold")->font->Advance(U'm', 64);
  const float condensed = fonts.Find("RobotoCondensed-Bold")->font->Advance(U'm', 64);
  // The 5% margin makes sure that a mix-up of the two files, which would give equal widths, fails.
  EXPECT_LT(condensed, regular * 0.95f);
}

TEST(FontRegistry, PreloadBuildsAtlasesTogetherAsFindWouldOneByOne) {
  FontRegistry preloaded;
  FontRegistry oneByOne;
  // The alias stands before the real name, so duplicates have to be detected by the font a name
  // leads to and not by its spelling: three names, two fonts.
  constexpr std::string_view kNames[] = {"RobotoCondensed-Bold", "Roboto-Regular Cyrillic SDF", "Roboto-Regular"};
  preloaded.Preload(kNames);
  ASSERT_EQ(preloaded.Loaded().size(), 2u) << "an alias is the font it names";
  // Load order follows the first mention of each font in the list, even though the atlases are
  // built together.
  EXPECT_EQ(preloaded.Loaded()[0]->name, "RobotoCondensed-Bold");
  EXPECT_EQ(preloaded.Loaded()[1]->name, "Roboto-Regular");
  for (std::string_view name : kNames) {
    const FontAsset* early = preloaded.Find(name);
    const FontAsset* late = oneByOne.Find(name);
    ASSERT_NE(early, nullptr);
    // Compares the page contents, so a glyph packed at another place in the batch build would show
    // up.
    EXPECT_EQ(early->atlas->AlphaPage(), late->atlas->AlphaPage()) << name;
  }
  preloaded.Preload(kNames);
  EXPECT_EQ(preloaded.Loaded().size(), 2u) << "nothing is loaded twice";
}

TEST(FontAtlas, HoldsEveryLatinAndCyrillicLetterWithInk) {
  for (const FontAsset* asset : {TestFonts().Find("Roboto-Regular"), TestFonts().Find("Roboto-Bold"),
                                 TestFonts().Find("RobotoCondensed-Bold")}) {
    ASSERT_NE(asset, nullptr);
    const FontAtlas& atlas = *asset->atlas;
    EXPECT_EQ(atlas.PixelSize(), 64);
    // One byte per pixel and no padding between rows, which InkInPage relies on when it indexes
    // with y * width + x.
    EXPECT_EQ(std::size_t(atlas.Width()) * atlas.Height(), atlas.AlphaPage().size());
    for (char32_t c : Letters() + U"—…«»“”€№") {
      const AtlasGlyph* glyph = atlas.Find(c);
      ASSERT_NE(glyph, nullptr) << asset->name << " U+" << std::hex << uint32_t(c);
      EXPECT_TRUE(glyph->HasInk());
      EXPECT_GT(glyph->advance, 0);
      // HasInk() speaks for the glyph's record; this looks at the page itself. The limit of 200
      // out of 255 keeps a faint edge from passing as a drawn letter.
      EXPECT_GT(InkInPage(atlas, *glyph), 200) << asset->name << " U+" << std::hex << uint32_t(c);
    }
  }
}

TEST(FontAtlas, GlyphMetricsMatchTheFont) {
  const FontAsset& asset = *TestFonts().Default();
  const FontAtlas& atlas = *asset.atlas;
  const AtlasGlyph& x = *atlas.Find(U'x');
  const AtlasGlyph& p = *atlas.Find(U'p');
  const AtlasGlyph& h = *atlas.Find(U'h');
  // The font is asked at 64 because that is the pixel size of the default atlas, and advances are
  // stored at that size.
  EXPECT_NEAR(x.advance, asset.font->Advance(U'x', 64), 0.01f);
  // Descenders go below the baseline, ascenders above the x height.
  EXPECT_LT(p.quadMin.y, -8);
  // Quad coordinates are relative to the baseline with y up, so a letter standing on it starts
  // near 0; the tolerance leaves room for soft edges.
  EXPECT_NEAR(x.quadMin.y, 0, 1.5f);
  EXPECT_GT(h.quadMax.y, x.quadMax.y + 8);
  // The uv rectangle has the glyph's proportions; v grows downward in the page.
  EXPECT_GT(x.uvMin.y, x.uvMax.y);
  EXPECT_NEAR((h.uvMin.y - h.uvMax.y) * atlas.Height(), h.quadMax.y - h.quadMin.y, 0.01f);
  // Columns are doubled by the horizontal oversampling while rows are not: a quad 30 wide covers
  // 60 page columns.
  EXPECT_NEAR((h.uvMax.x - h.uvMin.x) * atlas.Width(), (h.quadMax.x - h.quadMin.x) * 2, 0.01f);  // oversampled
  const AtlasGlyph* space = atlas.Find(U' ');
  ASSERT_NE(space, nullptr);
  EXPECT_FALSE(space->HasInk());
  EXPECT_GT(space->advance, 10);
}

TEST(FontAtlas, MissingLettersFallBackToTheReplacementGlyph) {
  const FontAtlas& atlas = *TestFonts().Default()->atlas;
  EXPECT_EQ(atlas.Find(U'中'), nullptr);
  EXPECT_EQ(atlas.Fallback().codepoint, kReplacementCharacter);
  // Compares addresses, so the fallback has to be the stored glyph itself.
  EXPECT_EQ(&atlas.GlyphOrFallback(U'中'), &atlas.Fallback());
  EXPECT_EQ(atlas.GlyphOrFallback(U'Ж').codepoint, U'Ж');
}

TEST(FontAtlas, SmallPageSizeSettingsGrowOrGiveUp) {
  const Font& font = *TestFonts().Default()->font;
  // The third argument replaces the default character set, which is why exactly three glyphs are
  // expected.
  auto small = FontAtlas::Build(font, {.pixelSize = 16, .oversampleX = 1}, {U'A', U'B', U'Я'});
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->GlyphCount(), 3u);
  EXPECT_EQ(small->Width(), 256);
  EXPECT_EQ(small->Fallback().codepoint, U'A');  // neither U+FFFD nor '?' was asked for

  Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  SetDefaultLog(&log);
  // A 256 by 256 page has room for a single 200-pixel square, so the default set cannot fit and
  // Build returns null.
  EXPECT_EQ(FontAtlas::Build(font, {.pixelSize = 200, .maxPageSize = 256}), nullptr);
  // Here the page would be large enough, but the font has none of the requested characters.
  EXPECT_EQ(FontAtlas::Build(font, {}, {U'中'}), nullptr);
  SetDefaultLog(nullptr);
  // One message from each of the two failed builds.
  EXPECT_EQ(log.Count("Font atlas"), 2);
}

TEST(FontAtlas, RgbaIsWhiteWithCoverageAsAlpha) {
  // Every coverage byte becomes four, 255 255 255 and then the byte itself, so three inputs give
  // twelve outputs.
  EXPECT_EQ(AlphaToRgba({0, 128, 255}),
            (std::vector<std::uint8_t>{255, 255, 255, 0, 255, 255, 255, 128, 255, 255, 255, 255}));
}

// Captures what the registry logs, so the tests can count messages as well as look at return
// values.
class FontRegistryFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEchoToStderr(false);
    log_.StartCapture();
    SetDefaultLog(&log_);
  }
  // Runs before log_ is destroyed, so the default log does not keep pointing at a dead object.
  void TearDown() override { SetDefaultLog(nullptr); }
  Log log_;
};

TEST_F(FontRegistryFailures, UnknownNameIsReportedOncePerName) {
  FontRegistry fonts;
  EXPECT_EQ(fonts.Find("Comic Sans"), nullptr);
  EXPECT_EQ(fonts.Find("Comic Sans"), nullptr);
  EXPECT_EQ(fonts.Find("Arial"), nullptr);
  // Knows() answers without logging, or the count for this name below would be 2.
  EXPECT_FALSE(fonts.Knows("Comic Sans"));
  EXPECT_TRUE(fonts.Knows("Roboto-Regular Cyrillic SDF"));
  EXPECT_EQ(log_.Count("Font asset not found: Comic Sans"), 1);
  EXPECT_EQ(log_.Count("Font asset not found: Arial"), 1);
}

TEST_F(FontRegistryFailures, MissingFolderOrDamagedFileGivesNoFont) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "steelwave_fonts_damaged";
  std::filesystem::create_directories(folder / "RobotoTTF");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // registry reads them.
  std::ofstream(folder / "RobotoTTF" / "Roboto-Regular.ttf") << "not a font";
  FontRegistry damaged(folder.string());
  EXPECT_EQ(damaged.Find("Roboto-Regular"), nullptr);
  // The second request must fail again without another attempt being logged, hence the count of 1
  // for the unusable file.
  EXPECT_EQ(damaged.Find("Roboto-Regular"), nullptr);
  FontRegistry missing("/nonexistent/fonts");
  EXPECT_EQ(missing.Default(), nullptr);
  EXPECT_EQ(log_.Count("Not a usable font"), 1);
  EXPECT_EQ(log_.Count("Font file not found: /nonexistent/fonts/RobotoTTF/Roboto-Regular.ttf"), 1);
  // One message from each registry, since Default() asks for Roboto-Regular too.
  EXPECT_EQ(log_.Count("Font asset could not be loaded: Roboto-Regular"), 2);
}

TEST_F(FontRegistryFailures, PreloadReportsLikeFind) {
  FontRegistry missing("/nonexistent/fonts");
  constexpr std::string_view kNames[] = {"Roboto-Bold", "Comic Sans"};
  missing.Preload(kNames);
  // A failed name is remembered across Preload and Find alike, so neither this call nor the Find
  // below adds a message.
  missing.Preload(kNames);
  EXPECT_EQ(missing.Find("Roboto-Bold"), nullptr);
  EXPECT_EQ(log_.Count("Font asset could not be loaded: Roboto-Bold"), 1);
  EXPECT_EQ(log_.Count("Font asset not found: Comic Sans"), 1);
}

TEST_F(FontRegistryFailures, AFlatFolderOfFontFilesWorksToo) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "steelwave_fonts_flat";
  std::filesystem::create_directories(folder);
  // Overwriting matters because a copy left by an earlier run would otherwise make copy_file
  // throw.
  std::filesystem::copy_file(std::string(FontRegistry::kDefaultDirectory) + "/RobotoTTF/Roboto-Regular.ttf",
                             folder / "Roboto-Regular.ttf", std::filesystem::copy_options::overwrite_existing);
  FontRegistry fonts(folder.string(), {.pixelSize = 16, .oversampleX = 1});
  const FontAsset* regular = fonts.Find("Roboto-Regular Cyrillic SDF");
  ASSERT_NE(regular, nullptr);
  EXPECT_NE(regular->atlas->Find(U'Щ'), nullptr);
  // The absent RobotoTTF subfolder must not be reported when the file lies directly in the folder.
  EXPECT_EQ(log_.Captured().size(), 0u);
}

}  // namespace
}  // namespace engine
