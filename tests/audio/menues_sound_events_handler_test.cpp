/*
 * Checks the component that plays the main menu's theme and its click sounds through the registry.
 * OpenMenu builds a scene with a handler, a registry and saved settings; the theme is started
 * during creation, so the music setting must be stored beforehand. Clicks follow a copy of the
 * settings that the handler refreshes only when LoadSavedData is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/menues_sound_events_handler.h"
#include "sound_scene.h"

namespace {

using audio_test::Record;
using audio_test::SoundScene;

// These positions must stay in step with the list in MenuSounds.
enum : size_t { kTheme, kClick, kWeaponChange };

std::vector<Sound> MenuSounds() {
  return {Record("MainMenuTheme", "Music", 10.0, 0.6f, true), Record("ButtonClickSound", "SFX", 0.2),
          Record("WeaponChangeSound", "SFX", 0.2)};
}

// The handler sits ahead of the registry in the scene: the registry's creation order puts it first.
MenuesSoundEventsHandler* OpenMenu(SoundScene& scene, std::vector<Sound> sounds = MenuSounds()) {
  MenuesSoundEventsHandler* handler = nullptr;
  scene.Build(std::move(sounds), [&](engine::Engine& e) {
    handler = e.CreateObject("MenuSounds")->AddComponent<MenuesSoundEventsHandler>();
  });
  return handler;
}

TEST(MenuesSoundEventsTest, TheMenuThemeStartsOnCreationWhenMusicIsOn) {
  for (bool music : {true, false}) {
    // The setting is read at creation, so each value needs a scene of its own.
    SoundScene scene;
    scene.StoreSettings(music, /*soundsIsActive=*/true);
    OpenMenu(scene);
    EXPECT_EQ(scene.player(kTheme).isPlaying(), music) << "music " << music;
    EXPECT_EQ(scene.world().log().Captured().size(), 0u);
  }
}

TEST(MenuesSoundEventsTest, ClicksFollowTheSoundSettingOnceReloaded) {
  SoundScene scene;
  scene.StoreSettings(/*musicIsActive=*/true, /*soundsIsActive=*/false);
  MenuesSoundEventsHandler* handler = OpenMenu(scene);
  handler->ButtonClickSound();
  handler->WeaponChangeSound();
  // With the sound off the click does not start its player at all, rather than playing it muted.
  EXPECT_FALSE(scene.player(kClick).isPlaying());
  EXPECT_FALSE(scene.player(kWeaponChange).isPlaying());

  // Changing and saving the shared data does not reach the handler, which goes on using the copy
  // it loaded earlier.
  SaveSystem::saveData.soundsIsActive = true;
  SaveSystem::Instance()->Save();
  handler->ButtonClickSound();
  EXPECT_FALSE(scene.player(kClick).isPlaying()) << "the private copy holds until reloaded";

  ASSERT_TRUE(handler->CallOperation("LoadSavedData"));
  ASSERT_TRUE(handler->CallOperation("ButtonClickSound"));
  ASSERT_TRUE(handler->CallOperation("WeaponChangeSound"));
  EXPECT_TRUE(scene.player(kClick).isPlaying());
  EXPECT_TRUE(scene.player(kWeaponChange).isPlaying());
}

TEST(MenuesSoundEventsTest, MissingRecordsAndRegistryOnlyLog) {
  SoundScene scene;
  // The registry exists but holds no records, so starting the theme during creation ends in one
  // log line.
  MenuesSoundEventsHandler* handler = OpenMenu(scene, {});
  EXPECT_EQ(scene.world().log().Count("Sound: MainMenuTheme Not found!"), 1);

  // The second scene has a save system but no registry. The handler is assigned anew, because the
  // earlier one went with its scene.
  scene.world().Build([&](engine::Engine& e) {
    e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
    handler = e.CreateObject("MenuSounds")->AddComponent<MenuesSoundEventsHandler>();
  });
  handler->WeaponChangeSound();
  EXPECT_EQ(scene.world().log().Count("no AudioManager in the scene"), 2) << "the theme and the click";
}

}  // namespace
