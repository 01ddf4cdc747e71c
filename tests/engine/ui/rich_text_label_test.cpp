/*
 * Checks text labels from markup to draw list. The rich text test lays out each sample label,
 * compares the letters and inline icons with the expected ones, and then builds a frame to count
 * the quads drawn for them. The plain text test covers alignment, wrapping and tags that stay
 * visible as letters. Both read the layout straight from the label after setting its properties,
 * without stepping the world first.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/text/utf8.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

// The game-over labels as the match builds them, with sample numbers: final score 1200, 7 coins,
// 250 style points (2 bonus coins), and 14 after a rewarded video.
struct GameOverText {
  std::string text;
  std::string visible;  // the letters drawn, spaces left out
  int coins;            // inline coin icons
};

// The tag is put in front of the Cyrillic texts and must not appear among the visible letters.
const std::string kCyrillicFont = "<font=Roboto-Regular Cyrillic SDF2>";

std::vector<GameOverText> GameOverTexts() {
  // The bonus is a whole-number division, 250 / 100 = 2, and the doubled total is 7 * 2 = 14; the
  // expected strings below hold these results as literals, so change both together.
  const int score = 1200, coins = 7, style = 250;
  return {
      {"Final Score: " + std::to_string(score), "FinalScore:1200", 0},
      {"Coins collected: <sprite=0>" + std::to_string(coins), "Coinscollected:7", 1},
      {"Style Points: " + std::to_string(style) + "   Bonus coins: <sprite=0>" + std::to_string(style / 100),
       "StylePoints:250Bonuscoins:2", 1},
      {kCyrillicFont + "Финальный счет: " + std::to_string(score), "Финальныйсчет:1200", 0},
      {kCyrillicFont + "Монет собрано: <sprite=0>" + std::to_string(coins), "Монетсобрано:7", 1},
      {kCyrillicFont + "Очки стиля: " + std::to_string(style) + "   Бонусные монеты: <sprite=0>" +
           std::to_string(style / 100),
       "Очкистиля:250Бонусныемонеты:2", 1},
      {"Total coins: <sprite=0>" + std::to_string(coins * 2), "Totalcoins:14", 1},
  };
}

// Joins the glyphs' code points in layout order and encodes them as UTF-8, so that the result
// compares directly with the string literals, Cyrillic ones included.
std::string Visible(const engine::TextLayout& layout) {
  std::u32string letters;
  for (const auto& g : layout.glyphs) letters += g.codepoint;
  std::string out;
  for (char32_t c : letters) engine::AppendUtf8(out, c);
  return out;
}

}  // namespace

TEST(RichTextLabel, LaysOutTheGameOverTextsWithTheCoinIcon) {
  UiTestWorld w;
  auto* render = w.engine().AddSystem<engine::RenderSystem>(engine::Screen{1920, 1080});
  const engine::TextureId coinTexture = render->textures().Create(1, 1, {255, 200, 0, 255});
  // The coin becomes the only sprite in the list, at index 0, which is the one the sprite tags
  // name. Its own texture lets the draw list check tell coins from letters.
  w.ui->sprites({engine::Sprite::FromTexture(coinTexture, 1, 1)});
  GameObject* canvas = w.Canvas();

  for (const GameOverText& c : GameOverTexts()) {
    SCOPED_TRACE(c.text);
    GameObject* o = w.Rect("totalStyleText", canvas, {0, 0}, {1600, 100});
    auto* label = o->AddComponent<ui::RichText>();
    label->fontSize(48);
    label->text(c.text);
    const engine::TextLayout& layout = label->layout();
    EXPECT_EQ(Visible(layout), c.visible);
    // This has to stop the test on a mismatch, since the code below reads the first icon.
    ASSERT_EQ(int(layout.icons.size()), c.coins);
    EXPECT_EQ(layout.lines.size(), 1u);
    if (c.coins == 1) {
      // The icon stands between the colon and the number that follows it.
      const engine::IconQuad& icon = layout.icons[0];
      // These end up as the right edge of the rightmost colon and the left edge of the first glyph
      // at or after the icon. The style text has two colons, and taking the maximum picks the one
      // right before the coin.
      float before = -1e9f, after = 1e9f;
      for (const auto& g : layout.glyphs) {
        if (g.codepoint == U':') before = std::max(before, g.max.x);
        if (g.min.x >= icon.min.x) after = std::min(after, g.min.x);
      }
      EXPECT_LT(before, icon.min.x);
      EXPECT_LE(icon.max.x, after + 1e-3f);
    }

    // Drawn through the render system: glyphs from an uploaded page, the coin from its texture.
    const engine::DrawList& list = render->BuildFrame(w.engine()).list;
    int coinQuads = 0, glyphQuads = 0;
    for (const auto& item : list.items()) {
      EXPECT_EQ(item.space, engine::DrawSpace::Screen);
      if (item.texture == coinTexture) ++coinQuads;
      // Quads with the white texture count as neither coins nor letters.
      if (item.texture != coinTexture && item.texture != engine::kWhiteTexture) ++glyphQuads;
    }
    EXPECT_EQ(coinQuads, c.coins);
    EXPECT_EQ(glyphQuads, int(layout.glyphs.size()));
    // The label has to go before the next round, or its quads would be counted with those of the
    // next label. The layout reference above is not used after this point.
    w.engine().Destroy(o);
    w.world.Step();
  }
  EXPECT_FALSE(w.world.log().HasErrors());
  EXPECT_EQ(w.world.log().Captured().size(), 0u);
}

TEST(TextLabel, AlignsPlainTextInItsRectangleAndShowsTagsAsWritten) {
  UiTestWorld w;
  GameObject* canvas = w.Canvas();
  auto* label = w.Rect("scoreText", canvas, {0, 0}, {400, 80})->AddComponent<ui::Text>();
  label->fontSize(40);
  // A plain Text does not read markup, so all ten characters are laid out.
  label->text("<b>300</b>");
  label->alignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);
  const engine::TextLayout& layout = label->layout();
  EXPECT_EQ(Visible(layout), "<b>300</b>");
  ASSERT_EQ(layout.lines.size(), 1u);
  // Left is measured from the rectangle's left edge, so a right-aligned line ends at the
  // rectangle's width of 400.
  EXPECT_NEAR(layout.lines[0].left + layout.lines[0].width, 400.0f, 1.0f);

  // A narrower rectangle wraps at the space.
  label->text("Combos for: Katana");
  label->alignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Top);
  label->GetComponent<engine::RectTransform>()->sizeDelta({200, 80});
  // The layout is asked for again with no frame in between, so it has to reflect the new text and
  // width at once.
  EXPECT_EQ(label->layout().lines.size(), 2u);
}
