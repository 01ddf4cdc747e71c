#include "match/pause_menu.h"

#include "engine/core/engine.h"
#include "match/game_master.h"
#include "match/score.h"
#include "persistence/profile.h"
#include "vocabulary/names.h"

void PauseMenu::Pause() {
  if (pauseMenuUI) pauseMenuUI->SetActive(true);
  time().timeScale(0.0f);
}

void PauseMenu::Resume() {
  if (pauseMenuUI) pauseMenuUI->SetActive(false);
  time().timeScale(1.0f);
}

void PauseMenu::LoadMenu() {
  // Without the menu the match stays paused behind this screen, its buttons still there; the
  // engine names the missing scene in the log.
  if (!engine().HasScene(vocabulary::scenes::kMainMenu)) {
    engine().LoadScene(vocabulary::scenes::kMainMenu);
    return;
  }
  time().timeScale(1.0f);
  if (GameMaster* master = GameMaster::gm.get())
    if (Score* score = Score::Instance()) master->PostToLeaderbord(score->FinalValue());
  // The coins picked up in the match left are kept as a finished match's are.
  Profile::MatchEnded(engine());
  engine().LoadScene(vocabulary::scenes::kMainMenu);
}

ENGINE_OPERATIONS(PauseMenu) {
  ops.Add("Resume", &PauseMenu::Resume);
  ops.Add("Pause", &PauseMenu::Pause);
  ops.Add("LoadMenu", &PauseMenu::LoadMenu);
}
