#include "content/frontend/save_rows.h"

#include <string>
#include <utility>

#include "content/hud/hud_widgets.h"
#include "content/frontend/menu_art.h"
#include "content/frontend/settings_panel.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "persistence/save_transfer_panel.h"

namespace content::menus {

namespace {

constexpr glm::vec2 kButtonSize{(kSettingsRowWidth - 16.0f) * 0.5f, kSettingsRowHeight - 12.0f};
constexpr glm::vec4 kNote{0.72f, 0.77f, 0.9f, 1.0f};
constexpr float kButtonCaptionSize = 36.0f;
constexpr float kLineSize = 28.0f;
constexpr glm::vec4 kChooserBack{0.07f, 0.09f, 0.15f, 1.0f};
constexpr glm::vec4 kHeading{1.0f, 0.84f, 0.29f, 1.0f};

// A button with a caption the panel writes; returns the caption.
engine::ui::RichText* AddSaveButton(engine::Engine& e, const MenuArt& art, engine::GameObject* row, const char* name,
                                    glm::vec2 anchor, const char* face, const engine::Ref<engine::Behaviour>& target,
                                    const char* operation) {
  engine::GameObject* o = hud::AnchoredRect(e, name, row, anchor, {0.0f, 0.0f}, kButtonSize);
  hud::AddImage(o, art.hud().Get(face), true);
  engine::GameObject* label =
      hud::AnchoredRect(e, "Label", o, {0.5f, 0.5f}, {0.0f, 0.0f}, kButtonSize - glm::vec2(24.0f, 0.0f));
  o->AddComponent<engine::ui::Button>()->onClick().AddOperation(target, operation);
  return hud::AddRichLabel(label, "", hud::LabelStyle{kButtonCaptionSize, "Roboto-Bold"});
}

// A button of the save list with a caption the panel writes; returns the caption.
engine::ui::RichText* AddListButton(engine::Engine& e, const MenuArt& art, engine::GameObject* parent,
                                    const std::string& name, glm::vec2 offset, glm::vec2 size, const char* face,
                                    const engine::Ref<engine::Behaviour>& target, const char* operation,
                                    engine::OperationArg argument, const hud::LabelStyle& style) {
  engine::GameObject* o = hud::AnchoredRect(e, name, parent, {0.5f, 1.0f}, offset, size);
  hud::AddImage(o, art.hud().Get(face), true);
  engine::GameObject* label = hud::AnchoredRect(e, "Label", o, {0.5f, 0.5f}, {0.0f, 0.0f}, size - glm::vec2(48.0f, 8.0f));
  o->AddComponent<engine::ui::Button>()->onClick().AddOperation(target, operation, std::move(argument));
  return hud::AddRichLabel(label, "", style);
}

// The list of saves to pick from, over the whole of the settings card, hidden until the import
// opens it.
void AddSaveChooser(engine::Engine& e, const MenuArt& art, engine::GameObject* card, SaveTransferPanel* panel) {
  const engine::Ref<engine::Behaviour> target(panel);
  engine::GameObject* chooser = hud::StretchedRect(e, "SaveChooser", card);
  hud::AddImage(chooser, nullptr, true, kChooserBack);
  panel->chooser = chooser;
  engine::GameObject* heading = hud::AnchoredRect(e, "Heading", chooser, {0.5f, 1.0f}, {0.0f, -70.0f}, {1400.0f, 90.0f});
  panel->chooserHeading = hud::AddRichLabel(heading, "", hud::LabelStyle{52.0f, "RobotoCondensed-Bold", kHeading});
  const hud::LabelStyle rowStyle{34.0f, "Roboto-Regular", glm::vec4(1.0f), engine::HorizontalAlignment::Left};
  for (int row = 0; row < SaveTransferPanel::kListRows; ++row)
    panel->choiceLabels[std::size_t(row)] =
        AddListButton(e, art, chooser, "Save" + std::to_string(row), {0.0f, -190.0f - 125.0f * float(row)},
                      {1360.0f, 112.0f}, "button_grey", target, "ChooseSave", row, rowStyle);
  const hud::LabelStyle buttonStyle{40.0f, "Roboto-Bold"};
  const struct {
    const char* name;
    float x;
    const char* face;
    const char* operation;
    engine::Ref<engine::ui::RichText> SaveTransferPanel::*caption;
  } kButtons[] = {{"NewerButton", -510.0f, "button_grey", "ShowNewer", &SaveTransferPanel::newerCaption},
                  {"OlderButton", -170.0f, "button_grey", "ShowOlder", &SaveTransferPanel::olderCaption},
                  {"CancelButton", 170.0f, "button_grey", "CancelChoice", &SaveTransferPanel::cancelCaption},
                  {"LoadButton", 510.0f, "button_blue", "LoadChosen", &SaveTransferPanel::loadCaption}};
  for (const auto& b : kButtons)
    panel->*b.caption = AddListButton(e, art, chooser, b.name, {b.x, -770.0f}, {320.0f, 100.0f}, b.face, target,
                                      b.operation, {}, buttonStyle);
  chooser->SetActive(false);
}

engine::ui::RichText* AddLine(engine::Engine& e, engine::GameObject* rows, const char* name) {
  engine::GameObject* row = AddSettingsRow(e, rows, name);
  engine::GameObject* label = hud::AnchoredRect(e, "Label", row, {0.0f, 0.5f}, {0.0f, 0.0f},
                                                {kSettingsRowWidth, kSettingsRowHeight});
  return hud::AddRichLabel(label, "", hud::LabelStyle{kLineSize, "Roboto-Regular", kNote,
                                                       engine::HorizontalAlignment::Left});
}

}  // namespace

SaveTransferPanel* AddSaveRows(engine::Engine& e, const MenuArt& art, engine::GameObject* rows) {
  engine::GameObject* buttons = AddSettingsRow(e, rows, "SaveButtons");
  auto* panel = buttons->AddComponent<SaveTransferPanel>();
  const engine::Ref<engine::Behaviour> target(panel);
  panel->exportCaption = AddSaveButton(e, art, buttons, "ExportSaveButton", {0.0f, 0.5f}, "button_blue", target,
                                       "ExportSave");
  panel->importCaption = AddSaveButton(e, art, buttons, "ImportSaveButton", {1.0f, 0.5f}, "button_grey", target,
                                       "ImportSave");
  panel->persistenceLabel = AddLine(e, rows, "SavePersistence");
  panel->messageLabel = AddLine(e, rows, "SaveMessage");
  AddSaveChooser(e, art, rows->transform()->parent()->gameObject(), panel);
  return panel;
}

}  // namespace content::menus
