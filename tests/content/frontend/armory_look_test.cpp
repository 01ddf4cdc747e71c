// Screenshots of the armory panel in the main menu under a private display: with gold, in English
// and Russian with each weapon type, a buy asking its second tap, bought and too dear; and as a
// fresh save finds it, with no gold. At 1920 x 1080, on long phones (2400 x 1080, 2520 x 1080)
// and on a tablet (1024 x 768). Set STEELWAVE_SCREENSHOT_DIR to keep them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../game/game_test_world.h"
#include "armory/armory_buttons.h"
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

void ShootArmory(Size size, int gold) {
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
  if (gold > 0) engine::Preferences::Of(e).SetInt("GoldenCoinsAmount", gold);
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

  const std::string prefix = "armory_" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                             (gold > 0 ? "" : "_fresh");
  const auto shoot = [&](const std::string& name) {
    shell->CaptureNextFrame(testsupport::OutputPath(prefix + "_" + name + ".png"));
    ASSERT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved()) << name;
    EXPECT_EQ(shell->lastCapture().Width(), size.width);
  };
  auto* buttons = e.FindObjectOfType<ArmoryButtons>();
  ASSERT_TRUE(buttons);
  if (gold == 0) {
    // The start sword in hand, the next one too dear; a tap says so.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(shell->Frame());
    shoot("start");
    if (SnapScrolling* carousel = SnapScrolling::Instance())
      static_cast<engine::RectTransform*>(carousel->transform())->anchoredPosition({-290.0f, 0.0f});
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(shell->Frame());
    buttons->PressBuy();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell->Frame());
    shoot("short");
    return;
  }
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
      shoot(std::string(language) + "_" + types[t]);
    }
  }
  // The type filter's list open, over the hidden rarity filter.
  type->Show();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell->Frame());
  shoot("list");
  type->Hide();

  // Bought: the mark on the katana, no price; then a legendary one too dear for what is left.
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
  buttons->PressBuy();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(shell->Frame());
  shoot("asking");
  buttons->PressBuy();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
  shoot("bought");
  auto* rarity = panels->armory->transform()->Find("Filters/RarityFilter")->gameObject()->GetComponent<engine::ui::Dropdown>();
  rarity->Choose(3);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
  buttons->PressBuy();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell->Frame());
  shoot("not_enough");
}

constexpr int kSomeGold = 1250;

TEST(ArmoryLookTest, BothLanguagesEveryTypeAt1920x1080) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  ShootArmory({1920, 1080}, kSomeGold);
}

TEST(ArmoryLookTest, BothLanguagesEveryTypeOnALongPhone) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  ShootArmory({2400, 1080}, kSomeGold);
}

TEST(ArmoryLookTest, BothLanguagesEveryTypeOnAWidePhone) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  ShootArmory({2520, 1080}, kSomeGold);
}

TEST(ArmoryLookTest, BothLanguagesEveryTypeOnATablet) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  ShootArmory({1024, 768}, kSomeGold);
}

TEST(ArmoryLookTest, AFreshSaveWithNoGoldOnEveryShape) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  for (const Size size : {Size{1920, 1080}, Size{2400, 1080}, Size{2520, 1080}, Size{1024, 768}}) {
    SCOPED_TRACE(size.width);
    ShootArmory(size, 0);
  }
}

}  // namespace
