/*
 * Builds the tutorial's pause card and runs its two sound switches. The card is a dimming backdrop
 * and a panel whose column holds the title, two buttons and two switches. The buttons, and the
 * back action, call the TutorialManager's operations by name, while the switches call
 * TutorialSoundSwitches on the card itself. A flip goes two ways: into the saved flag through
 * Profile, and to the audio registry's sources, which are muted or unmuted.
 */
#include "content/hud/tutorial_pause.h"

#include <string>

#include "audio/audio_manager.h"
#include "content/hud/hud_art.h"
#include "content/hud/hud_widgets.h"
#include "content/hud/tutorial_ui.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_factory.h"
#include "match/tutorial_manager.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"

namespace hud {
namespace {

constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.72f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.35f, 1.0f};
constexpr glm::vec2 kPanelSize{900.0f, 820.0f};
constexpr float kPanelPadding = 40.0f;
constexpr float kPanelSpacing = 20.0f;
// As tall as a finger needs in a phone's browser.
constexpr glm::vec2 kSwitchSize{640.0f, 124.0f};
// The numbers below are positions in the language tables named here, so they must change together
// with those tables.
constexpr const char* kPauseMenuTable = "PauseMenu";
constexpr int kPausedTitle = 0;
constexpr int kResumeCaption = 1;
constexpr const char* kSettingsTable = "Settings";
constexpr int kSoundCaption = 2;
constexpr int kMusicCaption = 3;

// The registry's music records carry "Music" in their group label.
bool IsMusic(const Sound& sound) { return sound.tag.find("Music") != std::string::npos; }

// Every caller here passes a zero offset, since the panel's StackLayout arranges the buttons.
engine::ui::Button* CardButton(engine::Engine& e, const HudArt& art, engine::GameObject* panel, const char* name,
                               glm::vec2 offset, const char* face, const char* icon, const std::string& caption,
                               const char* table, int index) {
  engine::GameObject* button = MenuButton(e, art, name, panel, offset, face, icon, caption);
  // Relies on MenuButton naming its caption child "Label"; the result of Find is used without a
  // test.
  Localize(button->transform()->Find("Label")->gameObject(), table, index);
  return button->GetComponent<engine::ui::Button>();
}

engine::ui::Toggle* Switch(engine::Engine& e, engine::GameObject* panel, const char* name, const std::string& caption,
                           int index) {
  engine::ui::WidgetLook look;
  look.fontSize = 44.0f;
  engine::GameObject* row = AnchoredRect(e, name, panel, {0.5f, 0.5f}, {0.0f, 0.0f}, kSwitchSize);
  engine::GameObject* toggle = engine::ui::CreateToggle(e, row->transform(), std::string(name) + "Toggle", caption, look);
  RectOf(toggle)->sizeDelta(kSwitchSize);
  // The factory's plain caption is hidden and a rich-text one put in its place, because Localize
  // works on a rich-text label. It starts 92 from the left and gets the remaining 640 - 92 = 548.
  // If there is no child of that name, the plain caption stays as it is.
  if (engine::Transform* plain = toggle->transform()->Find("Label")) {
    plain->gameObject()->SetActive(false);
    engine::GameObject* label =
        AnchoredRect(e, "Caption", toggle, {0.0f, 0.5f}, {92.0f, 0.0f}, {kSwitchSize.x - 92.0f, kSwitchSize.y});
    AddRichLabel(label, caption, LabelStyle{44.0f, "Roboto-Regular", glm::vec4(1.0f), engine::HorizontalAlignment::Left});
    Localize(label, kSettingsTable, index);
  }
  return toggle->GetComponent<engine::ui::Toggle>();
}

}  // namespace

void TutorialSoundSwitches::Awake() {
  ::Save saved;
  // Without a save system the switches take the values of a default Save.
  if (SaveSystem* saves = SaveSystem::Instance()) saves->Load(saved);
  // Set without notifying, so showing the saved state does not itself store a flag or mute
  // anything.
  if (engine::ui::Toggle* t = soundToggle.get()) t->SetIsOnWithoutNotify(saved.soundsIsActive);
  if (engine::ui::Toggle* t = musicToggle.get()) t->SetIsOnWithoutNotify(saved.musicIsActive);
}

// The switch says "on" while the sources are told "muted", hence the negation: false stores
// soundsIsActive as false and mutes every sound whose tag lacks "Music".
void TutorialSoundSwitches::SoundControl(bool toggleValue) {
  Store(&::Save::soundsIsActive, toggleValue);
  MuteRegistry(false, !toggleValue);
}

void TutorialSoundSwitches::MusicControl(bool toggleValue) {
  Store(&::Save::musicIsActive, toggleValue);
  MuteRegistry(true, !toggleValue);
}

// The pointer to member lets both switches share one way of storing; it says which flag of Save to
// write.
void TutorialSoundSwitches::Store(bool ::Save::*flag, bool value) { Profile::SetSwitch(engine(), flag, value); }

void TutorialSoundSwitches::MuteRegistry(bool music, bool muted) {
  AudioManager* registry = AudioManager::Instance();
  if (!registry) return;
  // Only sounds of the asked kind are touched, so the two switches stay independent. A sound
  // without a source is skipped.
  for (Sound& sound : registry->sounds)
    if (IsMusic(sound) == music && sound.source) sound.source->mute(muted);
}

engine::GameObject* BuildTutorialPauseCard(engine::Engine& e, const HudArt& art, engine::GameObject* parent,
                                           TutorialManager* manager) {
  engine::GameObject* card = StretchedRect(e, "TutorialPause", parent);
  // There is no picture, only a colour, but it takes pointers, so presses beside the panel do not
  // reach what lies below.
  AddImage(StretchedRect(e, "Backdrop", card), nullptr, true, kBackdrop);
  engine::GameObject* panel = AnchoredRect(e, "Panel", card, {0.5f, 0.5f}, {0.0f, 0.0f}, kPanelSize);
  AddImage(panel, art.Get("panel"), true);
  // Title, buttons and switches from the top, the panel as tall as they need.
  auto* column = panel->AddComponent<engine::ui::StackLayout>();
  column->padding({0.0f, 0.0f, kPanelPadding, kPanelPadding});
  column->spacing(kPanelSpacing);
  // Children keep their own widths: 460 for the buttons, 640 for the switches.
  column->stretchAcross(false);
  column->fit(true);
  engine::GameObject* title = AnchoredRect(e, "Title", panel, {0.5f, 1.0f}, {0.0f, -40.0f}, {760.0f, 110.0f});
  AddRichLabel(title, "Paused", LabelStyle{84.0f, "RobotoCondensed-Bold", kGold});
  Localize(title, kPauseMenuTable, kPausedTitle);

  // Operations are looked up by name on this target, so the strings below must match names the
  // manager registers.
  const engine::Ref<engine::Behaviour> target(manager);
  engine::ui::Button* resume = CardButton(e, art, panel, "ResumeButton", {0.0f, 0.0f}, "button_blue", "arrow_right",
                                          "Resume", kPauseMenuTable, kResumeCaption);
  resume->onClick().AddOperation(target, "ResumeTutorial");
  // Keys and a controller work the card alone while it is up; back resumes, as Resume does.
  auto* scope = card->AddComponent<engine::ui::FocusScope>();
  scope->firstFocus = resume->gameObject();
  scope->onBack().AddOperation(target, "ResumeTutorial");
  CardButton(e, art, panel, "SkipButton", {0.0f, 0.0f}, "button_grey", "home", "Skip tutorial",
             "Tutorial", kTutorialSkipEntry)
      ->onClick()
      .AddOperation(target, "SkipTutorial");

  auto* switches = card->AddComponent<TutorialSoundSwitches>();
  const engine::Ref<engine::Behaviour> switchTarget(switches);
  switches->soundToggle = Switch(e, panel, "Sound", "Sound", kSoundCaption);
  switches->musicToggle = Switch(e, panel, "Music", "Music", kMusicCaption);
  switches->soundToggle->onValueChanged().AddOperation(switchTarget, "SoundControl");
  switches->musicToggle->onValueChanged().AddOperation(switchTarget, "MusicControl");

  // Hidden only after everything is built and wired. With a null manager the card is still
  // returned, but nobody is given it to show.
  card->SetActive(false);
  if (manager) manager->pauseCard = card;
  return card;
}

// These names must stay the same as the strings given to AddOperation above; renaming one side
// alone breaks the switch.
ENGINE_OPERATIONS(TutorialSoundSwitches) {
  ops.Add("SoundControl", &TutorialSoundSwitches::SoundControl);
  ops.Add("MusicControl", &TutorialSoundSwitches::MusicControl);
}

}  // namespace hud
