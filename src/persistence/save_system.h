#pragma once
// Moves the saved record between memory and the preferences store. One object of every scene
// that reads or writes saved settings carries it. It keeps the shared record that gets written;
// readers make a private copy with Load, writers change saveData and call Save at once.

#include "engine/core/behaviour.h"
#include "persistence/save.h"

class SaveSystem : public engine::Behaviour {
  ENGINE_COMPONENT(SaveSystem)

 public:
  // Read before any other behaviour of its scene asks for the saved settings.
  static constexpr int kExecutionOrder = -900;

  // The shared record: defaults at first use of the class, then what every SaveSystem reads
  // from the store when it is created.
  static inline ::Save saveData;

  // The scene's SaveSystem: the remembered one, or the one found in the scene.
  static SaveSystem* Instance();

  // Created: the shared record takes the stored record.
  void Awake() override;
  // Fills the caller's record from the store; an absent key leaves it as it is, but for reduce
  // motion, which is switched on when the device prefers reduced motion.
  void Load(::Save& dataHolder);
  // Stores the shared record and writes the store to permanent storage (through the profile,
  // the one writer of the record).
  void Save();

  // The weapon template of a saved name, or nullptr: a template root with that name.
  engine::GameObject* FindWeaponTemplate(const std::string& name);
  static engine::GameObject* FindWeaponTemplate(engine::Engine& engine, const std::string& name);

 private:
  // False when the store holds no record or one that cannot be read; the latter is set aside.
  bool ReadStored(::Save& record);
  void SetAsideDamaged(engine::PreferencesStore& store);
  static inline engine::Ref<SaveSystem> instance;
  // Tests start every run from fresh class-wide state.
  friend void ResetGameClassState();
};
