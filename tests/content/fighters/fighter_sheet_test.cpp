/*
 * Renders grids of posed fighters to image files for judging by eye, with a rough automatic check
 * that each cell holds a figure. A test lists its cells as fighter, action and time; RenderSheet
 * opens a world and a shell, has AddFighter build and freeze each figure, then captures a single
 * frame. Poses are reached by advancing each animator by hand during the build, so the rendered
 * frame shows the exact moments asked for. Without a display or graphics context the sheets are
 * skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/output_folder.h"
#include "support/virtual_display.h"
#include "content/fighters/enemy_controller.h"
#include "content/fighters/fighter_rig.h"
#include "content/fighters/player_controller.h"
#include "engine/animation/animator.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/headless/test_world.h"
#include "engine/paint/painter.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;
using namespace content::fighters;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// With the defaults the grid is 5 x 3.2 = 16 units wide and 4 x 2.3 = 9.2 high; a 16:9 view that
// high is about 16.4 wide, so all columns fit.
struct Layout {
  int columns = 5;
  int rows = 4;
  float cellWidth = 3.2f;  // world units; the 16:9 screen fits 5 x 4 cells of 3.2 x 2.3
  float cellHeight = 2.3f;
};

// Stand-in blades so the poses can be judged with something in the hands; the real weapons are
// the armory's. The grip sits at the origin, the blade along +x.
Image PaintBlade(float length, float width) {
  const float ppu = kFighterPixelsPerUnit;
  Image image(int((length + 0.2f) * ppu), int((width + 0.1f) * ppu));
  Painter p(image);
  const float cy = image.Height() * 0.5f;
  p.FillRoundedRect({0, cy - 0.02f * ppu}, {0.14f * ppu, cy + 0.02f * ppu}, 3, Color::Hex(0x3a2a1a));
  p.FillRoundedRect({0.12f * ppu, cy - width * 0.9f * ppu}, {0.15f * ppu, cy + width * 0.9f * ppu}, 2, Color::Hex(0x8a7a50));
  const std::vector<glm::vec2> blade{{0.15f * ppu, cy - width * 0.5f * ppu},
                                     {(length + 0.05f) * ppu, cy - width * 0.3f * ppu},
                                     {(length + 0.15f) * ppu, cy},
                                     {0.15f * ppu, cy + width * 0.5f * ppu}};
  p.FillPolygon(blade, Paint::Linear({0, cy - width * ppu}, {0, cy + width * ppu},
                                     {{0.0f, Color::Hex(0xe8eef8)}, {1.0f, Color::Hex(0x6a7488)}}));
  return image;
}

struct Blades {
  SpritePtr sword, heavy, katana, dagger, ground;
};

// Uploads each picture once; the fighters then share the sprites.
Blades MakeBlades(TextureStore& textures) {
  auto sprite = [&](Image image, const char* name) {
    const TextureId id = textures.CreateFromImage(image, {TextureFilter::Linear, false, name});
    const float ppu = kFighterPixelsPerUnit;
    // Puts the pivot 0.07 units from the left edge, the middle of the 0.14-unit grip, written as a
    // fraction of the picture's width. The hand therefore holds the grip's centre whatever the
    // blade's length.
    return Sprite::FromTexture(id, image.Width(), image.Height(), {0.07f * ppu / image.Width(), 0.5f}, ppu, name);
  };
  Blades b;
  b.sword = sprite(PaintBlade(0.8f, 0.05f), "sword");
  b.heavy = sprite(PaintBlade(1.15f, 0.09f), "heavy");
  b.katana = sprite(PaintBlade(0.95f, 0.04f), "katana");
  b.dagger = sprite(PaintBlade(0.3f, 0.045f), "dagger");
  // One white pixel at one pixel per unit is a unit square, sized later by the object's scale. The
  // pivot on its top edge puts the surface exactly at the object's position, where the soles rest.
  b.ground = Sprite::FromTexture(kWhiteTexture, 1, 1, {0.5f, 1.0f}, 1.0f, "ground");
  return b;
}

// The action starts only after the fighter has settled in its stance, and seconds counts from that
// start.
struct Cell {
  std::string who;     // a weapon type for the player, or an enemy kind's trigger
  std::string action;  // a trigger, "BlockState" or "RunningState", or empty for the stance
  float seconds = 0;   // into the action
};

// The blade is a child of the hand, so it follows the pose; the order decides whether it is drawn
// before or behind the body.
void Hold(GameObject* hand, const SpritePtr& blade, int order) {
  GameObject* weapon = hand->engine().CreateObject("PreviewBlade", hand->transform());
  auto* r = weapon->AddComponent<SpriteRenderer>();
  r->sprite(blade);
  r->sortingOrder(order);
}

void AddFighter(Engine& e, const std::shared_ptr<const FighterArt>& art, const Blades& blades, const Cell& cell,
                const Layout& layout, int column, int row) {
  // The name alone decides between player and enemy. A name that matches nothing falls through to
  // the dagger enemy.
  const bool player = cell.who == "LightSword" || cell.who == "HeavySword" || cell.who == "Katana" || cell.who == "Daggers";
  RigStyle style = player ? PlayerRigStyle()
                   : cell.who == enemy_anim::kLightSwordsman ? LightSwordsmanRigStyle()
                   : cell.who == enemy_anim::kHeavySwordsman ? HeavySwordsmanRigStyle()
                                                             : DaggersEnemyRigStyle();
  style.art = art;
  // Centres the grid on the origin, with rows going down. In the default layout, column 0 and row
  // 0 give x = -2 x 3.2 - 0.32 = -6.72 and y = 1.5 x 2.3 - 0.95 = 2.5. The 0.95 puts the feet
  // below the cell's middle to make room for the body.
  const glm::vec3 at{(column - (layout.columns - 1) * 0.5f) * layout.cellWidth - layout.cellWidth * 0.1f,
                     ((layout.rows - 1) * 0.5f - row) * layout.cellHeight - 0.95f, 0};
  GameObject* ground = e.CreateObject("Ground");
  ground->transform()->position(at);
  ground->transform()->localScale({2.4f, 0.05f, 1});
  auto* g = ground->AddComponent<SpriteRenderer>();
  g->sprite(blades.ground);
  g->color({0.55f, 0.5f, 0.45f, 1});

  GameObject* root = e.CreateObject(cell.who);
  root->transform()->position(at);
  FighterRig rig = BuildFighterRig(e, root, style);
  // Maps enemies onto the player's weapon types, so the choice of blade below is made once for
  // both.
  const std::string kind = player ? cell.who : cell.who == enemy_anim::kLightSwordsman ? "LightSword"
                                             : cell.who == enemy_anim::kHeavySwordsman ? "HeavySword"
                                                                                       : "Daggers";
  const SpritePtr blade = kind == "LightSword" ? blades.sword : kind == "HeavySword" ? blades.heavy
                          : kind == "Katana"   ? blades.katana : blades.dagger;
  Hold(rig.rightHand, blade, order::kMainWeapon);
  if (kind == "Daggers") Hold(rig.leftHand, blades.dagger, order::kFarWeapon);

  auto* animator = rig.body->AddComponent<Animator>(player ? MakePlayerController(cell.who) : MakeEnemyController());
  animator->SetTrigger(cell.who);
  // Thirty steps, half a second, bring the fighter into its stance before the action begins.
  for (int i = 0; i < 30; ++i) animator->Advance(kStep);
  // These two are integer parameters that hold a state; the other actions are one-shot triggers.
  if (cell.action == "BlockState" || cell.action == "RunningState")
    animator->SetInteger(cell.action, 1);
  else if (!cell.action.empty())
    animator->SetTrigger(cell.action);
  animator->Advance(kStep);
  // One step is already spent on entering the action, and the last step is cut to land on the
  // requested time. For 0.07 seconds that makes four full steps and one of about 0.0033. The small
  // tolerance prevents an extra sliver of a step from rounding. Times below one step still get
  // that first full step.
  for (float t = kStep; t + 1e-4f < cell.seconds; t += kStep) animator->Advance(std::min(kStep, cell.seconds - t));
  // Freezes the pose, so the frame rendered later does not move it on.
  animator->speed(0.0f);
}

// Renders one sheet of cells, row by row, under a private display and saves it.
void RenderSheet(const std::vector<Cell>& cells, const std::string& file, const Layout& layout = {}) {
  // Skips and failed assertions return from this function only, not from the calling test, so
  // callers make it their last statement.
  if (!VirtualDisplay::Ensure()) GTEST_SKIP() << VirtualDisplay::Reason();
  TestWorld world;
  RenderSystem& render = *world.engine().AddSystem<RenderSystem>();
  DesktopShellOptions options;
  options.vsync = false;
  options.fixedFrameTime = kStep;
  DesktopShell shell(world.engine(), options);
  if (!shell.Open()) GTEST_SKIP() << "no GL 3.3 context on this display";
  const auto art = FighterArt::Paint(render.textures());
  const Blades blades = MakeBlades(render.textures());
  world.Build([&](Engine& e) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->tag(Camera::kMainCameraTag);
    cam->transform()->position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    // The size is half the visible height: 4 rows of 2.3 give 4.6.
    camera->orthographicSize(layout.rows * layout.cellHeight * 0.5f);
    camera->backgroundColor({0.62f, 0.66f, 0.72f, 1});
    for (size_t i = 0; i < cells.size(); ++i)
      AddFighter(e, art, blades, cells[i], layout, int(i) % layout.columns, int(i) / layout.columns);
  });
  const std::string path = testsupport::OutputPath(file);
  // The capture has to be requested before the frame that fulfils it.
  shell.CaptureNextFrame(path);
  ASSERT_TRUE(shell.Frame());
  EXPECT_TRUE(shell.lastScreenshotSaved()) << path;
  EXPECT_EQ(world.log().Count("names no object"), 0);
  // Every cell shows a dark figure: count dark pixels in each.
  const Image& frame = shell.lastCapture();
  for (int c = 0; c < int(cells.size()); ++c) {
    // Whole-number division, so a few pixels at the right and bottom edges may go unchecked.
    const int w = frame.Width() / layout.columns, h = frame.Height() / layout.rows;
    const int x0 = (c % layout.columns) * w, y0 = (c / layout.columns) * h;
    int dark = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const Rgba8 p = frame.At(x, y);
        // Dark means the three channels sum to less than 240. The background colour set above sums
        // to about 510 and the ground to about 380, so neither is counted as figure.
        dark += p.r + p.g + p.b < 240;
      }
    EXPECT_GT(dark, w * h / 60) << "cell " << c << " (" << cells[size_t(c)].who << " " << cells[size_t(c)].action << ")";
  }
}

float Windup(const EnemyAnimationSet& s) { return s.swingTime; }

TEST(FighterSheetTest, EveryKindIdleRunWindupStrikeHurt) {
  const auto& sets = EnemyAnimationSets();
  // Takes the fourth entry, so the light sword needs at least four attack steps.
  const PlayerAttackStep& ls = PlayerAttackTriggers("LightSword")[3];
  std::vector<Cell> cells{{"LightSword", "", 0.5f},
                          {"LightSword", "RunningState", 0.1f},
                          {"LightSword", ls.trigger, ls.windupTime},
                          {"LightSword", ls.trigger, ls.hitTime},
                          {"LightSword", "BlockState", 0.4f}};
  // Each fighter adds five cells, exactly one row of the default layout; adding or dropping a cell
  // would shift every later row.
  for (const EnemyAnimationSet& s : sets) {
    cells.push_back({s.trigger, "", 0.5f});
    cells.push_back({s.trigger, "Running", 0.1f});
    cells.push_back({s.trigger, "Attack", Windup(s)});
    cells.push_back({s.trigger, "Attack", s.hitTime});
    cells.push_back({s.trigger, "Hurt", 0.07f});
  }
  RenderSheet(cells, "fighters_kinds.png");
}

TEST(FighterSheetTest, PlayerStanceAndStrikePerWeaponType) {
  std::vector<Cell> cells;
  for (const std::string& type : PlayerWeaponTypes()) {
    const auto& steps = PlayerAttackTriggers(type);
    // Each weapon type must have a step with combo index 1 and one marked as final, because both
    // search results are used directly.
    const PlayerAttackStep& opener = *std::find_if(steps.begin(), steps.end(), [](const PlayerAttackStep& s) { return s.comboIndex == 1; });
    const PlayerAttackStep& finisher = *std::find_if(steps.begin(), steps.end(), [](const PlayerAttackStep& s) { return s.finalAttack; });
    cells.push_back({type, "", 0.5f});
    cells.push_back({type, opener.trigger, opener.windupTime});
    cells.push_back({type, opener.trigger, opener.hitTime});
    cells.push_back({type, finisher.trigger, finisher.hitTime});
    // The katana and the daggers defend by a trigger, the other types by the blocking state.
    const char* defence = type == "Katana" ? "Parry" : type == "Daggers" ? "Evasion" : "BlockState";
    cells.push_back({type, defence, type == "Daggers" ? 0.22f : 0.1f});
  }
  RenderSheet(cells, "fighters_weapons.png");
}

// The four kinds side by side, large enough to judge the painted pieces.
TEST(FighterSheetTest, KindsCloseUp) {
  std::vector<Cell> cells;
  for (const char* who : {"LightSword", enemy_anim::kLightSwordsman, enemy_anim::kHeavySwordsman, enemy_anim::kDaggersEnemy})
    cells.push_back({who, "", 0.5f});
  // Four cells of 4.0 x 2.25 make 8 x 4.5 units, exactly 16:9 and about half the usual height, so
  // the figures appear roughly twice as large.
  RenderSheet(cells, "fighters_closeup.png", {2, 2, 4.0f, 2.25f});
}

}  // namespace
