#include "persistence/save_system.h"

#include "engine/core/engine.h"
#include "engine/store/preferences.h"

namespace {
thread_local const WeaponTemplateResolver* gActiveResolver = nullptr;
}

WeaponResolverScope::WeaponResolverScope(const WeaponTemplateResolver& resolver) : previous_(gActiveResolver) {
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

void SaveSystem::Save() {
  engine::PreferencesStore& store = engine::Preferences::Of(engine());
  store.SetString(kSavedDataKey, engine::ToJson(saveData));
  store.Flush();
}

bool SaveSystem::ReadStored(::Save& record) {
  const std::string text = engine::Preferences::Of(engine()).GetString(kSavedDataKey);
  if (text.empty()) return false;
  const WeaponTemplateResolver resolver = [this](const std::string& name) { return FindWeaponTemplate(name); };
  WeaponResolverScope scope(resolver);
  return engine::FromJsonOverwrite(text, record, "the saved record");
}

engine::GameObject* SaveSystem::FindWeaponTemplate(const std::string& name) {
  for (engine::GameObject* root : engine().templateStore().rootObjects())
    if (root->name() == name) return root;
  return nullptr;
}
