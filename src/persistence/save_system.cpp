#include "persistence/save_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/store/device_motion.h"
#include "engine/store/preferences.h"
#include "persistence/profile.h"

namespace {
// Points at a resolver owned by the reading code; one per thread, so a read on one thread does not
// affect another.
thread_local const WeaponTemplateResolver* gActiveResolver = nullptr;
}

WeaponResolverScope::WeaponResolverScope(const WeaponTemplateResolver& resolver) : previous_(gActiveResolver) {
  // Keeps only the address, so the resolver must outlive the scope. Scopes nest: each one restores
  // the resolver it found.
  gActiveResolver = &resolver;
}

WeaponResolverScope::~WeaponResolverScope() { gActiveResolver = previous_; }

const WeaponTemplateResolver* WeaponResolverScope::Active() { return gActiveResolver; }

SaveSystem* SaveSystem::Instance() {
  if (!instance)
    if (engine::Engine* current = engine::Engine::Current()) instance = current->FindObjectOfType<SaveSystem>();
  return instance.get();
}

void SaveSystem::Awake() { ReadStored(saveData); }

void SaveSystem::Load(::Save& dataHolder) { ReadStored(dataHolder); }

void SaveSystem::Save() { Profile::Save(engine()); }

bool SaveSystem::ReadStored(::Save& record) {
  engine::PreferencesStore& store = engine::Preferences::Of(engine());
  const std::string text = store.GetString(kSavedDataKey);
  if (text.empty()) {
    // A player whose device asks for less motion starts with it; a stored record keeps its own.
    if (engine::DeviceMotion::PrefersReduced(engine())) record.reduceMotion = true;
    return false;
  }
  const WeaponTemplateResolver resolver = [this](const std::string& name) { return FindWeaponTemplate(name); };
  WeaponResolverScope scope(resolver);
  if (engine::FromJsonOverwrite(text, record, "the saved record")) return true;
  SetAsideDamaged(store);
  return false;
}

void SaveSystem::SetAsideDamaged(engine::PreferencesStore& store) {
  // The damaged text goes out of the way whole, so that it is not read at every start and not
  // lost to the next save; the gold and the language keep their own keys.
  const std::string copy = store.SetAside(kSavedDataKey);
  // An empty name means no copy was made, so the text stays under its own key.
  if (copy.empty()) {
    log().Warning("Keeping the saved record that could not be read until the next save; starting with a new record");
    return;
  }
  log().Warning("Copied the saved record that could not be read to " + copy + "; starting with a new record");
  store.Flush();
}

int StoredGoldenCoinsAmount(const engine::PreferencesStore& store) {
  return std::max(0, store.GetInt(kGoldenCoinsAmountKey, 0));
}

engine::GameObject* SaveSystem::FindWeaponTemplate(const std::string& name) { return FindWeaponTemplate(engine(), name); }

engine::GameObject* SaveSystem::FindWeaponTemplate(engine::Engine& engine, const std::string& name) {
  for (engine::GameObject* root : engine.templateStore().rootObjects())
    if (root->name() == name) return root;
  return nullptr;
}
