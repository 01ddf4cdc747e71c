/*
 * Checks how markup is split into runs of text and sprites that share one font, size, colour and
 * weight. The fixture's Parse feeds a string to ParseRichText with the base style and the shared
 * fonts, and ExpectRuns compares the outcome with ExpectedRun values whose defaults equal that
 * base style, so a case spells out just what its tags changed. The default log is captured as
 * well, because an unknown font or a sprite out of range is reported, while a malformed tag stays
 * in the text silently.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/text/font_registry.h"
#include "text_test_fonts.h"

namespace engine {
namespace {

using testing::BaseStyle;
using testing::Describe;
using testing::TestFonts;

// The defaults have to match BaseStyle(), since {"x"} stands for unstyled text. The cases fill the
// fields by position, so reordering them would change what the cases mean.
struct ExpectedRun {
  std::string text;
  std::string font = "Roboto-Regular";
  float size = 40;
  glm::vec4 color{1, 1, 1, 1};
  bool bold = false;
  // -1 marks a text run; a sprite run carries its index here and has empty text.
  int sprite = -1;
};

// Size and colour keep their defaults, so an icon's run is also checked for the style that
// surrounds it.
ExpectedRun Icon(int index, std::string font = "Roboto-Regular") {
  ExpectedRun run;
  run.font = std::move(font);
  run.sprite = index;
  return run;
}

void ExpectRuns(const std::vector<TextRun>& runs, const std::vector<ExpectedRun>& expected) {
  // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this helper
  // but not the calling test, which goes on to its next line.
  ASSERT_EQ(runs.size(), expected.size()) << Describe(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Adds the run's index to failure messages, which would otherwise all point at the same lines.
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(runs[i].text, expected[i].text);
    ASSERT_NE(runs[i].font, nullptr);
    EXPECT_EQ(runs[i].font->name, expected[i].font);
    EXPECT_FLOAT_EQ(runs[i].size, expected[i].size);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(runs[i].color[c], expected[i].color[c], 1e-6f) << "channel " << c;
    EXPECT_EQ(runs[i].bold, expected[i].bold);
    EXPECT_EQ(runs[i].sprite, expected[i].sprite);
  }
}

class RichTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEchoToStderr(false);
    log_.StartCapture();
    SetDefaultLog(&log_);
  }
  void TearDown() override { SetDefaultLog(nullptr); }
  // With the default count of 1, index 0 is the one valid sprite.
  std::vector<TextRun> Parse(std::string_view text, int spriteCount = 1) {
    return ParseRichText(text, BaseStyle(), TestFonts(), spriteCount);
  }
  Log log_;
};

// The game-over screen's texts, as the game builds them: prefix, number, and the style label's
// bonus part.
TEST_F(RichTextTest, GameOverTextsInEnglish) {
  ExpectRuns(Parse(std::string("Final Score: ") + "1200"), {{"Final Score: 1200"}});
  // The sprite splits the text into three runs, and the space before it stays with the first.
  ExpectRuns(Parse(std::string("Coins collected: <sprite=0>") + "7"), {{"Coins collected: "}, Icon(0), {"7"}});
  ExpectRuns(Parse(std::string("Style Points: ") + "250" + "   Bonus coins: <sprite=0>" + "2"),
             {{"Style Points: 250   Bonus coins: "}, Icon(0), {"2"}});
  ExpectRuns(Parse(std::string("Total coins: <sprite=0>") + "14"), {{"Total coins: "}, Icon(0), {"14"}});
  ExpectRuns(Parse(std::string("Final Score: ") + "0"), {{"Final Score: 0"}});
  EXPECT_TRUE(log_.Captured().empty());
}

TEST_F(RichTextTest, GameOverTextsInRussian) {
  // The alias leads to the same font as the base style, so the tag vanishes and the rest forms one
  // run.
  ExpectRuns(Parse(std::string("<font=Roboto-Regular Cyrillic SDF2>Финальный счет: ") + "1200"),
             {{"Финальный счет: 1200"}});
  ExpectRuns(Parse(std::string("<font=Roboto-Regular Cyrillic SDF2>Монет собрано: <sprite=0>") + "7"),
             {{"Монет собрано: "}, Icon(0), {"7"}});
  ExpectRuns(Parse(std::string("<font=Roboto-Regular Cyrillic SDF2>Очки стиля: ") + "250" +
                   "   Бонусные монеты: <sprite=0>" + "2"),
             {{"Очки стиля: 250   Бонусные монеты: "}, Icon(0), {"2"}});
  ExpectRuns(Parse(std::string("<font=Roboto-Regular Cyrillic SDF>Комбо для: ") + "Катана"), {{"Комбо для: Катана"}});
  EXPECT_TRUE(log_.Captured().empty());
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
struct TagCase {
  const char* label;
  const char* markup;
  std::vector<ExpectedRun> runs;
};

class RichTextTags : public RichTextTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(RichTextTags, ProduceRuns) {
  // Three sprites make the indices 0 to 2 valid.
  ExpectRuns(Parse(GetParam().markup, 3), GetParam().runs);
  // Holds for the unknown and malformed tags too: they stay in the text without a message.
  EXPECT_TRUE(log_.Captured().empty());
}

const glm::vec4 kRed{1, 0, 0, 1};
// Matches #FFCC0080: CC is 204 / 255 = 0.8 and 80 is 128 / 255, about 0.5, as alpha.
const glm::vec4 kGold{1, 0xCC / 255.0f, 0, 0x80 / 255.0f};

// Percent and em refer to the base size, while a sign refers to the current one: with base 40,
// 150% gives 60 and 0.5 em gives 20 even inside other sizes, then +4 gives 24. Closers undo the
// last tag of their own kind, so </size> inside <b> leaves bold and colour alone. Results outside
// 1 to 1024 keep the tag as text: -39 gives 1 and is accepted, -40 gives 0 and is not.
// Neighbouring text with equal style merges into one run, as in "xyz".
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTags,
    ::testing::Values(
        TagCase{"Sprites", "a<sprite=2>b<sprite=0>", {{"a"}, Icon(2), {"b"}, Icon(0)}},
        TagCase{"FontAndCloser",
                "x<font=RobotoCondensed-Bold>y</font>z",
                {{"x"}, {"y", "RobotoCondensed-Bold"}, {"z"}}},
        TagCase{"QuotedFontName", "<font=\"Roboto-Bold\">q", {{"q", "Roboto-Bold"}}},
        TagCase{"SizeInPixelsPercentEmAndRelative",
                "<size=20>a<size=150%>b<size=0.5 em>c<size=+4>d</size>e</size></size></size>f",
                {{"a", "Roboto-Regular", 20}, {"b", "Roboto-Regular", 60}, {"c", "Roboto-Regular", 20},
                 {"d", "Roboto-Regular", 24}, {"e", "Roboto-Regular", 20}, {"f"}}},
        TagCase{"Colors",
                "<color=#FF0000>r<color=#FFCC0080>g</color>r</color>w",
                {{"r", "Roboto-Regular", 40, kRed}, {"g", "Roboto-Regular", 40, kGold},
                 {"r", "Roboto-Regular", 40, kRed}, {"w"}}},
        TagCase{"NamedColor", "<color=red>r", {{"r", "Roboto-Regular", 40, kRed}}},
        TagCase{"BoldUsesTheBoldFace", "a<b>b</b>c", {{"a"}, {"b", "Roboto-Bold", 40, {1, 1, 1, 1}, true}, {"c"}}},
        TagCase{"NestedBoldAndFont",
                "<b><b>x</b>y</b><font=Roboto-Regular Cyrillic SDF><b>z",
                {{"xyz", "Roboto-Bold", 40, {1, 1, 1, 1}, true}}},
        TagCase{"BoldKeepsAFaceWithoutBold",
                "<font=RobotoCondensed-Bold><b>k",
                {{"k", "RobotoCondensed-Bold", 40, {1, 1, 1, 1}, true}}},
        TagCase{"StylesNestAcrossKinds",
                "<size=30><color=#FF0000><b>A</size>B</b>C</color>D",
                {{"A", "Roboto-Bold", 30, kRed, true}, {"B", "Roboto-Bold", 40, kRed, true},
                 {"C", "Roboto-Regular", 40, kRed}, {"D"}}},
        TagCase{"TagNamesIgnoreCase", "<B>x</B><SIZE=10>y", {{"x", "Roboto-Bold", 40, {1, 1, 1, 1}, true},
                                                             {"y", "Roboto-Regular", 10}}},
        TagCase{"ClosersWithNothingOpen", "</b></font></size></color>ok", {{"ok"}}},
        TagCase{"LineBreakTag", "a<br>b", {{"a\nb"}}},
        TagCase{"UnknownTagsStayText", "<i>x</i> <u>", {{"<i>x</i> <u>"}}},
        TagCase{"MalformedTagsStayText",
                "<sprite=x><sprite=-1><size=abc><size=0><color=#12><color=#GGGGGG><b=1><font=>",
                {{"<sprite=x><sprite=-1><size=abc><size=0><color=#12><color=#GGGGGG><b=1><font=>"}}},
        TagCase{"SizesNotFiniteOrOutOfRangeStayText",
                "<size=nan><size=inf><size=-inf><size=1e38><size=1e38%><size=+1e38><size=1025><size=0.5><size=-40>",
                {{"<size=nan><size=inf><size=-inf><size=1e38><size=1e38%><size=+1e38><size=1025><size=0.5><size=-40>"}}},
        TagCase{"SizesAtTheBoundsAreKept",
                "<size=1024>a</size><size=1>b</size><size=-39>c",
                {{"a", "Roboto-Regular", 1024}, {"bc", "Roboto-Regular", 1}}},
        TagCase{"UnclosedBracket", "a < b <b>c", {{"a < b "}, {"c", "Roboto-Bold", 40, {1, 1, 1, 1}, true}}},
        TagCase{"BracketBeforeATag", "<<b>x", {{"<"}, {"x", "Roboto-Bold", 40, {1, 1, 1, 1}, true}}},
        TagCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RichTextTest, UnknownFontIsLoggedOnceAndKeepsTheCurrentFont) {
  // The unknown font still counts as an opened tag that repeats the current font. The first closer
  // ends it, so c stays condensed, and the second one returns to the base font for d.
  ExpectRuns(Parse("<font=RobotoCondensed-Bold>a<font=Papyrus>b</font>c</font>d"),
             {{"abc", "RobotoCondensed-Bold"}, {"d"}});
  // Reports are remembered from one parse to the next, so the same name adds no message here.
  Parse("<font=Papyrus>again");
  Parse("<font=Wingdings>other");
  EXPECT_EQ(log_.Count("Papyrus"), 1);
  EXPECT_EQ(log_.Count("Wingdings"), 1);
}

TEST_F(RichTextTest, SpriteOutOfRangeIsLoggedOnceAndLeftOut) {
  // The dropped sprite leaves no gap, so the text on both sides joins into "ab".
  ExpectRuns(Parse("a<sprite=1>b<sprite=0>"), {{"ab"}, Icon(0)});
  // Index 1 was already reported above; 7 is new and gets its own message.
  Parse("<sprite=1><sprite=7>");
  EXPECT_EQ(log_.Count("Sprite index out of range: 1"), 1);
  EXPECT_EQ(log_.Count("Sprite index out of range: 7"), 1);
  // With no sprites at all even index 0 is out of range, and the result has no runs.
  EXPECT_EQ(Parse("<sprite=0>", 0).size(), 0u);
}

TEST_F(RichTextTest, BaseStyleCarriesIntoRunsAndPlainTextKeepsTags) {
  TextStyle style = BaseStyle();
  style.size = 18;
  style.color = kRed;
  style.bold = true;
  // The closer ends the bold that came from the base style, not from a tag, so b falls back to the
  // regular face.
  ExpectRuns(ParseRichText("a</b>b", style, TestFonts()),
             {{"a", "Roboto-Bold", 18, kRed, true}, {"b", "Roboto-Regular", 18, kRed}});
  ExpectRuns(PlainTextRuns("<b>x</b>", style, TestFonts()), {{"<b>x</b>", "Roboto-Bold", 18, kRed, true}});
  style.font = nullptr;  // the registry's default
  // The default font is filled in first and its bold face chosen afterwards, so a null font still
  // honours the bold flag.
  ExpectRuns(ParseRichText("d", style, TestFonts()), {{"d", "Roboto-Bold", 18, kRed, true}});
}

}  // namespace
}  // namespace engine
