// Screenshots of the armory panel in the main menu under a private display, in English and
// Russian with each weapon type, at 1920 x 1080 and on a long phone (2400 x 1080). Set
// STEELWAVE_SCREENSHOT_DIR to keep them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../game/game_test_world.h"
#include "armory/purchase_item.h"
#include "armory/snap_scrolling.h"
#include "content/frontend/menu_scenes.h"
#include "enemies/golden_coins_counter.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/ui/dropdown.h"
#include "frontend/menues_animation_events_handler.h"
#include "localization/language_manager_wrapper.h"
#include "support/output_folder.h"
#include "support/virtual_display.h"

namespace {

struct Size {
  int width, height;
};

void ShootArmory(Size size) {
  std::unique_ptr<engine::DesktopShell> shell;
  bool opened = false;
  gametest::GameTestWorld w([&](engine::Engine& e) {
    engine::DesktopShellOptions options;
    options.vsync = false;
    options.fixedFrameTime = 0.02f;
    options.width = size.width;
    options.height = size.height;
    shell = std::make_unique<engine::DesktopShell>(e, options);
    opened = shell->Open();
  });
  // The window closes before the world it draws goes, on every way out of here.
  struct CloseFirst {
    std::unique_ptr<engine::DesktopShell>& shell;
    ~CloseFirst() { shell.reset(); }
  } closeFirst{shell};
  if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
  engine::Engine& e = w.engine();
  engine::Preferences::Of(e).SetInt("GoldenCoinsAmount", 1250);
  content::menus::RegisterMenuScenes(e, w.content);
  ASSERT_TRUE(e.OpenScene("MainMenu"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(shell->Frame());
  auto* panels = e.FindObjectOfType<MenuesAnimationEventsHandler>();
  ASSERT_TRUE(panels);
  panels->SetMenu(MenuesAnimationEventsHandler::kArmory);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(shell->Frame());
  engine::Transform* typeFilter = panels->armory->transform()->Find("Filters/TypeFilter");
  ASSERT_TRUE(typeFilter);
  auto* type = typeFilter->gameObject()->GetComponent<engine::ui::Dropdown>();

  const char* types[] = {"light", "heavy", "daggers", "katana"};
  for (const char* language : {"en_US", "ru_RU"}) {
    // As the settings' language buttons switch it.
    auto* wrapper = e.FindObjectOfType<LanguageManagerWrapper>(true);
    if (!wrapper) wrapper = e.CreateObject("LanguageSwitch")->AddComponent<LanguageManagerWrapper>();
    wrapper->SwitchLanguage(language);
    for (int t = 0; t < 4; ++t) {
      type->Choose(t);
      // The second weapon in the middle: it is for sale, so its price shows.
      for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell->Frame());
      if (SnapScrolling* carousel = SnapScrolling::Instance())
        if (auto* content = static_cast<engine::RectTransform*>(carousel->transform()))
          content->anchoredPosition({-290.0f, 0.0f});
      for (int i = 0; i < 90; ++i) ASSERT_TRUE(shell->Frame());
      const std::string name = "armory_" + std::to_string(size.width) + "x" + std::to_string(size.height) + "_" +
                               language + "_" + types[t] + ".png";
      shell->CaptureNextFrame(testsupport::OutputPath(name));
      ASSERT_TRUE(shell->Frame());
      EXPECT_TRUE(shell->lastScreenshotSaved()) << name;
      EXPECT_EQ(shell->lastCapture().Width(), size.width);
    }
  }
  // The type filter's list open, over the hidden rarity filter.
  type->Show();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell->Frame());
  const std::string name = "armory_" + std::to_string(size.width) + "x" + std::to_string(size.height) + "_list.png";
  shell->CaptureNextFrame(testsupport::OutputPath(name));
  ASSERT_TRUE(shell->Frame());
  EXPECT_TRUE(shell->lastScreenshotSaved()) << name;
  type->Hide();

  // Bought: the mark on the katana, no price; then a legendary one too dear for what is left.
  auto* purchase = e.FindObjectOfType<PurchaseItem>();
  ASSERT_TRUE(purchase);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
  purchase->Purchase();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
  const std::string prefix = "armory_" + std::to_string(size.width) + "x" + std::to_string(size.height);
  shell->CaptureNextFrame(testsupport::OutputPath(prefix + "_bought.png"));
  ASSERT_TRUE(shell->Frame());
  auto* rarity = panels->armory->transform()->Find("Filters/RarityFilter")->gameObject()->GetComponent<engine::ui::Dropdown>();
  rarity->Choose(3);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
  purchase->Purchase();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell->Frame());
  shell->CaptureNextFrame(testsupport::OutputPath(prefix + "_not_enough.png"));
  ASSERT_TRUE(shell->Frame());
  EXPECT_TRUE(shell->lastScreenshotSaved());
}

TEST(ArmoryLookTest, BothLanguagesEveryTypeAt1920x1080) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  ShootArmory({1920, 1080});
}

TEST(ArmoryLookTest, BothLanguagesEveryTypeOnALongPhone) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  ShootArmory({2400, 1080});
}

TEST(ArmoryLookTest, BothLanguagesEveryTypeOnATablet) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  ShootArmory({1024, 768});
}

}  // namespace
