/*
 * Builds the controls for exporting and importing a save and ties them to a single
 * SaveTransferPanel. AddSaveRows puts that component on the button row first, because the clicks
 * target it and the texts and the chooser are stored in its fields. The texts start empty and are
 * filled through those fields. The side column gets two buttons and two text lines, while the list
 * of saves is a separate overlay on the card, built inactive.
 */
#include "content/frontend/save_rows.h"

#include <string>
#include <utility>

#include "content/hud/hud_widgets.h"
#include "content/frontend/menu_art.h"
#include "content/frontend/settings_panel.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/stack_layout.h"
#include "persistence/save_transfer_panel.h"

namespace content::menus {

namespace {

constexpr glm::vec4 kNote{0.72f, 0.77f, 0.9f, 1.0f};
constexpr float kButtonCaptionSize = 36.0f;
// Readable on a phone: about 13 CSS pixels there.
constexpr float kLineSize = 36.0f;
// At a text size of 36, a height of 136 holds three lines as long as one line takes no more than
// about 45.
constexpr float kPersistenceLineHeight = 136.0f;
constexpr float kMessageLineHeight = 136.0f;
constexpr float kGap = 14.0f;
constexpr glm::vec4 kHeading{1.0f, 0.84f, 0.29f, 1.0f};
constexpr glm::vec4 kChooserBack{0.11f, 0.13f, 0.19f, 1.0f};
constexpr float kChooserInset = 24.0f;
constexpr float kChooserCorner = 16.0f;
constexpr float kHeadingHeight = 90.0f;
constexpr float kChooserPadding = 24.0f;

// A row whose controls share its width.
engine::GameObject* ButtonRow(engine::Engine& e, const std::string& name, engine::GameObject* column) {
  // The row is an item of the column and a stack of its own at once: the height is given here, and
  // the buttons added to it later get their width from the division.
  engine::GameObject* row = AddStackItem(e, name, column, kSettingsRowHeight);
  ShareWidth(row, kGap);
  return row;
}

// A button in a stack with a caption the panel writes; returns the caption.
engine::ui::RichText* AddStackButton(engine::Engine& e, const MenuArt& art, engine::GameObject* stack,
                                     const std::string& name, const char* face,
                                     const engine::Ref<engine::Behaviour>& target, const char* operation,
                                     engine::OperationArg argument, const hud::LabelStyle& style, float inset) {
  // The item has a height but no width; the stack sets that, so the same helper serves the
  // chooser's column and the divided button rows.
  engine::GameObject* o = AddStackItem(e, name, stack, kSettingsRowHeight);
  hud::AddImage(o, art.hud().Get(face), true);
  engine::GameObject* label = hud::InsetRect(e, "Label", o, inset, inset, 4.0f, 4.0f);
  // The operation is bound by name, so the compiler cannot catch a misspelling; the string has to
  // match one that the target's class registers.
  o->AddComponent<engine::ui::Button>()->onClick().AddOperation(target, operation, std::move(argument));
  return hud::AddRichLabel(label, "", style);
}

// The list of saves to pick from, over the whole of the settings card, hidden until the import
// opens it: the heading, the rows and the buttons in a column, which closes up over rows not shown.
void AddSaveChooser(engine::Engine& e, const MenuArt& art, engine::GameObject* card, SaveTransferPanel* panel) {
  // One reference to the panel serves the rows and the four buttons, so a click on the list ends
  // up in the same behaviour that holds its texts.
  const engine::Ref<engine::Behaviour> target(panel);
  // Opaque, inside the card's rim, so nothing of the settings shows through.
  engine::GameObject* chooser =
      hud::InsetRect(e, "SaveChooser", card, kChooserInset, kChooserInset, kChooserInset, kChooserInset);
  engine::ui::Image* back = hud::AddImage(chooser, art.Get("box"), true, kChooserBack);
  back->type(engine::ui::ImageType::Sliced);
  back->sliceBorder(glm::vec4(kChooserCorner));
  auto* column = chooser->AddComponent<engine::ui::StackLayout>();
  column->padding({kChooserPadding, kChooserPadding, 40.0f, 40.0f});
  column->spacing(kGap);
  column->centred(true);
  panel->chooser = chooser;
  engine::GameObject* heading = AddStackItem(e, "Heading", chooser, kHeadingHeight);
  panel->chooserHeading = hud::AddRichLabel(heading, "", hud::LabelStyle{52.0f, "RobotoCondensed-Bold", kHeading});
  const hud::LabelStyle rowStyle{34.0f, "Roboto-Regular", glm::vec4(1.0f), engine::HorizontalAlignment::Left};
  // The row's index goes along as the operation's argument, so the rows share one operation: the
  // button "Save2" calls ChooseSave with 2, and its text is choiceLabels[2].
  for (int row = 0; row < SaveTransferPanel::kListRows; ++row)
    panel->choiceLabels[std::size_t(row)] = AddStackButton(e, art, chooser, "Save" + std::to_string(row), "button_grey",
                                                           target, "ChooseSave", row, rowStyle, 48.0f);
  engine::GameObject* buttons = ButtonRow(e, "Buttons", chooser);
  const hud::LabelStyle buttonStyle{40.0f, "Roboto-Bold"};
  const struct {
    const char* name;
    const char* face;
    const char* operation;
    // A pointer to the panel's field that takes this button's caption, which lets the loop below
    // store the text without a branch for each button.
    engine::Ref<engine::ui::RichText> SaveTransferPanel::*caption;
  } kButtons[] = {{"NewerButton", "button_grey", "ShowNewer", &SaveTransferPanel::newerCaption},
                  {"OlderButton", "button_grey", "ShowOlder", &SaveTransferPanel::olderCaption},
                  {"CancelButton", "button_grey", "CancelChoice", &SaveTransferPanel::cancelCaption},
                  {"LoadButton", "button_blue", "LoadChosen", &SaveTransferPanel::loadCaption}};
  for (const auto& b : kButtons)
    panel->*b.caption = AddStackButton(e, art, buttons, b.name, b.face, target, b.operation, {}, buttonStyle, 24.0f);
  chooser->SetActive(false);
}

// The height is fixed by the caller and the text starts at the top, so a short message begins at
// the same place as a long one and the rows below need not move.
engine::ui::RichText* AddLine(engine::Engine& e, engine::GameObject* column, const char* name, float height) {
  engine::GameObject* line = AddStackItem(e, name, column, height);
  return hud::AddRichLabel(line, "", hud::LabelStyle{kLineSize, "Roboto-Regular", kNote,
                                                      engine::HorizontalAlignment::Left,
                                                      engine::VerticalAlignment::Top});
}

}  // namespace

// The order of the calls is the order in the column: buttons, persistence line, message line. The
// list hangs from the card instead, since it has to cover more than the side column.
SaveTransferPanel* AddSaveRows(engine::Engine& e, const MenuArt& art, engine::GameObject* column,
                               engine::GameObject* card) {
  engine::GameObject* buttons = ButtonRow(e, "SaveButtons", column);
  auto* panel = buttons->AddComponent<SaveTransferPanel>();
  const engine::Ref<engine::Behaviour> target(panel);
  const hud::LabelStyle style{kButtonCaptionSize, "Roboto-Bold"};
  panel->exportCaption =
      AddStackButton(e, art, buttons, "ExportSaveButton", "button_blue", target, "ExportSave", {}, style, 12.0f);
  panel->importCaption =
      AddStackButton(e, art, buttons, "ImportSaveButton", "button_grey", target, "ImportSave", {}, style, 12.0f);
  panel->persistenceLabel = AddLine(e, column, "SavePersistence", kPersistenceLineHeight);
  panel->messageLabel = AddLine(e, column, "SaveMessage", kMessageLineHeight);
  AddSaveChooser(e, art, card, panel);
  return panel;
}

}  // namespace content::menus
