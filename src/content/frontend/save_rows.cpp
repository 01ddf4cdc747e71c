#include "content/frontend/save_rows.h"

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
  return panel;
}

}  // namespace content::menus
