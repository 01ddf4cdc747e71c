/*
 * Runs the settings panel and the castle lighting in headless worlds and checks them against the
 * saved record. In the panel tests a record may be stored first; then the scene is built, and each
 * toggle flip or direct call on the handler is checked in the store, the sound players, the
 * sprite's material and the lights. The castle tests store a record, build a castle and check that
 * its lights and materials follow the visual-effects flag. The order is fixed: the flags are read
 * while a scene is built, so a record has to be stored before that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../audio/sound_scene.h"
#include "audio/menues_sound_events_handler.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/preferences.h"
#include "engine/ui/toggle.h"
#include "frontend/castle_lights_control.h"
#include "frontend/lights_control.h"
#include "frontend/settings_toggles_handler.h"
#include "frontend/visual_effects_manager.h"

namespace {

using audio_test::Record;
using audio_test::SoundScene;

// Indexes of the sound players, in the order of the records given to OpenSettings. They hold only
// for lists that start with the theme and then the click; a test that leaves the theme out must
// not use them.
enum : size_t { kTheme, kClick };

// Reads the record back from the preferences, not from SaveSystem::saveData, so a change kept only
// in memory does not pass for a stored one.
Save StoredRecord(engine::Engine& e) {
  Save record;
  engine::FromJsonOverwrite(engine::Preferences::Of(e).GetString(kSavedDataKey), record);
  return record;
}

// The settings panel of the menu: the four toggles bound as the scene binds them, the menu's
// sounds and the visual-effects switch on a lit sprite with its lights.
struct SettingsPanel {
  // The pointers refer to objects of the scene built in OpenSettings, so the panel is of use only
  // while that SoundScene lives.
  SettingsTogglesHandler* handler = nullptr;
  MenuesSoundEventsHandler* sounds = nullptr;
  VisualEffectsManager* effects = nullptr;
  engine::GameObject* lights = nullptr;
  std::vector<engine::ui::Toggle*> toggles;  // blood, sound, music, visual effects
  // Kept here so that tests can compare the renderer's material with the very ones handed to the
  // effects manager.
  engine::MaterialPtr lit = engine::Material::MakeLit("Lit");
  engine::MaterialPtr plain = engine::Material::MakeUnlit("Plain");

  engine::SpriteRenderer* renderer() const { return effects->GetComponent<engine::SpriteRenderer>(); }
};

// Call before OpenSettings, which shows whatever record is in the store by then. Tests that skip
// it start without a stored record.
void StoreFlags(SoundScene& scene, bool blood, bool sound, bool music, bool effects) {
  Save record;
  record.bloodIsActivce = blood;
  record.soundsIsActive = sound;
  record.musicIsActive = music;
  record.visualEffectsIsActive = effects;
  engine::Preferences::Of(scene.world().engine()).SetString(kSavedDataKey, engine::ToJson(record));
}

SettingsPanel OpenSettings(SoundScene& scene, std::vector<Sound> sounds = {Record("MainMenuTheme", "Music", 10.0),
                                                                           Record("ButtonClickSound", "SFX", 0.2)}) {
  SettingsPanel p;
  // The lambda fills the local p by reference, which works because it has run by the time Build
  // returns.
  scene.Build(std::move(sounds), {}, [&](engine::Engine& e) {
    p.sounds = e.CreateObject("MenuSounds")->AddComponent<MenuesSoundEventsHandler>();
    engine::GameObject* wall = e.CreateObject("Wall");
    wall->AddComponent<engine::SpriteRenderer>();
    p.lights = e.CreateObject("Lights");
    p.effects = wall->AddComponent<VisualEffectsManager>();
    p.effects->lights = p.lights;
    p.effects->lightsMaterial = p.lit;
    p.effects->defaultMaterial = p.plain;
    engine::GameObject* panel = e.CreateObject("Settings");
    // The order matters: position i here is also the toggle's index in p.toggles, the flag's
    // position in the test cases and the operation bound below. A reordering has to be made in all
    // of them.
    const char* operations[] = {"BloodControl", "SoundControl", "MusicControl", "VisualEffectsControl"};
    for (const char* operation : operations) {
      auto* toggle = e.CreateObject(operation, panel->transform())->AddComponent<engine::ui::Toggle>();
      p.toggles.push_back(toggle);
    }
    p.handler = panel->AddComponent<SettingsTogglesHandler>();
    // No fixed argument is given, so the operation receives the toggle's new value.
    for (size_t i = 0; i < 4; ++i) p.toggles[i]->onValueChanged().AddOperation(p.handler, operations[i]);
    // These references are set after AddComponent, so the handler can't use them while it is being
    // added; it has to read them later in the build.
    p.handler->bloodToggle = p.toggles[0];
    p.handler->soundToggle = p.toggles[1];
    p.handler->musicToggle = p.toggles[2];
    p.handler->visualEffectsToggle = p.toggles[3];
    p.handler->menuesSoundEventsHandler = p.sounds;
    p.handler->visualEffectsManager = p.effects;
  });
  return p;
}

TEST(SettingsTogglesTest, TheTogglesShowTheSavedFlagsWithoutStoringOrRestartingAnything) {
  // The alternating rows give neighbouring toggles opposite values, so two neighbours bound to
  // each other's flags would show.
  const bool cases[][4] = {{true, true, true, true}, {false, true, false, true}, {true, false, true, false},
                           {false, false, false, false}};
  for (const auto& flags : cases) {
    SoundScene scene;
    StoreFlags(scene, flags[0], flags[1], flags[2], flags[3]);
    // The raw text is compared, so a change to any stored field would show, not just to the four
    // flags.
    const std::string stored = engine::Preferences::Of(scene.world().engine()).GetString(kSavedDataKey);
    SettingsPanel p = OpenSettings(scene);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p.toggles[i]->isOn(), flags[i]) << "toggle " << i;
    EXPECT_EQ(engine::Preferences::Of(scene.world().engine()).GetString(kSavedDataKey), stored);
    EXPECT_EQ(scene.player(kTheme).isPlaying(), flags[2]);
    EXPECT_EQ(p.renderer()->material(), flags[3] ? p.lit : p.plain);
    EXPECT_EQ(p.lights->activeSelf(), flags[3]);
    EXPECT_EQ(scene.world().log().Captured().size(), 0u);
  }
}

TEST(SettingsTogglesTest, EveryFlipIsStoredAtOnce) {
  const struct {
    size_t toggle;
    // A pointer to member lets one loop check the same flag in the stored record and in
    // SaveSystem::saveData.
    bool Save::*flag;
  } cases[] = {{0, &Save::bloodIsActivce}, {1, &Save::soundsIsActive}, {2, &Save::musicIsActive},
               {3, &Save::visualEffectsIsActive}};
  for (const auto& c : cases) {
    for (bool value : {false, true}) {
      SoundScene scene;
      // All four flags start at the opposite value, which makes the assignment below a real change
      // and the count meaningful: for value false, four true flags become three true and one
      // false, so changed is 1.
      StoreFlags(scene, !value, !value, !value, !value);
      SettingsPanel p = OpenSettings(scene);
      p.toggles[c.toggle]->isOn(value);  // as a tap does
      const Save stored = StoredRecord(scene.world().engine());
      EXPECT_EQ(stored.*c.flag, value) << "toggle " << c.toggle;
      EXPECT_EQ(SaveSystem::saveData.*c.flag, value);
      // Only the flipped flag changed.
      int changed = 0;
      for (const auto& other : cases) changed += (stored.*other.flag == value);
      EXPECT_EQ(changed, 1) << "toggle " << c.toggle;
    }
  }
}

TEST(SettingsTogglesTest, MusicOffStopsTheThemeAndOnStartsItFromTheBeginning) {
  SoundScene scene;
  SettingsPanel p = OpenSettings(scene, {Record("MainMenuTheme", "Music", 1.0), Record("ButtonClickSound", "SFX", 0.2)});
  ASSERT_TRUE(scene.player(kTheme).isPlaying());
  // The theme lasts 1.0 s. It plays 0.8 s, is off for 0.3 s, then runs 0.6 s after the restart:
  // from the beginning it stands at 0.6 s and still plays, while a resumed one would have needed
  // 1.4 s. Another 0.6 s makes 1.2 s, past its end.
  scene.world().StepSeconds(0.8);
  p.handler->MusicControl(false);
  EXPECT_FALSE(scene.player(kTheme).isPlaying());
  scene.world().StepSeconds(0.3);
  p.handler->MusicControl(true);
  scene.world().StepSeconds(0.6);
  EXPECT_TRUE(scene.player(kTheme).isPlaying()) << "a resumed theme would have ended 0.2 s in";
  scene.world().StepSeconds(0.6);
  EXPECT_FALSE(scene.player(kTheme).isPlaying()) << "the one-second theme has played through";
  p.handler->MusicControl(true);
  EXPECT_TRUE(scene.player(kTheme).isPlaying()) << "on starts it whatever played before";
}

TEST(SettingsTogglesTest, SoundOffSilencesTheClicksButNotTheTheme) {
  SoundScene scene;
  SettingsPanel p = OpenSettings(scene);
  p.toggles[1]->isOn(false);
  // No time is stepped between the click and the check, so the 0.2 s sound can't have run out: not
  // playing means it never started.
  p.sounds->ButtonClickSound();
  EXPECT_FALSE(scene.player(kClick).isPlaying());
  EXPECT_TRUE(scene.player(kTheme).isPlaying());
  p.toggles[1]->isOn(true);
  p.sounds->ButtonClickSound();
  EXPECT_TRUE(scene.player(kClick).isPlaying());
}

TEST(SettingsTogglesTest, VisualEffectsSwitchTheMenuSpriteAndLightsAtOnce) {
  SoundScene scene;
  SettingsPanel p = OpenSettings(scene);
  // Nothing is stepped after a flip, so the material and the lights have to change within the call
  // itself.
  p.toggles[3]->isOn(false);
  EXPECT_EQ(p.renderer()->material(), p.plain);
  EXPECT_FALSE(p.lights->activeSelf());
  p.toggles[3]->isOn(true);
  EXPECT_EQ(p.renderer()->material(), p.lit);
  EXPECT_TRUE(p.lights->activeSelf());
}

TEST(SettingsTogglesTest, AMissingThemeOrRegistryIsSkippedWithALogLine) {
  SoundScene scene;
  SettingsPanel p = OpenSettings(scene, {Record("ButtonClickSound", "SFX", 0.2)});
  p.handler->MusicControl(false);
  p.handler->MusicControl(true);
  EXPECT_TRUE(StoredRecord(scene.world().engine()).musicIsActive) << "stored all the same";
  EXPECT_EQ(scene.world().log().Count("Sound: MainMenuTheme Not found!"), 3) << "the menu's start and two flips";

  SettingsTogglesHandler* bare = nullptr;
  scene.world().Build([&](engine::Engine& e) { bare = e.CreateObject("Settings")->AddComponent<SettingsTogglesHandler>(); });
  EXPECT_EQ(scene.world().log().Count("no bloodToggle referenced"), 1);
  // Called directly, since this handler has no toggles to flip. The music flag was stored as true
  // just above, so finding it false afterwards proves a new write.
  bare->MusicControl(false);
  bare->SoundControl(false);
  bare->VisualEffectsControl(false);
  // The log still holds the first panel's lines, so a count of 1 also means that the complete
  // panel never logged this message.
  EXPECT_EQ(scene.world().log().Count("no AudioManager in the scene"), 1);
  const Save stored = StoredRecord(scene.world().engine());
  EXPECT_FALSE(stored.musicIsActive || stored.soundsIsActive || stored.visualEffectsIsActive)
      << "a switch is stored even where the scene lacks its SaveSystem";
  EXPECT_EQ(scene.world().log().Count("no menuesSoundEventsHandler referenced"), 1);
  EXPECT_EQ(scene.world().log().Count("no visualEffectsManager referenced"), 1);
}

// A castle as its scene has it: the light object, four main sprites and the background sprite.
struct Castle {
  CastleLightsControl* control = nullptr;
  std::vector<engine::SpriteRenderer*> main;
  engine::SpriteRenderer* background = nullptr;
  engine::GameObject* torch = nullptr;
};

// The caller makes the materials, to compare them with the renderers' later, and stores the record
// beforehand.
Castle OpenCastle(GameWorld& world, const engine::MaterialPtr& mainLit, const engine::MaterialPtr& backgroundLit,
                  const engine::MaterialPtr& plain) {
  Castle c;
  world.Build([&](engine::Engine& e) {
    e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
    engine::GameObject* lights = e.CreateObject("CastleLights");
    c.control = lights->AddComponent<CastleLightsControl>();
    c.control->mainMaterial = mainLit;
    c.control->backgroundMaterial = backgroundLit;
    c.control->defaultMaterial = plain;
    EXPECT_EQ(c.control->mainSprites.size(), 4u) << "four empty entries to fill";
    // Bounded by the component's own list, so a count other than four fails the expectation above
    // without writing past the end.
    for (size_t i = 0; i < c.control->mainSprites.size(); ++i) {
      engine::GameObject* sprite = e.CreateObject("Main" + std::to_string(i));
      c.main.push_back(sprite->AddComponent<engine::SpriteRenderer>());
      c.control->mainSprites[i] = sprite;
    }
    engine::GameObject* background = e.CreateObject("Background");
    c.background = background->AddComponent<engine::SpriteRenderer>();
    c.control->backgroundSprite = background;
    c.torch = e.CreateObject("TorchLight");
    // The torch is not referenced by the castle's control; its own LightsControl has to switch it
    // off.
    c.torch->AddComponent<LightsControl>();
  });
  return c;
}

TEST(CastleLightsTest, TheSavedSettingLightsTheCastleOrLeavesItPlain) {
  for (bool on : {true, false}) {
    GameWorld world;
    Save record;
    record.visualEffectsIsActive = on;
    engine::Preferences::Of(world.engine()).SetString(kSavedDataKey, engine::ToJson(record));
    // The main and background sprites get different lit materials, so a mix-up of the two would
    // show.
    const auto mainLit = engine::Material::MakeLit("Main");
    const auto backgroundLit = engine::Material::MakeLit("Background");
    const auto plain = engine::Material::MakeUnlit("Plain");
    Castle c = OpenCastle(world, mainLit, backgroundLit, plain);
    EXPECT_EQ(c.control->gameObject()->activeSelf(), on);
    for (engine::SpriteRenderer* r : c.main) EXPECT_EQ(r->material(), on ? mainLit : plain) << "on " << on;
    EXPECT_EQ(c.background->material(), on ? backgroundLit : plain);
    EXPECT_EQ(c.torch->activeSelf(), on);
    world.Step(5);
    EXPECT_EQ(c.torch->activeSelf(), on) << "a light switched off stays off for the scene";
    EXPECT_EQ(world.log().Captured().size(), 0u);
  }
}

TEST(CastleLightsTest, AnEmptySpriteEntryIsSkippedWithALogLine) {
  GameWorld world;
  world.Build([&](engine::Engine& e) {
    e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
    e.CreateObject("CastleLights")->AddComponent<CastleLightsControl>();
  });
  // Four empty main entries and the empty background sprite log one line each: 4 + 1 = 5.
  EXPECT_EQ(world.log().Count("a castle sprite without a sprite renderer"), 5);
}

}  // namespace
