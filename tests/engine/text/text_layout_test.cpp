/*
 * Checks where laid-out text ends up: its lines, glyph quads and icon squares. Lay sends markup
 * through LayoutRichText with the shared fonts, and the expected positions are mostly computed
 * from the same font's advances, kerning and vertical metrics, so they follow the font instead of
 * fixed numbers. Coordinates have y growing upward, so a line's top is above its bottom in value
 * and later lines have smaller baselines. The last test feeds random pieces of markup and asks
 * that two layouts of the same text agree.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/log.h"
#include "engine/text/font_registry.h"
#include "engine/text/utf8.h"
#include "text_test_fonts.h"

namespace engine {
namespace {

using testing::BaseStyle;
using testing::TestFonts;

// The default box has no width limit, so text breaks just at its newlines and the layout's size is
// the natural size of the text.
TextLayout Lay(std::string_view text, TextBoxSettings box = {}, TextStyle style = BaseStyle()) {
  return LayoutRichText(text, style, box, TestFonts());
}

// Natural width of the text. Trailing spaces are not part of it, so a caller that needs one must
// add its advance.
float Width(std::string_view text, float size = 40) {
  TextStyle style = BaseStyle();
  style.size = size;
  return Lay(text, {}, style).size.x;
}

// Spaces produce no quads, so they are absent from the result: "Bonus coins: 2" reads back as
// "Bonuscoins:2".
std::u32string LineText(const TextLayout& layout, int line) {
  std::u32string text;
  for (const GlyphQuad& glyph : layout.glyphs)
    if (glyph.line == line) text += glyph.codepoint;
  return text;
}

TEST(TextLayout, MeasuresAdvancesAndScalesWithSize) {
  const Font& font = *TestFonts().Default()->font;
  EXPECT_GT(Width("Final Score: 1200"), Width("Final Score: 12"));
  EXPECT_GT(Width("Финальный счет"), Width("Финал"));
  // A single letter has no neighbour to be kerned with, so its width is exactly its advance.
  EXPECT_NEAR(Width("H"), font.Advance(U'H', 40), 0.01f);
  EXPECT_NEAR(Width("Hamburgefonstiv", 80), 2 * Width("Hamburgefonstiv", 40), 0.05f);
  const TextLayout one = Lay("Hxg");
  const FontVerticalMetrics metrics = font.VerticalMetrics(40);
  EXPECT_NEAR(one.size.y, metrics.LineHeight(), 0.01f);
  ASSERT_EQ(one.glyphs.size(), 3u);
  // Glyph quads follow the atlas metrics scaled from 64 px to 40 px.
  const AtlasGlyph& g = *TestFonts().Default()->atlas->Find(U'g');
  // The atlas is made at 64 pixels and the text set at 40, so a quad 32 high in the atlas is 20
  // high here.
  EXPECT_NEAR(one.glyphs[2].max.y - one.glyphs[2].min.y, (g.quadMax.y - g.quadMin.y) * 40 / 64, 0.01f);
  // Only the quad is scaled; the rectangle in the page is the same at any text size.
  EXPECT_EQ(one.glyphs[2].uvMin, g.uvMin);
  EXPECT_LT(one.glyphs[2].min.y, one.lines[0].baseline);  // descender
}

TEST(TextLayout, AppliesKerningPairs) {
  const Font& font = *TestFonts().Default()->font;
  // Checked first because without a real kerning pair the comparisons below would prove nothing.
  ASSERT_LT(font.Kerning(U'A', U'V', 40), -0.5f) << "Roboto kerns A and V";
  EXPECT_NEAR(Width("AV"), font.Advance(U'A', 40) + font.Advance(U'V', 40) + font.Kerning(U'A', U'V', 40), 0.01f);
  EXPECT_LT(Width("AV"), Width("A") + Width("V") - 0.5f);
  // No kerning across a change of size: the pair is not set together.
  EXPECT_NEAR(Width("A<size=40.0001>V"), Width("A") + Width("V"), 0.01f);
}

TEST(TextLayout, BreaksLinesAndWrapsWords) {
  const float lineHeight = TestFonts().Default()->font->VerticalMetrics(40).LineHeight();
  const TextLayout breaks = Lay("one\ntwo\n\nfour");
  // The empty line between the two newlines counts as a line: it has zero width but takes a full
  // line height.
  ASSERT_EQ(breaks.lines.size(), 4u);
  EXPECT_NEAR(breaks.size.y, 4 * lineHeight, 0.01f);
  EXPECT_EQ(LineText(breaks, 3), U"four");
  EXPECT_FLOAT_EQ(breaks.lines[2].width, 0);

  // One pixel of slack lets the first part fit, while the next word is far too wide for it.
  const float width = Width("Coins collected: 7") + 1;
  const TextLayout wrapped = Lay("Coins collected: 7 Bonus coins: 2", {.size = {width, 0}});
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(LineText(wrapped, 0), U"Coinscollected:7");
  EXPECT_EQ(LineText(wrapped, 1), U"Bonuscoins:2");
  // The space at which a line breaks is left out of its width, or the first line could exceed the
  // box.
  for (const TextLine& line : wrapped.lines) EXPECT_LE(line.width, width);
  EXPECT_LE(wrapped.size.x, width);

  // Without wrapping the box width no longer breaks lines, though the text is wider than it.
  EXPECT_EQ(Lay("Coins collected: 7 Bonus coins: 2", {.size = {width, 0}, .wordWrap = false}).lines.size(), 1u);

  // A word longer than the box is cut where it overflows, never lost.
  const float narrow = Width("Бонус") + 0.5f;
  const TextLayout cut = Lay("Бонусныемонеты", {.size = {narrow, 0}});
  // Fourteen letters at about five to a line need three lines or more, depending on letter widths.
  ASSERT_GE(cut.lines.size(), 3u);
  std::u32string joined;
  for (std::size_t i = 0; i < cut.lines.size(); ++i) {
    joined += LineText(cut, int(i));
    EXPECT_LE(cut.lines[i].width, narrow);
  }
  // Joining the lines again proves that no letter was lost or doubled at a cut.
  EXPECT_EQ(joined, U"Бонусныемонеты");
  EXPECT_EQ(LineText(cut, 0), U"Бонус");
}

TEST(TextLayout, LineSpacingAddsBetweenLines) {
  const TextLayout tight = Lay("a\nb\nc");
  const TextLayout loose = Lay("a\nb\nc", {.lineSpacing = 10});
  // Three lines have two gaps, so a spacing of 10 adds 20; nothing is added after the last line.
  EXPECT_NEAR(loose.size.y, tight.size.y + 20, 0.01f);
  EXPECT_NEAR(loose.lines[0].baseline - loose.lines[1].baseline,
              tight.lines[0].baseline - tight.lines[1].baseline + 10, 0.01f);
}

// One pair of alignments with the shares of free space they should leave, so the test needs no
// branches for the enum values.
struct AlignCase {
  const char* label;
  HorizontalAlignment horizontal;
  VerticalAlignment vertical;
  float left;  // line start as a share of the free width
  float top;   // text top as a share of the free height, from the bottom
};

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheTextInsideTheBox) {
  const glm::vec2 box{600, 300};
  // The two lines differ in width, which shows that each is aligned on its own and not as one
  // block.
  const TextLayout layout = Lay("Style Points: 250\nok", {.size = box,
                                                          .horizontal = GetParam().horizontal,
                                                          .vertical = GetParam().vertical});
  ASSERT_EQ(layout.lines.size(), 2u);
  for (const TextLine& line : layout.lines) EXPECT_NEAR(line.left, (box.x - line.width) * GetParam().left, 0.01f);
  // The top is measured from the box's bottom: text 100 high in a box of 300 has its top at 300,
  // 200 or 100 for top, middle and bottom.
  const float top = layout.size.y + (box.y - layout.size.y) * GetParam().top;
  EXPECT_NEAR(layout.lines[0].top, top, 0.01f);
  EXPECT_NEAR(layout.lines[1].bottom, top - layout.size.y, 0.01f);
  for (const GlyphQuad& glyph : layout.glyphs) {
    // A glyph's outline may reach slightly past its advance, hence one pixel of tolerance on both
    // sides.
    EXPECT_GE(glyph.min.x, layout.lines[glyph.line].left - 1);
    EXPECT_LE(glyph.max.x, layout.lines[glyph.line].left + layout.lines[glyph.line].width + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlignment,
    ::testing::Values(AlignCase{"LeftTop", HorizontalAlignment::Left, VerticalAlignment::Top, 0, 1},
                      AlignCase{"CenterMiddle", HorizontalAlignment::Center, VerticalAlignment::Middle, 0.5f, 0.5f},
                      AlignCase{"RightBottom", HorizontalAlignment::Right, VerticalAlignment::Bottom, 1, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TextLayout, TrailingSpacesDoNotShiftAlignment) {
  const TextLayout layout = Lay("abc   ", {.size = {500, 100}, .horizontal = HorizontalAlignment::Right});
  EXPECT_NEAR(layout.lines[0].width, Width("abc"), 0.01f);
  // The last quad is the c, as spaces have none; the 3 pixels allow for the empty margin at the
  // letter's right side.
  EXPECT_NEAR(layout.glyphs.back().max.x, 500, 3);
}

TEST(TextLayout, SpriteReservesASquareOfTheLineHeight) {
  const TextLayout layout = Lay(std::string("Coins collected: <sprite=0>") + "7");
  ASSERT_EQ(layout.icons.size(), 1u);
  const IconQuad& icon = layout.icons[0];
  const FontVerticalMetrics metrics = TestFonts().Default()->font->VerticalMetrics(40);
  EXPECT_EQ(icon.sprite, 0);
  // Descent lies below the baseline and is negative, so subtracting it gives the full height from
  // descender to ascender.
  EXPECT_NEAR(icon.max.y - icon.min.y, metrics.ascent - metrics.descent, 0.01f);
  EXPECT_NEAR(icon.max.x - icon.min.x, icon.max.y - icon.min.y, 0.01f);
  // Width leaves out a trailing space, but before a sprite the space counts, so its advance is
  // added by hand.
  const float prefix = Width("Coins collected:") + TestFonts().Default()->font->Advance(U' ', 40);
  EXPECT_NEAR(icon.min.x, prefix, 0.01f);
  EXPECT_NEAR(icon.min.y, layout.lines[0].bottom, 0.01f);
  // The icon advances the pen by exactly its own width, with no extra gap before the 7.
  EXPECT_NEAR(layout.size.x, prefix + (icon.max.x - icon.min.x) + Width("7"), 0.01f);
  const GlyphQuad& seven = layout.glyphs.back();
  EXPECT_EQ(seven.codepoint, U'7');
  EXPECT_GE(seven.min.x, icon.max.x);
  // Bigger text around it makes a bigger icon.
  EXPECT_NEAR(Lay("<size=80><sprite=0>").icons[0].max.y - Lay("<size=80><sprite=0>").icons[0].min.y,
              2 * (icon.max.y - icon.min.y), 0.01f);
}

TEST(TextLayout, MixedSizesShareABaseline) {
  const TextLayout layout = Lay("a<size=80>B</size>c\nd");
  const FontVerticalMetrics big = TestFonts().Default()->font->VerticalMetrics(80);
  const FontVerticalMetrics small = TestFonts().Default()->font->VerticalMetrics(40);
  // The largest text on the line sets its top, and the smaller letters hang from the same
  // baseline.
  EXPECT_NEAR(layout.lines[0].top - layout.lines[0].baseline, big.ascent, 0.01f);
  // The second line holds just size 40, so it keeps its own smaller height.
  EXPECT_NEAR(layout.size.y, big.LineHeight() + small.LineHeight(), 0.01f);
  // Quads 0 and 2 are a and c, both of size 40, with the big B between them.
  EXPECT_NEAR(layout.glyphs[0].min.y, layout.glyphs[2].min.y, 0.01f);
}

TEST(TextLayout, RunsKeepTheirColourAndFontOnEveryQuad) {
  const TextLayout layout = Lay("<color=#FF0000>r</color><b>b</b><font=RobotoCondensed-Bold>c");
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_EQ(layout.glyphs[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(layout.glyphs[0].font->name, "Roboto-Regular");
  EXPECT_EQ(layout.glyphs[1].font->name, "Roboto-Bold");
  EXPECT_EQ(layout.glyphs[2].font->name, "RobotoCondensed-Bold");
  const AtlasGlyph& boldB = *TestFonts().Find("Roboto-Bold")->atlas->Find(U'b');
  // The uv rectangle must come from the bold face's own atlas, because the quad's font decides
  // which page is sampled.
  EXPECT_EQ(layout.glyphs[1].uvMin, boldB.uvMin);
}

TEST(TextLayout, MissingGlyphsAndBadBytesDrawTheFallback) {
  const FontAtlas& atlas = *TestFonts().Default()->atlas;
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape.
  const TextLayout layout = Lay("a中\xFF" "b");
  ASSERT_EQ(layout.glyphs.size(), 4u);
  // The quad keeps the character that was asked for and takes only its picture from the fallback
  // glyph.
  EXPECT_EQ(layout.glyphs[1].codepoint, U'中');
  EXPECT_EQ(layout.glyphs[1].uvMin, atlas.Fallback().uvMin);
  // A byte that is not valid UTF-8 turns into the replacement character at decoding and still
  // takes up one glyph.
  EXPECT_EQ(layout.glyphs[2].codepoint, kReplacementCharacter);
  EXPECT_EQ(layout.glyphs[2].uvMin, atlas.Fallback().uvMin);
}

TEST(TextLayout, EmptyTextAndMissingFontsLayOutNothing) {
  const TextLayout empty = Lay("");
  EXPECT_TRUE(empty.glyphs.empty());
  EXPECT_TRUE(empty.lines.empty());
  EXPECT_EQ(empty.size, glm::vec2(0));

  Log log;
  log.SetEchoToStderr(false);
  SetDefaultLog(&log);
  // A folder that does not exist leaves the registry without even a default font, so the words
  // have nothing to be drawn with.
  FontRegistry none("/nonexistent/fonts");
  TextStyle style;
  const TextLayout layout = LayoutRichText("lost <sprite=0> text", style, {.size = {100, 50}}, none);
  SetDefaultLog(nullptr);
  EXPECT_TRUE(layout.glyphs.empty());
  EXPECT_EQ(layout.icons.size(), 1u);  // the icon still has its place
  EXPECT_EQ(layout.lines.size(), 1u);
}

// Label texts come from language files and data tables: any bytes must lay out, the same way
// every time.
TEST(TextLayout, ArbitraryMarkupNeverBreaksLayout) {
  // Pieces of tags, so that random joins often come close to real markup, along with broken UTF-8:
  // a lead byte without its second byte, a byte that is invalid anywhere, and a three-byte
  // character cut short.
  const std::string alphabet[] = {"<", ">", "=", "/", "#", "b", "size", "font", "color", "sprite", "0", "9", "%",
                                  "em", " ", "\n", "Ж", "\xD0", "\xFF", "\xE2\x80", "A", "V", "-"};
  // The seed is fixed and the numbers are reduced with % instead of a distribution, so the same
  // texts come out with any standard library and a failure can be repeated.
  std::mt19937 random(1234);
  Log log;
  log.SetEchoToStderr(false);
  SetDefaultLog(&log);
  for (int i = 0; i < 500; ++i) {
    std::string text;
    // Gives 0 to 39 pieces, so the empty text is among the possible inputs.
    const int pieces = int(random() % 40);
    for (int k = 0; k < pieces; ++k) text += alphabet[random() % std::size(alphabet)];
    // Widths run from 0, which means no limit, to 299, so long words are often cut as well.
    const TextBoxSettings box{.size = {float(random() % 300), 100}};
    const TextLayout first = Lay(text, box);
    const TextLayout second = Lay(text, box);
    // Equal counts are required before the loop uses one index for both layouts.
    ASSERT_EQ(first.glyphs.size(), second.glyphs.size()) << text;
    for (std::size_t g = 0; g < first.glyphs.size(); ++g) ASSERT_EQ(first.glyphs[g].min, second.glyphs[g].min);
    EXPECT_GE(first.size.x, 0);
  }
  SetDefaultLog(nullptr);
}

}  // namespace
}  // namespace engine
