/*
 * Sets up one automated run of the game, drives it and settles its result. The constructor adds
 * the match watch and then either a replayer or a bot; RunHeadless steps the frames, and Finish
 * turns what the watch saw into an exit code. The recording fills up along the way: seed, scene
 * and weapon in the constructor, frame time in RunHeadless, outcome and length in Finish, which
 * therefore has to come last. In a replay the recording that counts is the replayer's own, and
 * Finish compares against it instead of writing a file.
 */
#include "harness/bot/bot_session.h"

#include "armory/weapon_properties.h"
#include "harness/bot/input_replayer.h"
#include "harness/bot/state_digest.h"
#include "harness/bot/match_watch.h"
#include "persistence/profile.h"
#include "vocabulary/names.h"

namespace content::bot {

namespace {

std::string Describe(const MatchOutcome& o) {
  return "kills " + std::to_string(o.kills) + ", style " + std::to_string(o.style) + ", coins " +
         std::to_string(o.coins) + ", " + std::to_string(o.frames) + " frames";
}

}  // namespace

engine::GameObject* FindWeaponForRun(engine::Engine& engine, const std::string& nameOrType) {
  engine::GameObject* ofType = nullptr;
  for (engine::GameObject* root : engine.templateStore().rootObjects()) {
    const WeaponProperties* properties = root->GetComponent<WeaponProperties>();
    if (!properties) continue;
    if (root->name() == nameOrType) return root;
    // Only remembered, not returned, because a later root may still carry the exact name, which
    // wins over a type match.
    if (!ofType && nameOrType == WeaponTypeName(properties->typeOfWeapon)) ofType = root;
  }
  return ofType;
}

bool EquipWeaponForRun(engine::Engine& engine, const std::string& nameOrType) {
  engine::GameObject* weapon = FindWeaponForRun(engine, nameOrType);
  if (!weapon) {
    engine.log().Warning("No weapon named " + nameOrType + "; the saved one is equipped");
    return false;
  }
  // The arena's SaveSystem reads the stored record, so the choice goes through the store.
  Profile::ReadStoredRecord(engine);
  Profile::EquipWeapon(engine, weapon);
  engine.log().Info("Equipped " + weapon->name() + " for this run");
  return true;
}

bool BotSession::LoadReplay(const std::string& path, InputRecording& out, std::string& error) {
  return InputRecording::Read(path, out, error);
}

BotSession::BotSession(engine::Engine& engine, const SessionOptions& options, std::optional<InputRecording> replay)
    : engine_(engine), options_(options) {
  // Without a bot or a replay both pointers stay null, so Finish returns 0 at once.
  if (!options.autoplay && !replay) return;
  MatchWatch::Of(engine);
  if (replay) {
    // A replay wins over autoplay when both are given. The recording is moved into the replayer,
    // so later code reads it from there.
    replayer_ = engine.AddSystem<InputReplayer>(std::move(*replay));
    return;
  }
  BotSettings settings;
  if (options.skill) settings.skill = *options.skill;
  if (!options.level.empty()) {
    settings.play = PlayOfLevel(options.level);
    if (!settings.play) engine.log().Warning("No player level " + options.level + "; the bot plays by its skill");
  }
  settings.seed = options.seed;
  bot_ = engine.AddSystem<AutoplayBot>(settings);
  recording_.seed = options.seed;
  recording_.scene = options.scene;
  recording_.weapon = options.weapon;
  // The bot keeps a pointer to this member, so the session must stay in place for as long as the
  // engine runs the bot.
  if (!options.recordPath.empty()) bot_->Record(&recording_);
}

int BotSession::RunHeadless(engine::HeadlessRunner& runner, std::optional<long> frames) {
  MatchWatch& watch = MatchWatch::Of(engine_);
  if (replayer_) {
    recording_.frameTime = replayer_->recording().frameTime;
    UseRecordedFrameTimes(runner, replayer_->recording());
    runner.Step(int(replayer_->recording().frames));
    return 0;
  }
  recording_.frameTime = runner.frameTime();
  if (frames) {
    runner.Step(int(*frames));
  } else {
    // Until the first match is over, or the tutorial has led on to another scene.
    bool inTutorial = false;
    runner.StepUntil(
        [&] {
          const bool tutorialNow = engine_.activeSceneName() == vocabulary::scenes::kTutorial;
          // The tutorial ends the run only once it has been seen: inTutorial holds the answer of
          // the previous check, so a run that starts in another scene is not stopped here.
          if (inTutorial && !tutorialNow) return true;
          inTutorial = tutorialNow;
          return !watch.matches().empty();
        },
        int(kMaxMatchFrames));
  }
  return 0;
}

int BotSession::Finish() {
  if (!active()) return 0;
  MatchWatch& watch = MatchWatch::Of(engine_);
  // The first finished match counts, even when a fixed frame count let the bot play several;
  // recording and replay both use it, so they compare the same match.
  const MatchOutcome outcome = watch.matches().empty() ? MatchOutcome{} : watch.matches().front().outcome;
  if (replayer_) {
    const MatchOutcome& expected = replayer_->recording().outcome;
    // A recording that stopped before any game over replays to none.
    const bool expectedFinished = expected.frames > 0;
    // Both runs must agree on whether a match finished, and the outcomes must be equal. With 0
    // recorded frames and no match over, the first test is true != true, so only the outcomes
    // decide.
    if (watch.matches().empty() != !expectedFinished || !(outcome == expected)) {
      engine_.log().Error("Replay diverged: recorded " + Describe(expected) + ", replayed " +
                          (watch.matches().empty() ? std::string("no finished match") : Describe(outcome)));
      return 1;
    }
    engine_.log().Info("Replay reached the recorded outcome: " + Describe(outcome) + "; state " +
                       DigestText(StateDigest(engine_)));
    return 0;
  }
  // A match that stopped making progress fails the run (its recording is still written).
  const int result = watch.stalledMatches() > 0 ? 1 : 0;
  if (options_.recordPath.empty()) return result;
  recording_.outcome = outcome;
  // This is the length of the whole run, which a replay steps through, while outcome.frames covers
  // the first match alone.
  recording_.frames = engine_.time().frameCount();
  std::string error;
  if (!recording_.Write(options_.recordPath, error)) {
    engine_.log().Error(error);
    return 1;
  }
  engine_.log().Info("Recorded " + std::to_string(recording_.events.size()) + " input events to " +
                     options_.recordPath + "; state " + DigestText(StateDigest(engine_)));
  return result;
}

}  // namespace content::bot
