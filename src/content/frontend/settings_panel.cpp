/*
 * Builds the settings card out of nested rectangles and stacks: a header, a flowing column of
 * switches and notes, and a side column of fixed width. Controls reach their behaviours through
 * operations bound by name, and captions are tied to entries of the text tables. The switches are
 * made before the notes; rows added afterwards find the notes by name and slip in above them.
 * AddStackItem, ShareWidth, AddSettingsRow and AddSettingsToggle are shared with the code that
 * adds further controls to the panel.
 */
#include "content/frontend/settings_panel.h"

#include <memory>
#include <utility>

#include "content/hud/hud_widgets.h"
#include "content/frontend/menu_art.h"
#include "content/frontend/menu_widgets.h"
#include "content/frontend/save_rows.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/ui/bounded_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/stack_layout.h"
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
// Entry numbers in the "Settings" table, handed to hud::Localize. The vibration switch takes entry
// 12 of the same table from its own header, so a new entry has to avoid that number too.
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
// An entry of the "MainMenu" table, so it does not clash with kVisualEffects, which is also 4 but
// in "Settings".
constexpr int kPrivacyPolicy = 4;

// The card fills the safe area less a margin, up to this size.
constexpr glm::vec2 kCardMaxSize{1800.0f, 1040.0f};
constexpr glm::vec2 kCardMargin{24.0f, 24.0f};
constexpr float kCardPadding = 40.0f;
constexpr float kHeaderTop = 28.0f;
constexpr float kGap = 14.0f;
// Used twice: between the switches and the side column, and between the lines of switches when
// they wrap.
constexpr float kLineGap = 56.0f;
constexpr float kHeadingHeight = 72.0f;
constexpr float kNoteSize = 36.0f;
constexpr float kEffectsNoteHeight = 180.0f;
constexpr float kNextMatchNoteHeight = 92.0f;
constexpr float kCaptionSize = 40.0f;
constexpr float kToggleCaptionLeft = 92.0f;
// AddSettingsRow looks the notes up by this name among the children of the rows, so no ordinary
// row may be called "Notes".
constexpr const char* kNotes = "Notes";
constexpr glm::vec4 kDim{0.02f, 0.03f, 0.07f, 0.6f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.35f, 1.0f};
constexpr glm::vec4 kNote{0.72f, 0.77f, 0.9f, 1.0f};
constexpr glm::vec4 kLanguageFace{0.2f, 0.23f, 0.31f, 1.0f};
constexpr glm::vec4 kLanguageChosen{0.86f, 0.6f, 0.16f, 1.0f};

// The font size here applies to the factory's own caption; AddSettingsToggle gives its replacement
// the same kCaptionSize.
engine::ui::WidgetLook ToggleLook(const MenuArt& art) {
  engine::ui::WidgetLook look;
  look.panel = art.Get("box");
  look.check = art.Get("check");
  look.rowColor = {0.2f, 0.23f, 0.31f, 1.0f};
  look.fontSize = kCaptionSize;
  return look;
}

// The selector's highlight sits behind the chosen language; "Direction" 0 English, 1 Russian.
std::shared_ptr<const engine::AnimatorController> LanguageSelectorController() {
  // The clips address objects by path below the one that carries the Animator: "English/Chosen" is
  // the highlight inside the English button. Renaming a button or its "Chosen" child means
  // changing the paths here too.
  auto english = std::make_shared<engine::AnimationClip>("ChooseEnglish");
  // Both clips set both highlights, so whichever language was shown before, one highlight goes on
  // and the other off.
  english->Active("English/Chosen", {{0.0f, true}}).Active("Russian/Chosen", {{0.0f, false}});
  // A small pop of the chosen button: it starts at 0.9 of its size, overshoots to 1.06 at 0.12 and
  // settles at 1.0 at 0.22.
  english->Scale("English", {{0.0f, 0.9f}, {0.12f, 1.06f}, {0.22f, 1.0f}});
  auto russian = std::make_shared<engine::AnimationClip>("ChooseRussian");
  russian->Active("English/Chosen", {{0.0f, false}}).Active("Russian/Chosen", {{0.0f, true}});
  russian->Scale("Russian", {{0.0f, 0.9f}, {0.12f, 1.06f}, {0.22f, 1.0f}});
  auto c = std::make_shared<engine::AnimatorController>("LanguageSelector");
  c->AddInt(LanguagesUIManager::kDirectionParameter);
  c->AddState(0, {"English", "", english});
  c->AddState(0, {"Russian", "", russian});
  // Transitions from any state need no knowledge of the current language. The values 0 and 1 have
  // to agree with the direction column of kChoices; another value meets neither condition.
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

// Layers a face, the highlight and the label, in that order, so that the label comes after the
// highlight and stays readable over it. The width is 0 because the selector's shared row sets it.
// The name matters, since the animation clips find the button by it.
engine::ui::Button* LanguageButton(engine::Engine& e, const MenuArt& art, engine::GameObject* selector,
                                   const char* name, const std::string& caption, int index) {
  engine::GameObject* o = hud::AnchoredRect(e, name, selector, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, kSettingsRowHeight});
  Rounded(hud::AddImage(o, art.Get("box"), true, kLanguageFace));
  engine::GameObject* chosen = hud::StretchedRect(e, "Chosen", o);
  Rounded(hud::AddImage(chosen, art.Get("box"), false, kLanguageChosen));
  engine::GameObject* label = hud::InsetRect(e, "Label", o, 12.0f, 12.0f, 0.0f, 0.0f);
  hud::AddRichLabel(label, caption, hud::LabelStyle{kCaptionSize, "Roboto-Bold"});
  hud::Localize(label, kSettingsTable, index);
  return o->AddComponent<engine::ui::Button>();
}

engine::ui::StackLayout* Column(engine::GameObject* o, float spacing, bool wrap = false) {
  auto* column = o->AddComponent<engine::ui::StackLayout>();
  column->spacing(spacing);
  column->wrap(wrap);
  return column;
}

// Adds two items to the side column: a heading and the row with the two languages. The row itself
// carries the animator and both behaviours, so the clip paths start at its children.
void BuildLanguageSelector(engine::Engine& e, const MenuArt& art, engine::GameObject* side) {
  engine::GameObject* heading = AddStackItem(e, "LanguageHeading", side, kHeadingHeight);
  engine::GameObject* globe = hud::AnchoredRect(e, "Globe", heading, {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
  hud::AddImage(globe, art.Get("globe"), false);
  // The globe is 64 wide from the left edge, so an inset of 84 leaves 20 between it and the
  // heading's text.
  engine::GameObject* label = hud::InsetRect(e, "Label", heading, 84.0f, 0.0f, 0.0f, 0.0f);
  hud::AddRichLabel(label, "Language",
                    hud::LabelStyle{46.0f, "Roboto-Bold", glm::vec4(1.0f), engine::HorizontalAlignment::Left});
  hud::Localize(label, kSettingsTable, kLanguage);

  engine::GameObject* selector = AddStackItem(e, "LanguageSelector", side, kSettingsRowHeight);
  ShareWidth(selector, kGap);
  selector->AddComponent<engine::Animator>(LanguageSelectorController());
  auto* ui = selector->AddComponent<LanguagesUIManager>();
  const engine::Ref<engine::Behaviour> selectorTarget(ui);
  const engine::Ref<engine::Behaviour> switchTarget(selector->AddComponent<LanguageManagerWrapper>());
  // Each entry keeps together what has to agree for one language: the object name used by the
  // clips, the caption with its table entry, the language to switch to and the "Direction" value.
  const struct {
    const char* name;
    const char* caption;
    int index;
    const char* language;
    int direction;
  } kChoices[] = {{"English", "English", kEnglish, LanguageManager::kEnglish, 0},
                  {"Russian", "Русский", kRussian, LanguageManager::kRussian, 1}};
  for (const auto& choice : kChoices) {
    engine::ui::Button* button = LanguageButton(e, art, selector, choice.name, choice.caption, choice.index);
    // A click runs two operations on two behaviours: this one gets the language, the next gets the
    // direction, 0 for English or 1 for Russian. A further language would need both, and a clip
    // and transition of its own.
    button->onClick().AddOperation(switchTarget, "SwitchLanguage", std::string(choice.language));
    button->onClick().AddOperation(selectorTarget, "SwitchUI", choice.direction);
  }
}

}  // namespace

// Both anchors lie in one corner and the width is 0, so the item relies on its parent's
// StackLayout. Under a parent without one it would stay 0 wide.
engine::GameObject* AddStackItem(engine::Engine& e, const std::string& name, engine::GameObject* stack, float height) {
  return hud::AnchoredRect(e, name, stack, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, height});
}

// Adds a StackLayout to the row, so call it once for an object and not on one that was already
// made a column.
void ShareWidth(engine::GameObject* row, float spacing) {
  auto* layout = row->AddComponent<engine::ui::StackLayout>();
  layout->axis(engine::ui::LayoutAxis::Row);
  layout->spacing(spacing);
  layout->divide(true);
}

// A new object becomes the last child, so it is moved to the place of the notes. With four
// switches at 0 to 3 and the notes at 4, the new row starts at 5, takes 4 and pushes the notes to
// 5; the next one takes 5, below it. While the notes don't exist yet, rows simply stay in the
// order they are made.
engine::GameObject* AddSettingsRow(engine::Engine& e, engine::GameObject* rows, const std::string& name) {
  engine::Transform* notes = rows->transform()->Find(kNotes);
  engine::GameObject* row = AddStackItem(e, name, rows, kSettingsRowHeight);
  if (notes) row->transform()->SetSiblingIndex(notes->GetSiblingIndex());
  return row;
}

engine::ui::Toggle* AddSettingsToggle(engine::Engine& e, const MenuArt& art, engine::GameObject* rows,
                                      const std::string& name, const std::string& caption, const std::string& table,
                                      int index) {
  engine::GameObject* row = AddSettingsRow(e, rows, name);
  engine::GameObject* toggle = engine::ui::CreateToggle(e, row->transform(), name + "Toggle", caption, ToggleLook(art));
  // The whole row is the switch's target.
  engine::RectTransform* rect = hud::RectOf(toggle);
  // Anchors at opposite corners with no extra size make the switch exactly as large as its row,
  // whatever width the column gives it.
  rect->anchorMin({0.0f, 0.0f});
  rect->anchorMax({1.0f, 1.0f});
  rect->sizeDelta({0.0f, 0.0f});
  rect->anchoredPosition({0.0f, 0.0f});
  // The factory's plain caption gives way to one that follows the language.
  if (engine::Transform* plain = toggle->transform()->Find("Label")) {
    // The plain caption is hidden, not removed. If the factory made no child called "Label", this
    // block is skipped and the switch keeps the factory's look without a localized caption.
    plain->gameObject()->SetActive(false);
    engine::GameObject* label = hud::InsetRect(e, "Caption", toggle, kToggleCaptionLeft, 0.0f, 0.0f, 0.0f);
    hud::AddRichLabel(label, caption, hud::LabelStyle{kCaptionSize, "Roboto-Regular", glm::vec4(1.0f),
                                                      engine::HorizontalAlignment::Left});
    hud::Localize(label, table, index);
  }
  return toggle->GetComponent<engine::ui::Toggle>();
}

// Works from the outside in: backdrop, safe area, card, header, body, then the contents of the two
// columns. The parts are filled in along the way, and later additions such as the tutorial button
// and the vibration switch depend on the header, rows and root returned here.
SettingsPanelParts BuildSettingsPanel(engine::Engine& e, const MenuArt& art, engine::GameObject* canvas,
                                      const SettingsPanelRefs& refs) {
  SettingsPanelParts parts;
  parts.root = hud::StretchedRect(e, "SettingsPanel", canvas);
  // The dimming hangs from the root and not from the safe area, so it reaches the canvas edges
  // even where the card has to keep away from them.
  hud::AddImage(hud::StretchedRect(e, "Dim", parts.root), nullptr, true, kDim);
  engine::GameObject* safe = hud::StretchedRect(e, "Safe", parts.root);
  safe->AddComponent<engine::ui::SafeAreaFitter>();
  engine::GameObject* card = AddCard(e, art, "Card", safe, {0.5f, 0.5f}, {0.0f, 0.0f}, kCardMaxSize);
  // Sizes the card to the space there is: in a safe area 2400 wide the card stops at 1800, while
  // in a smaller one it shrinks with it.
  auto* fitter = card->AddComponent<engine::ui::BoundedFitter>();
  fitter->margin(kCardMargin);
  fitter->maxSize(kCardMaxSize);
  parts.card = card;

  parts.header = hud::AnchoredRect(e, "Header", card, {0.5f, 1.0f}, {0.0f, -kHeaderTop}, {0.0f, kSettingsRowHeight});
  engine::RectTransform* header = hud::RectOf(parts.header);
  // Stretched along the card's top edge; the negative width takes the padding off both ends. On a
  // card 1800 wide the header is 1800 - 80 = 1720.
  header->anchorMin({0.0f, 1.0f});
  header->anchorMax({1.0f, 1.0f});
  header->sizeDelta({-2.0f * kCardPadding, kSettingsRowHeight});
  // Insets of 400 + 14 = 414 at both ends keep the title clear of Back on the left and of the
  // button AddTutorialButton puts on the right, and leave it centred.
  engine::GameObject* title = hud::InsetRect(e, "Title", parts.header, kSettingsHeaderButtonWidth + kGap,
                                             kSettingsHeaderButtonWidth + kGap, 0.0f, 0.0f);
  hud::AddRichLabel(title, "Settings", hud::LabelStyle{80.0f, "RobotoCondensed-Bold", kGold});
  hud::Localize(title, kSettingsTable, kTitle);
  parts.backButton = AddMenuButton(e, art, parts.header, {0.0f, 0.0f},
                                   {"BackButton", "button_grey", "back", "Back", kSettingsTable, kBack});
  ResizeMenuButton(parts.backButton, {kSettingsHeaderButtonWidth, kSettingsRowHeight});
  engine::RectTransform* back = hud::RectOf(parts.backButton->gameObject());
  // Anchor and pivot both sit at the middle of the left edge, so the button touches the header's
  // left end at any card width.
  back->anchorMin({0.0f, 0.5f});
  back->anchorMax({0.0f, 0.5f});
  back->pivot({0.0f, 0.5f});
  back->anchoredPosition({0.0f, 0.0f});

  // Comes to 28 + 124 + 28 = 180. On a card of the full 1040 that leaves the body 1040 - 180 - 40
  // = 820 tall.
  const float bodyTop = kHeaderTop + kSettingsRowHeight + 2.0f * kGap;
  engine::GameObject* body = hud::InsetRect(e, "Body", card, kCardPadding, kCardPadding, bodyTop, kCardPadding);
  parts.side = hud::AnchoredRect(e, "Side", body, {1.0f, 0.5f}, {0.0f, 0.0f}, {kSettingsSideWidth, 0.0f});
  engine::RectTransform* side = hud::RectOf(parts.side);
  // Pinned to the body's right edge over its whole height: the width stays kSettingsSideWidth, and
  // a height of 0 beyond the anchors means as tall as the body.
  side->anchorMin({1.0f, 0.0f});
  side->anchorMax({1.0f, 1.0f});
  Column(parts.side, kGap);
  // Ends 540 + 56 = 596 short of the body's right edge, so the switches take whatever width the
  // side column leaves.
  parts.rows = hud::InsetRect(e, "Rows", body, 0.0f, kSettingsSideWidth + kLineGap, 0.0f, 0.0f);
  // Wide apart across, so a focused switch, which grows a little, stays clear of its neighbour.
  Column(parts.rows, kGap, true)->lineSpacing(kLineGap);

  auto* toggles = parts.root->AddComponent<SettingsTogglesHandler>();
  parts.toggles = toggles;
  const engine::Ref<engine::Behaviour> target(toggles);
  // A switch of this kind needs one entry here, and a matching operation and toggle field on
  // SettingsTogglesHandler.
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
    // The first switch made keeps the focus, so the order of kSwitches decides where the keyboard
    // starts: at Blood.
    if (!parts.firstFocus) parts.firstFocus = toggle->gameObject();
  }
  toggles->menuesSoundEventsHandler = refs.menuSounds;
  toggles->visualEffectsManager = refs.visualEffects;

  // Made after the switches so it stands last. Its height is the sum of its contents, 180 + 14 +
  // 92 = 286, and has to follow if a note's height changes. With the four switches and the gaps
  // the column needs 496 + 286 + 56 = 838, more than the 820 of a full-height body, which is where
  // wrapping comes in.
  engine::GameObject* notes = AddStackItem(e, kNotes, parts.rows, kEffectsNoteHeight + kGap + kNextMatchNoteHeight);
  Column(notes, kGap);
  const hud::LabelStyle note{kNoteSize, "Roboto-Regular", kNote, engine::HorizontalAlignment::Left,
                             engine::VerticalAlignment::Top};
  for (const auto& n : {std::pair{"EffectsNote", kEffectsNote}, std::pair{"NextMatchNote", kNextMatchNote}}) {
    engine::GameObject* label =
        AddStackItem(e, n.first, notes, n.second == kEffectsNote ? kEffectsNoteHeight : kNextMatchNoteHeight);
    // Unlike the other captions, the notes have no English text to fall back on; what they show
    // comes from the table.
    hud::AddRichLabel(label, "", note);
    hud::Localize(label, kSettingsTable, n.second);
  }

  // From here on the calls fill the side column from top to bottom. The heading, selector, privacy
  // button, save buttons and two text lines take 72 + 3 x 124 + 2 x 136 = 716, and five gaps make
  // 786. That fits the 820 of a full-height card with 34 to spare, and this column does not wrap.
  BuildLanguageSelector(e, art, parts.side);
  engine::ui::Button* privacy = AddMenuButton(e, art, parts.side, {0.0f, 0.0f},
                                              {"PrivacyPolicyButton", "button_blue", "shield", "Privacy policy",
                                               kMainMenuTable, kPrivacyPolicy});
  ResizeMenuButton(privacy, {kSettingsSideWidth, kSettingsRowHeight}, 36.0f);
  auto* policy = privacy->gameObject()->AddComponent<PrivacyPolicyButton>();
  privacy->onClick().AddOperation(engine::Ref<engine::Behaviour>(policy), "OpenPrivacyPolicy");
  AddSaveRows(e, art, parts.side, card);
  return parts;
}

}  // namespace content::menus
