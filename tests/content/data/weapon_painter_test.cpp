/*
 * Paints the weapons of the game's table and judges the results by counting and averaging pixels.
 * The checks cover upright pictures (size, grip, blade reach), the halo's colour and strength by
 * rarity, and the square icons. The tests share one table, loaded on first use, and small helpers
 * that boil an image down to a number or a colour. The last test lays everything out on two sheets
 * and saves them for viewing by eye.
 */
#include "support/output_folder.h"
#include "content/data/weapon_painter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "content/data/game_tables.h"
#include "engine/paint/png_writer.h"
#include "engine/store/asset_files.h"

namespace content::data {
namespace {

// The lambda runs on the first call only, and later calls reuse the stored result, so the returned
// reference stays valid for the whole run. The expectation sits outside the lambda, so a failed
// load is reported in each test that asks for the table.
const WeaponTable& Weapons() {
  static const TableResult<WeaponTable> loaded = [] {
    const engine::AssetFiles assets(std::string(STEELWAVE_SOURCE_DIR) + "/assets");
    return LoadWeaponTable(assets);
  }();
  EXPECT_TRUE(loaded.Ok()) << loaded.error;
  return loaded.table;
}

// The threshold is inclusive: with the default, alpha 200 counts and 199 does not. Each comparison
// adds 0 or 1.
int OpaquePixels(const engine::Image& image, std::uint8_t threshold = 200) {
  int count = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) count += image.At(x, y).a >= threshold;
  return count;
}

// Lays `image` over `sheet` at (x, y), blending, the way the game's renderer would.
void Compose(engine::Image& sheet, const engine::Image& image, int x, int y) {
  for (int py = 0; py < image.Height(); ++py)
    for (int px = 0; px < image.Width(); ++px) {
      const engine::Color color = image.ColorAt(px, py);
      if (color.a > 0.0f) sheet.Blend(x + px, y + py, color);
    }
}

TEST(WeaponPainterTest, EveryWeaponPaintsASaneUprightPictureHeldAtTheGrip) {
  for (const WeaponDef& def : Weapons().weapons) {
    SCOPED_TRACE(def.objectName);
    const PaintedWeapon art = PaintWeapon(def);
    const engine::Image& image = art.image;
    // Stops here on an empty image, because the checks below read single pixels.
    ASSERT_FALSE(image.Empty());
    EXPECT_GE(image.Width(), 40);
    EXPECT_LE(image.Width(), 512);
    EXPECT_GE(image.Height(), 120);
    EXPECT_LE(image.Height(), 768);
    EXPECT_EQ(art.pixelsPerUnit, kWeaponPixelsPerUnit);
    // The pivot sits on the grip: solid there, and the blade rises above it.
    const int gripX = int(art.pivot.x * float(image.Width()));
    // The pivot is a fraction measured from the bottom, while image rows count from the top, hence
    // the flip: a pivot.y of 0.25 in a 400-row picture gives row 300.
    const int gripY = int((1.0f - art.pivot.y) * float(image.Height()));
    EXPECT_EQ(image.At(gripX, gripY).a, 255);
    const float expectedHeight = (def.blade.length + def.blade.gripLength) * art.pixelsPerUnit;
    EXPECT_GT(float(image.Height()), expectedHeight);
    EXPECT_GT(float(gripY), float(image.Height()) * 0.5f) << "the grip is in the lower part";
    // Finds the topmost row with a fully opaque pixel. The break leaves the inner loop only; the
    // bladeRow < 0 condition is what ends the outer one. Glow is partly transparent, so it does
    // not count as blade.
    int bladeRow = -1;
    for (int y = 0; y < gripY && bladeRow < 0; ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (image.At(x, y).a == 255) {
          bladeRow = y;
          break;
        }
    ASSERT_GE(bladeRow, 0);
    EXPECT_GT(float(gripY - bladeRow), def.blade.length * art.pixelsPerUnit * 0.95f);
    // The blade's rectangle in pixels, with a fifth allowed off for its shape. The scale is
    // squared because this is an area: a blade of 1.0 by 0.1 units at 100 pixels per unit covers
    // 1000 pixels, so more than 800 must be solid.
    EXPECT_GT(OpaquePixels(image),
              int(def.blade.length * def.blade.width * art.pixelsPerUnit * art.pixelsPerUnit * 0.8f));
    EXPECT_EQ(PaintWeapon(def).image, image) << "painting is repeatable";
  }
}

// The colour of the halo: the average of the faint pixels beside the blade, where only glow lies.
engine::Color HaloBeside(const PaintedWeapon& art, const WeaponDef& def) {
  const engine::Image& image = art.image;
  const int gripY = int((1.0f - art.pivot.y) * float(image.Height()));
  // Samples the row halfway up the blade, well clear of the grip.
  const int y = gripY - int(def.blade.length * art.pixelsPerUnit * 0.5f);
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
  for (int x = 0; x < image.Width(); ++x) {
    const engine::Color c = image.ColorAt(x, y);
    // Leaves out the empty background and the solid blade. Weighting by alpha keeps the faintest
    // pixels from swaying the colour as much as the stronger ones.
    if (c.a > 0.02f && c.a < 0.9f) {
      r += c.r * c.a;
      g += c.g * c.a;
      b += c.b * c.a;
      a += c.a;
    }
  }
  // The colour is an average, but the alpha is the plain sum over the row, so it can exceed 1 and
  // serves as the halo's strength. A row without glow returns zeros instead of dividing by zero.
  return a > 0.0f ? engine::Color{r / a, g / a, b / a, a} : engine::Color{0, 0, 0, 0};
}

TEST(WeaponPainterTest, TheHaloTakesTheRarityGlowColour) {
  // These begin at the far ends of their ranges, so the first weapon of each group replaces them.
  float strongestCommon = 0.0f;
  float weakestOther = 1.0e9f;
  for (const WeaponDef& def : Weapons().weapons) {
    SCOPED_TRACE(def.objectName);
    const engine::Color halo = HaloBeside(PaintWeapon(def), def);
    switch (def.rarity) {
      case Rarity::Common: break;
      case Rarity::Rare: EXPECT_GT(halo.b, halo.r + 0.25f); break;
      case Rarity::Epic:
        EXPECT_GT(halo.b, halo.g + 0.25f);
        EXPECT_GT(halo.r, halo.g + 0.1f);
        break;
      case Rarity::Legendary: EXPECT_GT(halo.r, halo.b + 0.4f); break;
    }
    if (def.rarity == Rarity::Common) {
      strongestCommon = std::max(strongestCommon, halo.a);
    } else {
      weakestOther = std::min(weakestOther, halo.a);
    }
  }
  // Compares the extremes: even the strongest common glow must be less than half of the weakest
  // glow of any other rarity.
  EXPECT_LT(strongestCommon * 2.0f, weakestOther) << "a common weapon's glow is faint at most";
}

TEST(WeaponPainterTest, IconsFitTheirSquareAndDaggersShowAPair) {
  for (const WeaponDef& def : Weapons().weapons) {
    SCOPED_TRACE(def.objectName);
    const engine::Image icon = PaintWeaponIcon(def, 128);
    ASSERT_EQ(icon.Width(), 128);
    ASSERT_EQ(icon.Height(), 128);
    const int opaque = OpaquePixels(icon);
    // Out of 16384 pixels, more than 409 and fewer than 8192 must be solid, so the icon is neither
    // nearly empty nor a filled block.
    EXPECT_GT(opaque, 128 * 128 / 40);
    EXPECT_LT(opaque, 128 * 128 / 2);
    // Tip toward the upper right, pommel toward the lower left: both corners hold paint.
    int upperRight = 0, lowerLeft = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 80; x < 128; ++x) upperRight += icon.At(x, y).a > 128;
    for (int y = 80; y < 128; ++y)
      for (int x = 0; x < 48; ++x) lowerLeft += icon.At(x, y).a > 128;
    EXPECT_GT(upperRight, 0);
    EXPECT_GT(lowerLeft, 0);
    // Across the diagonal, square to the blades, a pair of daggers shows two solid runs.
    int runs = 0;
    bool inside = false;
    for (int i = 0; i < 128; ++i) {
      const bool solid = icon.At(i, i).a > 200;
      runs += solid && !inside;
      inside = solid;
    }
    EXPECT_EQ(runs, def.typeOfWeapon == TypeOfWeapon::Daggers ? 2 : 1);
  }
  // A size of zero yields an empty image.
  EXPECT_TRUE(PaintWeaponIcon(Weapons().weapons.front(), 0).Empty());
}

// Writes the contact sheets a developer looks at: every weapon upright, and every icon, one row
// per armory type, in armory order.
TEST(WeaponPainterTest, ContactSheetsOfEveryWeapon) {
  const auto& weapons = Weapons().weapons;
  // The pictures are kept because the cell size is the largest width and height among them, known
  // only after all are painted.
  std::vector<PaintedWeapon> arts;
  int cellW = 0, cellH = 0;
  for (const WeaponDef& def : weapons) {
    arts.push_back(PaintWeapon(def));
    cellW = std::max(cellW, arts.back().image.Width());
    cellH = std::max(cellH, arts.back().image.Height());
  }
  const int columns = 8;
  // Rounds up so a partly filled last row still gets space: 17 weapons give (17 + 7) / 8 = 3 rows.
  const int rows = int((weapons.size() + columns - 1) / columns);
  engine::Image sheet(columns * cellW, rows * cellH, engine::Color::Hex(0x23262e));
  engine::Image icons(columns * 160, rows * 160, engine::Color::Hex(0x23262e));
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const int column = int(i) % columns;
    const int row = int(i) / columns;
    const engine::Image& image = arts[i].image;
    // Align the grips of a row so sizes compare at a glance.
    const int gripY = int((1.0f - arts[i].pivot.y) * float(image.Height()));
    // Centres the picture across its cell. Adding gripY back to the vertical offset shows that
    // each grip lands on the row 60 pixels above the cell's bottom.
    Compose(sheet, image, column * cellW + (cellW - image.Width()) / 2, row * cellH + cellH - 60 - gripY);
    // A 144-pixel icon with a margin of 8 on both sides fills the 160-pixel cell.
    Compose(icons, PaintWeaponIcon(weapons[i], 144), column * 160 + 8, row * 160 + 8);
  }
  EXPECT_TRUE(engine::WritePng(sheet, testsupport::OutputPath("weapons_sheet.png")));
  EXPECT_TRUE(engine::WritePng(icons, testsupport::OutputPath("weapon_icons_sheet.png")));
}

}  // namespace
}  // namespace content::data
