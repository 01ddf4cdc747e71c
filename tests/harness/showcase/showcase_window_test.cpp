#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "harness/showcase/showcase_scene.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/store/shipped_files.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "support/virtual_display.h"

namespace {

glm::vec2 Centre(engine::Engine& e, const char* name) {
  engine::GameObject* o = e.Find(name);
  if (!o) return glm::vec2(-1.0f);
  glm::vec3 c[4];
  static_cast<engine::RectTransform*>(o->transform())->GetWorldCorners(c);
  return glm::vec2(c[0] + c[2]) * 0.5f;
}

// The showcase in a window, worked the way a player would: a toggle flipped by a tap, the weapon
// row dragged, the keyboard's focus given, the type filter opened by a tap. With
// STEELWAVE_SCREENSHOT_DIR set the frame is kept as showcase_widgets.png, at 1920 x 1080 when the
// display is that large.
TEST(ShowcaseWindow, ShowsEveryWidgetWorkedByPointerAndKeyboard) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  const char* dir = std::getenv("STEELWAVE_SCREENSHOT_DIR");
  engine::TestWorld world;
  engine::Engine& e = world.engine();
  auto* input = e.AddSystem<engine::Input>();
  e.AddSystem<engine::ui::UiSystem>(e);
  e.AddSystem<engine::ui::EventSystem>();
  e.AddSystem<engine::RenderSystem>();
  engine::DesktopShellOptions options;
  options.width = dir ? 1920 : 1280;
  options.height = dir ? 1080 : 720;
  options.vsync = false;
  options.fixedFrameTime = 1.0f / 60.0f;
  engine::DesktopShell shell(e, options);
  if (!shell.Open()) GTEST_SKIP() << "no GL 3.3 context on this display";
  engine::ShippedFiles::InstallFolder(e, std::string(STEELWAVE_SOURCE_DIR) + "/assets");
  RegisterShowcaseScene(e);
  ASSERT_TRUE(e.OpenScene(kShowcaseScene));
  ASSERT_TRUE(shell.Frame());

  engine::ScriptedInput script(*input);
  script.Press(0, Centre(e, "Music"));
  script.Release(0);
  const glm::vec2 row = Centre(e, "Weapon Row");
  script.Press(1, row);
  script.Drag(1, {row, row - glm::vec2(float(options.width) * 0.3f, 0.0f)}, 10);
  script.Release(1);
  script.Key(engine::KeyCode::Down);
  script.Idle(20);
  script.Press(0, Centre(e, "Type Filter"));
  script.Release(0);
  while (!script.done()) {
    script.Feed();
    ASSERT_TRUE(shell.Frame());
  }
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell.Frame());

  EXPECT_TRUE(e.Find("Music")->GetComponent<engine::ui::Toggle>()->isOn());
  auto* filter = e.Find("Type Filter")->GetComponent<engine::ui::Dropdown>();
  EXPECT_TRUE(filter->IsExpanded());
  EXPECT_LT(e.Find("Weapon Row")->GetComponent<engine::ui::ScrollRect>()->contentPosition().x, -100.0f);
  // The keyboard took the focus to the first switch; the tap then carried it to the filter,
  // whose list hands it to the chosen row.
  ASSERT_NE(engine::ui::EventSystem::Of(e)->focused(), nullptr);
  EXPECT_EQ(engine::ui::EventSystem::Of(e)->focused()->name(), "Item 0: Light Sword");

  const std::string path = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/showcase_widgets.png";
  shell.CaptureNextFrame(path);
  ASSERT_TRUE(shell.Frame());
  EXPECT_TRUE(shell.lastScreenshotSaved()) << path;
  EXPECT_FALSE(world.log().HasErrors());
  int clipped = 0;
  for (const engine::DrawItem& item : engine::RenderSystem::Of(e)->lastDrawList().items()) clipped += item.clipped;
  EXPECT_GT(clipped, 20) << "the row's icons and the open list are drawn through their masks";
}

}  // namespace
