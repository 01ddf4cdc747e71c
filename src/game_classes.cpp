/*
 * Tells an engine about the game's classes and can undo what a run leaves in their static members.
 * RegisterGameClasses works on the engine it is given, first the execution orders and then the
 * operations by name. ResetGameClassState takes no engine, because the values it clears belong to
 * the classes and are shared by whatever engines run in the process.
 */
#include "game_classes.h"

#include "armory/armory_buttons.h"
#include "armory/checkmark_armory.h"
#include "armory/equip.h"
#include "armory/padlock_behaviour.h"
#include "armory/purchase_item.h"
#include "armory/rarity_dropdown_localizator.h"
#include "armory/snap_scrolling.h"
#include "armory/weapon_properties.h"
#include "armory/weapon_type_dropdown_behaviour.h"
#include "audio/audio_manager.h"
#include "audio/gameplay_sound_events_handler.h"
#include "audio/menues_sound_events_handler.h"
#include "combat/animation_events_handler.h"
#include "combat/attack_system.h"
#include "combat/camera_shake.h"
#include "combat/character_manager.h"
#include "combat/combos_ui_handler.h"
#include "combat/damage_ui_handler.h"
#include "combat/player.h"
#include "enemies/enemy.h"
#include "enemies/enemy_animation_events_handler.h"
#include "engine/core/engine.h"
#include "frontend/castle_lights_control.h"
#include "frontend/launch_manager.h"
#include "frontend/lights_control.h"
#include "frontend/main_menu.h"
#include "frontend/menues_animation_events_handler.h"
#include "frontend/privacy_policy_button.h"
#include "frontend/settings_menu_manager.h"
#include "frontend/settings_toggles_handler.h"
#include "frontend/visual_effects_manager.h"
#include "localization/language_manager.h"
#include "localization/language_manager_wrapper.h"
#include "localization/languages_ui_manager.h"
#include "localization/localizator.h"
#include "match/game_master.h"
#include "match/game_over_menu.h"
#include "match/pause_menu.h"
#include "match/score.h"
#include "match/style_score.h"
#include "match/tutorial_manager.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"
#include "persistence/save_transfer.h"
#include "persistence/save_transfer_panel.h"

void RegisterGameClasses(engine::Engine& engine) {
  // Other behaviours, such as SettingsTogglesHandler, ask for SaveSystem::Instance() as early as
  // their own Awake, so the order in which objects are woken matters. Each number is kept in its
  // own class; a class not named here gets no explicit order from this function.
  engine.SetExecutionOrder(typeid(AudioManager), AudioManager::kExecutionOrder);
  engine.SetExecutionOrder(typeid(SaveSystem), SaveSystem::kExecutionOrder);
  engine.SetExecutionOrder(typeid(LanguageManager), LanguageManager::kExecutionOrder);

  engine::OperationRegistry& ops = engine.operations();
  // A class that gains an ENGINE_OPERATIONS block needs a line in this list as well, or its
  // operations cannot be found by name. AudioManager and SaveSystem have an execution order but no
  // line here, while LanguageManager has both.
  ops.Register<AnimationEventsHandler>();
  ops.Register<AttackSystem>();
  ops.Register<CameraShake>();
  ops.Register<CharacterManager>();
  ops.Register<DamageUIHandler>();
  ops.Register<Player>();
  ops.Register<Enemy>();
  ops.Register<EnemyAnimationEventsHandler>();
  ops.Register<GameMaster>();
  ops.Register<GameOverMenu>();
  ops.Register<PauseMenu>();
  ops.Register<Score>();
  ops.Register<StyleScore>();
  ops.Register<Equip>();
  ops.Register<GameplaySoundEventsHandler>();
  ops.Register<MenuesSoundEventsHandler>();
  ops.Register<LanguageManager>();
  ops.Register<LanguageManagerWrapper>();
  ops.Register<LanguagesUIManager>();
  ops.Register<Localizator>();
  ops.Register<SnapScrolling>();
  ops.Register<PurchaseItem>();
  ops.Register<ArmoryButtons>();
  ops.Register<PadlockBehaviour>();
  ops.Register<CheckmarkArmory>();
  ops.Register<WeaponTypeDropdownBehaviour>();
  ops.Register<RarityDropdownLocalizator>();
  ops.Register<LaunchManager>();
  ops.Register<MainMenu>();
  ops.Register<MenuesAnimationEventsHandler>();
  ops.Register<SettingsMenuManager>();
  ops.Register<PrivacyPolicyButton>();
  ops.Register<SettingsTogglesHandler>();
  ops.Register<VisualEffectsManager>();
  ops.Register<SaveTransferPanel>();
  ops.Register<SaveImportNotice>();
  ops.Register<TutorialManager>();
  ops.Register<CombosUIHandler>();
}

void ResetGameClassState() {
  // Only the handles are cleared; the objects they pointed to are not destroyed here. A new static
  // handle or counter in a game class needs its own line in this function, or its value carries
  // over into the next test.
  GameMaster::gm = nullptr;
  AttackSystem::instance = nullptr;
  CharacterManager::instance = nullptr;
  // The starting value is true, unlike the cleared handles and counters around it.
  CharacterManager::facingRight = true;
  SaveSystem::instance = nullptr;
  AudioManager::instance = nullptr;
  Score::instance = nullptr;
  WeaponProperties::instance = nullptr;
  Equip::selectedWeapon = nullptr;
  Equip::curWeapon = nullptr;
  SnapScrolling::instance = nullptr;
  // LaunchManager::isOnline is a reference to Profile::signedIn_, not a second copy, so it needs
  // no line of its own.
  Profile::Reset();
  Enemy::changeToDropCoin = 0;
  LanguageManager::lang = Language{};
  LanguageManager::instance = nullptr;
  SaveTransfer::last_ = {};
  SaveTransfer::importNotice_ = false;
}
