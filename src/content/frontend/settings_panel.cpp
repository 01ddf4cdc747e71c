#include "content/frontend/settings_panel.h"

#include <memory>

#include "content/hud/hud_widgets.h"
#include "content/frontend/menu_art.h"
#include "content/frontend/menu_widgets.h"
#include "content/frontend/save_rows.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_factory.h"
#include "frontend/privacy_policy_button.h"
#include "frontend/settings_toggles_handler.h"
#include "localization/language_manager.h"
#include "localization/language_manager_wrapper.h"
#include "localization/languages_ui_manager.h"

namespace content::menus {

namespace {

constexpr const char* kSettingsTable = "Settings";
constexpr int kTitle = 0;
constexpr int kBlood = 1;
constexpr int kSound = 2;
constexpr int kMusic = 3;
constexpr int kVisualEffects = 4;
constexpr int kLanguage = 5;
constexpr int kEnglish = 6;
constexpr int kRussian = 7;
constexpr int kEffectsNote = 8;
constexpr int kBack = 9;
constexpr int kNextMatchNote = 10;
constexpr const char* kMainMenuTable = "MainMenu";
constexpr int kPrivacyPolicy = 4;

// As tall as the reference screen's safe area leaves with a phone's insets, for the rows' column.
constexpr glm::vec2 kCardSize{1600.0f, 980.0f};
constexpr glm::vec4 kDim{0.02f, 0.03f, 0.07f, 0.6f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.35f, 1.0f};
constexpr glm::vec4 kNote{0.72f, 0.77f, 0.9f, 1.0f};
constexpr glm::vec4 kLanguageFace{0.2f, 0.23f, 0.31f, 1.0f};
constexpr glm::vec4 kLanguageChosen{0.86f, 0.6f, 0.16f, 1.0f};
constexpr glm::vec2 kLanguageButtonSize{280.0f, 96.0f};

engine::ui::WidgetLook ToggleLook(const MenuArt& art) {
  engine::ui::WidgetLook look;
  look.panel = art.Get("box");
  look.check = art.Get("check");
  look.rowColor = {0.2f, 0.23f, 0.31f, 1.0f};
  look.fontSize = 44.0f;
  return look;
}

// The selector's highlight sits behind the chosen language; "Direction" 0 English, 1 Russian.
std::shared_ptr<const engine::AnimatorController> LanguageSelectorController() {
  auto english = std::make_shared<engine::AnimationClip>("ChooseEnglish");
  english->Active("English/Chosen", {{0.0f, true}}).Active("Russian/Chosen", {{0.0f, false}});
  english->Scale("English", {{0.0f, 0.9f}, {0.12f, 1.06f}, {0.22f, 1.0f}});
  auto russian = std::make_shared<engine::AnimationClip>("ChooseRussian");
  russian->Active("English/Chosen", {{0.0f, false}}).Active("Russian/Chosen", {{0.0f, true}});
  russian->Scale("Russian", {{0.0f, 0.9f}, {0.12f, 1.06f}, {0.22f, 1.0f}});
  auto c = std::make_shared<engine::AnimatorController>("LanguageSelector");
  c->AddInt(LanguagesUIManager::kDirectionParameter);
  c->AddState(0, {"English", "", english});
  c->AddState(0, {"Russian", "", russian});
  c->AddAnyStateTransition(0, {"English", {engine::AnimatorCondition::Equals(LanguagesUIManager::kDirectionParameter, 0)}});
  c->AddAnyStateTransition(0, {"Russian", {engine::AnimatorCondition::Equals(LanguagesUIManager::kDirectionParameter, 1)}});
  return c;
}

// The rounded box keeps its corners at any size.
void Rounded(engine::ui::Image* image) {
  constexpr float kCorner = 16.0f;
  image->type(engine::ui::ImageType::Sliced);
  image->sliceBorder(glm::vec4(kCorner));
}

engine::ui::Button* LanguageButton(engine::Engine& e, const MenuArt& art, engine::GameObject* selector,
                                   const char* name, float x, const std::string& caption, int index) {
  engine::GameObject* o = hud::AnchoredRect(e, name, selector, {0.5f, 0.5f}, {x, 0.0f}, kLanguageButtonSize);
  Rounded(hud::AddImage(o, art.Get("box"), true, kLanguageFace));
  engine::GameObject* chosen = hud::StretchedRect(e, "Chosen", o);
  Rounded(hud::AddImage(chosen, art.Get("box"), false, kLanguageChosen));
  AddLocalizedLabel(e, "Label", o, {0.5f, 0.5f}, {0.0f, 0.0f}, kLanguageButtonSize, caption, kSettingsTable, index,
                    hud::LabelStyle{42.0f, "Roboto-Bold"});
  return o->AddComponent<engine::ui::Button>();
}

void BuildLanguageSelector(engine::Engine& e, const MenuArt& art, engine::GameObject* card) {
  engine::GameObject* heading = hud::AnchoredRect(e, "LanguageHeading", card, {0.5f, 1.0f}, {390.0f, -190.0f},
                                                  {600.0f, 80.0f});
  engine::GameObject* globe = hud::AnchoredRect(e, "Globe", heading, {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
  hud::AddImage(globe, art.Get("globe"), false);
  AddLocalizedLabel(e, "Label", heading, {0.0f, 0.5f}, {84.0f, 0.0f}, {516.0f, 80.0f}, "Language", kSettingsTable,
                    kLanguage, hud::LabelStyle{46.0f, "Roboto-Bold", glm::vec4(1.0f), engine::HorizontalAlignment::Left});

  engine::GameObject* selector = hud::AnchoredRect(e, "LanguageSelector", card, {0.5f, 1.0f}, {390.0f, -300.0f},
                                                   {600.0f, kLanguageButtonSize.y});
  selector->AddComponent<engine::Animator>(LanguageSelectorController());
  auto* ui = selector->AddComponent<LanguagesUIManager>();
  const engine::Ref<engine::Behaviour> selectorTarget(ui);
  const engine::Ref<engine::Behaviour> switchTarget(selector->AddComponent<LanguageManagerWrapper>());
  const struct {
    const char* name;
    float x;
    const char* caption;
    int index;
    const char* language;
    int direction;
  } kChoices[] = {{"English", -150.0f, "English", kEnglish, LanguageManager::kEnglish, 0},
                  {"Russian", 150.0f, "Русский", kRussian, LanguageManager::kRussian, 1}};
  for (const auto& choice : kChoices) {
    engine::ui::Button* button = LanguageButton(e, art, selector, choice.name, choice.x, choice.caption, choice.index);
    button->onClick().AddOperation(switchTarget, "SwitchLanguage", std::string(choice.language));
    button->onClick().AddOperation(selectorTarget, "SwitchUI", choice.direction);
  }
}

}  // namespace

engine::GameObject* AddSettingsRow(engine::Engine& e, engine::GameObject* rows, const std::string& name) {
  const float y = -kSettingsRowHeight * float(rows->transform()->childCount());
  return hud::AnchoredRect(e, name, rows, {0.0f, 1.0f}, {0.0f, y}, {kSettingsRowWidth, kSettingsRowHeight});
}

engine::ui::Toggle* AddSettingsToggle(engine::Engine& e, const MenuArt& art, engine::GameObject* rows,
                                      const std::string& name, const std::string& caption, const std::string& table,
                                      int index) {
  engine::GameObject* row = AddSettingsRow(e, rows, name);
  engine::GameObject* toggle = engine::ui::CreateToggle(e, row->transform(), name + "Toggle", caption, ToggleLook(art));
  engine::RectTransform* rect = hud::RectOf(toggle);
  rect->sizeDelta({kSettingsRowWidth, kSettingsRowHeight - 12.0f});
  // The factory's plain caption gives way to one that follows the language.
  if (engine::Transform* plain = toggle->transform()->Find("Label")) {
    plain->gameObject()->SetActive(false);
    AddLocalizedLabel(e, "Caption", toggle, {0.0f, 0.5f}, {92.0f, 0.0f}, {kSettingsRowWidth - 92.0f, 80.0f}, caption,
                      table, index, hud::LabelStyle{44.0f, "Roboto-Regular", glm::vec4(1.0f),
                                                    engine::HorizontalAlignment::Left});
  }
  return toggle->GetComponent<engine::ui::Toggle>();
}

SettingsPanelParts BuildSettingsPanel(engine::Engine& e, const MenuArt& art, engine::GameObject* canvas,
                                      const SettingsPanelRefs& refs) {
  SettingsPanelParts parts;
  parts.root = hud::StretchedRect(e, "SettingsPanel", canvas);
  hud::AddImage(hud::StretchedRect(e, "Dim", parts.root), nullptr, true, kDim);
  engine::GameObject* safe = hud::StretchedRect(e, "Safe", parts.root);
  safe->AddComponent<engine::ui::SafeAreaFitter>();
  engine::GameObject* card = AddCard(e, art, "Card", safe, {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);

  AddLocalizedLabel(e, "Title", card, {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 110.0f}, "Settings", kSettingsTable,
                    kTitle, hud::LabelStyle{80.0f, "RobotoCondensed-Bold", kGold});
  parts.backButton = AddMenuButton(e, art, card, {-kCardSize.x * 0.5f + 290.0f, kCardSize.y * 0.5f - 100.0f},
                                   {"BackButton", "button_grey", "back", "Back", kSettingsTable, kBack});
  ResizeMenuButton(parts.backButton, {400.0f, 110.0f});

  parts.rows = hud::AnchoredRect(e, "Rows", card, {0.0f, 1.0f}, {90.0f, -190.0f},
                                 {kSettingsRowWidth, kCardSize.y - 220.0f});
  auto* toggles = parts.root->AddComponent<SettingsTogglesHandler>();
  parts.toggles = toggles;
  const engine::Ref<engine::Behaviour> target(toggles);
  const struct {
    const char* name;
    const char* caption;
    int index;
    const char* operation;
    engine::Ref<engine::ui::Toggle> SettingsTogglesHandler::*field;
  } kSwitches[] = {{"Blood", "Blood", kBlood, "BloodControl", &SettingsTogglesHandler::bloodToggle},
                   {"Sound", "Sound", kSound, "SoundControl", &SettingsTogglesHandler::soundToggle},
                   {"Music", "Music", kMusic, "MusicControl", &SettingsTogglesHandler::musicToggle},
                   {"VisualEffects", "Visual effects", kVisualEffects, "VisualEffectsControl",
                    &SettingsTogglesHandler::visualEffectsToggle}};
  for (const auto& s : kSwitches) {
    engine::ui::Toggle* toggle = AddSettingsToggle(e, art, parts.rows, s.name, s.caption, kSettingsTable, s.index);
    toggle->onValueChanged().AddOperation(target, s.operation);
    toggles->*s.field = toggle;
    if (!parts.firstFocus) parts.firstFocus = toggle->gameObject();
  }
  AddSaveRows(e, art, parts.rows);
  toggles->menuesSoundEventsHandler = refs.menuSounds;
  toggles->visualEffectsManager = refs.visualEffects;

  BuildLanguageSelector(e, art, card);

  engine::ui::Button* privacy = AddMenuButton(e, art, card, {390.0f, -30.0f},
                                              {"PrivacyPolicyButton", "button_blue", "shield", "Privacy policy",
                                               kMainMenuTable, kPrivacyPolicy});
  ResizeMenuButton(privacy, {600.0f, 124.0f}, 36.0f);
  auto* policy = privacy->gameObject()->AddComponent<PrivacyPolicyButton>();
  privacy->onClick().AddOperation(engine::Ref<engine::Behaviour>(policy), "OpenPrivacyPolicy");

  const hud::LabelStyle note{32.0f, "Roboto-Regular", kNote, engine::HorizontalAlignment::Left,
                             engine::VerticalAlignment::Top};
  AddLocalizedLabel(e, "EffectsNote", card, {0.5f, 0.0f}, {390.0f, 220.0f}, {620.0f, 120.0f}, "", kSettingsTable,
                    kEffectsNote, note);
  AddLocalizedLabel(e, "NextMatchNote", card, {0.5f, 0.0f}, {390.0f, 100.0f}, {620.0f, 100.0f}, "", kSettingsTable,
                    kNextMatchNote, note);
  return parts;
}

}  // namespace content::menus
