/*
 * Builds two full-screen menus, one for pausing and one for the end of a match, and connects their
 * buttons to the match code. Each screen starts hidden and holds a backdrop that blocks the
 * controls beneath and a centred panel that stacks its children. Buttons do not call functions
 * directly: they name an operation on a target behaviour, and so does the screen's back action.
 * PauseMenu sits on a holder outside the screen it is given, whereas GameOverMenu sits on its
 * screen and receives the texts, badge and button it works with. Captions are written in English
 * and then bound to the language tables.
 */
#include "content/hud/hud_menus.h"

#include <string>

#include "armory/defence_moves_pause_menu.h"
#include "content/hud/hud_art.h"
#include "content/hud/hud_widgets.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/stack_layout.h"
#include "localization/localizator.h"
#include "match/game_master.h"
#include "match/game_over_menu.h"
#include "match/pause_menu.h"
#include "match/style_score.h"

namespace hud {
namespace {

constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.72f};

// Where the screens' captions are in the language tables.
constexpr const char* kPauseMenuTable = "PauseMenu";
// An index counts only within its own table, so the same number means different captions: 2 is the
// main menu button in kPauseMenuTable but the double coins button in kGameOverTable. Always pass
// the two together.
constexpr int kPausedTitle = 0;
constexpr int kResumeCaption = 1;
constexpr int kMainMenuCaption = 2;
constexpr const char* kGameOverTable = "GameOver";
constexpr int kGameOverTitle = 0;
constexpr int kRestartCaption = 1;
constexpr int kDoubleCoinsCaption = 2;
constexpr int kNewRecordCaption = 4;
constexpr glm::vec4 kBadgeText{0.12f, 0.07f, 0.0f, 1.0f};
constexpr float kPanelPadding = 40.0f;
constexpr float kPanelSpacing = 16.0f;
constexpr float kButtonRowHeight = 124.0f;
constexpr float kButtonSpacing = 40.0f;

// Covers the screen and takes every pointer, so the controls below cannot be pressed.
engine::GameObject* Backdrop(engine::Engine& e, engine::GameObject* screen) {
  engine::GameObject* backdrop = StretchedRect(e, "Backdrop", screen);
  AddImage(backdrop, nullptr, true, kBackdrop);
  return backdrop;
}

// Its children stand in a column from the top, each at its own size, and the panel is as tall as
// they need: a child switched off leaves no gap.
engine::GameObject* Panel(engine::Engine& e, const HudArt& art, engine::GameObject* screen, glm::vec2 size) {
  engine::GameObject* panel = AnchoredRect(e, "Panel", screen, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  AddImage(panel, art.Get("panel"), true);
  // The height in `size` is only a starting value, since the column fits itself to its children.
  // On the game-over panel the title (110), four lines (80 each) and the button row (124) come to
  // 554, and five gaps of 16 make it 634 before padding.
  auto* column = panel->AddComponent<engine::ui::StackLayout>();
  column->padding({0.0f, 0.0f, kPanelPadding, kPanelPadding});
  column->spacing(kPanelSpacing);
  // Keeps each child's own width, so the 760-wide title is not stretched across the 1240-wide
  // game-over panel.
  column->stretchAcross(false);
  column->fit(true);
  return panel;
}

// Buttons side by side in one row of the panel's column.
engine::GameObject* ButtonRow(engine::Engine& e, engine::GameObject* panel, float width) {
  // The row counts as a single child of the panel's column, so its buttons must be created under
  // the row, not under the panel, to stand side by side.
  engine::GameObject* row = AnchoredRect(e, "Buttons", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {width, kButtonRowHeight});
  auto* layout = row->AddComponent<engine::ui::StackLayout>();
  layout->axis(engine::ui::LayoutAxis::Row);
  layout->spacing(kButtonSpacing);
  layout->centred(true);
  layout->stretchAcross(false);
  return row;
}

// `text` is shown only while the language tables lack the entry.
void Title(engine::Engine& e, engine::GameObject* panel, const std::string& text, const char* table, int index,
           float y) {
  engine::GameObject* title = AnchoredRect(e, "Title", panel, {0.5f, 1.0f}, {0.0f, y}, {760.0f, 110.0f});
  AddRichLabel(title, text, LabelStyle{84.0f, "RobotoCondensed-Bold", kTitleGold});
  Localize(title, table, index);
}

// A menu button whose caption is entry `index` of `table`.
engine::ui::Button* LocalizedButton(engine::Engine& e, const HudArt& art, const std::string& name,
                                    engine::GameObject* panel, glm::vec2 offset, const std::string& face,
                                    const std::string& icon, const std::string& caption, const char* table,
                                    int index) {
  engine::GameObject* button = MenuButton(e, art, name, panel, offset, face, icon, caption);
  // The caption is found by name, so MenuButton has to keep calling that child "Label".
  Localize(button->transform()->Find("Label")->gameObject(), table, index);
  return button->GetComponent<engine::ui::Button>();
}

// Filled by DefenceMovesPauseMenu when the pause screen is first shown.
void BuildDefenceMoveCard(engine::Engine& e, const HudArt& art, engine::GameObject* panel) {
  // The picture's inset of 10 and width of 150 plus the 520-wide text use 680 of the 700 pixels,
  // which leaves 20 between the two.
  engine::GameObject* card = AnchoredRect(e, "DefenceMove", panel, {0.5f, 0.5f}, {0.0f, 50.0f}, {700.0f, 170.0f});
  engine::GameObject* picture = AnchoredRect(e, "Picture", card, {0.0f, 0.5f}, {10.0f, 0.0f}, {150.0f, 150.0f});
  engine::ui::Image* image = AddImage(picture, nullptr, false);
  image->preserveAspect(true);
  engine::GameObject* text = AnchoredRect(e, "Description", card, {1.0f, 0.5f}, {0.0f, 0.0f}, {520.0f, 170.0f});
  AddRichLabel(text, "", LabelStyle{40.0f, "Roboto-Regular", glm::vec4(1.0f), engine::HorizontalAlignment::Left});
  auto* shown = card->AddComponent<DefenceMovesPauseMenu>();
  // The label starts without a real entry; the card keeps the localizator so that the text can be
  // chosen later.
  shown->localizator = Localize(text, "", 0);
  // Position in this list is all that ties a picture to its move: block, parry, evasion. Do not
  // reorder it on its own.
  shown->defenceMoves = {art.Get("shield"), art.Get("parry"), art.Get("evasion")};
}

}  // namespace

PauseMenuParts BuildPauseMenu(engine::Engine& e, const HudArt& art, engine::GameObject* canvas) {
  engine::GameObject* holder = StretchedRect(e, "PauseMenu", canvas);
  // The component goes on the holder, which stays active, so hiding the screen does not switch off
  // the menu that has to show it again.
  auto* menu = holder->AddComponent<PauseMenu>();
  engine::GameObject* screen = StretchedRect(e, "PauseMenuUI", holder);
  // Done before the contents are added, so the defence move card is not filled until the screen is
  // first shown.
  screen->SetActive(false);
  menu->pauseMenuUI = screen;
  Backdrop(e, screen);
  engine::GameObject* panel = Panel(e, art, screen, {820.0f, 700.0f});
  Title(e, panel, "Paused", kPauseMenuTable, kPausedTitle, -40.0f);
  BuildDefenceMoveCard(e, art, panel);
  const engine::Ref<engine::Behaviour> target(menu);
  engine::ui::Button* resume = LocalizedButton(e, art, "ResumeButton", panel, {0.0f, 0.0f}, "button_blue",
                                               "arrow_right", "Resume", kPauseMenuTable, kResumeCaption);
  // Operations are given as strings, so the compiler will not notice if one is renamed in
  // PauseMenu; the names here must be changed with it.
  resume->onClick().AddOperation(target, "Resume");
  auto* scope = screen->AddComponent<engine::ui::FocusScope>();
  scope->firstFocus = resume->gameObject();
  // Back takes the same path as the resume button, so both leave the pause in the same way.
  scope->onBack().AddOperation(target, "Resume");
  LocalizedButton(e, art, "MenuButton", panel, {0.0f, 0.0f}, "button_grey", "home", "Main menu", kPauseMenuTable,
                  kMainMenuCaption)
      ->onClick()
      .AddOperation(target, "LoadMenu");
  return {menu, screen};
}

GameOverMenu* BuildGameOverScreen(engine::Engine& e, const HudArt& art, engine::GameObject* canvas,
                                  const engine::Ref<GameMaster>& gameMaster,
                                  const engine::Ref<StyleScore>& styleScore) {
  engine::GameObject* screen = StretchedRect(e, "GameOverMenuUI", canvas);
  // Hidden before GameOverMenu is added: it fills its texts when the screen is first shown.
  screen->SetActive(false);
  Backdrop(e, screen);
  // Wide enough for the Russian style line with six-digit points on one line.
  engine::GameObject* panel = Panel(e, art, screen, {1240.0f, 860.0f});
  Title(e, panel, "Game Over", kGameOverTable, kGameOverTitle, -40.0f);

  const std::vector<engine::SpritePtr> coin{art.Get("coin")};
  // Makes one text line of the results, left empty for GameOverMenu to fill. Each line gets the
  // coin as sprite 0, so "<sprite=0>" in its text draws the coin.
  auto line = [&](const char* name, float y) {
    engine::GameObject* o = AnchoredRect(e, name, panel, {0.5f, 1.0f}, {0.0f, y}, {1160.0f, 80.0f});
    engine::ui::RichText* text = AddRichLabel(o, "", LabelStyle{46.0f, "Roboto-Regular"});
    text->sprites(coin);
    return text;
  };
  auto* menu = screen->AddComponent<GameOverMenu>();
  // Passed on as it came, possibly empty.
  menu->styleScore = styleScore;
  menu->finalScoreText = line("FinalScore", -165.0f);
  menu->bestScoreText = line("BestScore", -245.0f);
  menu->bestScoreText->color(kTitleGold);
  menu->totalCoinsText = line("TotalCoins", -325.0f);
  menu->totalStyleText = line("TotalStyle", -405.0f);
  // Right of the best line, clear of its longest text (Russian, six digits).
  engine::GameObject* badge =
      AnchoredRect(e, "NewRecord", menu->bestScoreText->gameObject(), {0.5f, 0.5f}, {430.0f, 0.0f}, {300.0f, 64.0f});
  // The badge is centred 430 right of the line's centre and is 300 wide, so it spans 280 to 580
  // and ends exactly at the edge of the 1160-wide line. As a child of that line, not of the panel,
  // it takes no place in the column.
  AddImage(badge, art.Get("button_gold"), false);
  engine::GameObject* badgeText = AnchoredRect(e, "Label", badge, {0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 64.0f});
  AddRichLabel(badgeText, "New record!", LabelStyle{34.0f, "RobotoCondensed-Bold", kBadgeText});
  Localize(badgeText, kGameOverTable, kNewRecordCaption);
  // Starts hidden; the menu gets the handle below so that it can show it.
  badge->SetActive(false);
  menu->newRecordBadge = badge;

  const engine::Ref<engine::Behaviour> target(menu);
  engine::GameObject* buttons = ButtonRow(e, panel, 1160.0f);
  engine::ui::Button* restart = LocalizedButton(e, art, "RestartButton", buttons, {0.0f, 0.0f}, "button_blue",
                                                "restart", "Restart", kGameOverTable, kRestartCaption);
  restart->onClick().AddOperation(target, "Restart");
  // Back from the results leads to the main menu, as its button does.
  auto* scope = screen->AddComponent<engine::ui::FocusScope>();
  scope->firstFocus = restart->gameObject();
  scope->onBack().AddOperation(target, "LoadMenu");
  // This caption comes from the pause menu's table even on the game-over screen, because
  // kMainMenuCaption is an index into that table.
  LocalizedButton(e, art, "MenuButton", buttons, {0.0f, 0.0f}, "button_grey", "home", "Main menu", kPauseMenuTable,
                  kMainMenuCaption)
      ->onClick()
      .AddOperation(target, "LoadMenu");
  // Placed in the panel itself, below the row, so when it is switched off the column closes up and
  // the panel becomes shorter.
  engine::ui::Button* video = LocalizedButton(e, art, "RewardedVideoButton", panel, {0.0f, 0.0f}, "button_gold",
                                              "video", "Double coins", kGameOverTable, kDoubleCoinsCaption);
  menu->doubleCoinsButton = video->gameObject();
  // Unlike the other buttons this one targets the match master, not the menu. With an empty handle
  // the button is still built and given to the menu, but a click runs nothing from here.
  if (gameMaster)
    video->onClick().AddOperation(engine::Ref<engine::Behaviour>(gameMaster.get()), "ShowAdd",
                                  std::string("rewardedVideo"));
  // The caller can reach the screen through the menu's own game object, so it is not returned
  // separately as it is for the pause menu.
  return menu;
}

}  // namespace hud
