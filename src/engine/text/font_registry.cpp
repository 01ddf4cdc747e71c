/*
 * Turns font names into loaded fonts with their glyph atlases, doing the slow work only when a
 * name is first asked for. Find and Preload share one path: Resolve follows an alias to its entry,
 * LoadFile reads the font, an atlas is built, and Register stores the pair and gives it an id, or
 * marks the entry failed so it is not tried again. AtlasFor adds pages at other sizes, kept by
 * font id and size. Warnings about unknown names go through WarnOnce, so repeated lookups stay
 * quiet.
 */
#include "engine/text/font_registry.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/parallel.h"

namespace engine {

FontRegistry::FontRegistry(std::string directory, FontAtlasSettings settings)
    : directory_(std::move(directory)), settings_(settings) {
  // Nothing is loaded here. Only the regular face names a bold one; for the other two BoldOf
  // returns the font it was given.
  AddFont("Roboto-Regular", "RobotoTTF/Roboto-Regular.ttf", "Roboto-Bold");
  AddFont("Roboto-Bold", "RobotoTTF/Roboto-Bold.ttf");
  AddFont("RobotoCondensed-Bold", "RobotoCondensed-Bold.ttf");
  AddAlias("Roboto-Regular Cyrillic SDF", "Roboto-Regular");
  AddAlias("Roboto-Regular Cyrillic SDF2", "Roboto-Regular");
}

void FontRegistry::AddFont(const std::string& name, const std::string& file, const std::string& boldName) {
  // A second call for the same name replaces the file and bold name but leaves an already loaded
  // asset, or a recorded failure, as it is.
  Entry& entry = entries_[name];
  entry.file = file;
  entry.boldName = boldName;
}

void FontRegistry::AddAlias(const std::string& alias, const std::string& target) { aliases_[alias] = target; }

bool FontRegistry::Knows(std::string_view name) const {
  return entries_.find(name) != entries_.end() || aliases_.find(name) != aliases_.end();
}

FontRegistry::EntryMap::iterator FontRegistry::Resolve(std::string_view name) {
  // An alias wins over a font of the same name and is followed one step only, so its target has to
  // be a registered font and not another alias.
  if (const auto alias = aliases_.find(name); alias != aliases_.end()) name = alias->second;
  return entries_.find(name);
}

std::unique_ptr<Font> FontRegistry::LoadFile(const std::string& file) const {
  namespace fs = std::filesystem;
  // For "RobotoTTF/Roboto-Bold.ttf" the flat candidate is "Roboto-Bold.ttf" directly in the
  // directory. If neither exists, the nested path is the one handed to Font::Load. The error_code
  // overloads keep a failed check from throwing.
  const fs::path nested = fs::path(directory_) / file;
  const fs::path flat = fs::path(directory_) / fs::path(file).filename();
  std::error_code error;
  const bool useFlat = !fs::exists(nested, error) && fs::exists(flat, error);
  return Font::Load((useFlat ? flat : nested).string());
}

const FontAsset* FontRegistry::Find(std::string_view name) {
  const auto found = Resolve(name);
  if (found == entries_.end()) {
    WarnOnce("font:" + std::string(name), "Font asset not found: " + std::string(name));
    return nullptr;
  }
  Entry* entry = &found->second;
  if (entry->asset) return entry->asset.get();
  // A failed entry returns at once, so a label drawn every frame does not read the disk again.
  if (entry->failed) return nullptr;

  auto font = LoadFile(entry->file);
  auto atlas = font ? FontAtlas::Build(*font, settings_) : nullptr;
  return Register(found, std::move(font), std::move(atlas));
}

void FontRegistry::Preload(std::span<const std::string_view> names) {
  std::vector<EntryMap::iterator> todo;
  for (std::string_view name : names) {
    const auto found = Resolve(name);
    if (found == entries_.end()) {
      WarnOnce("font:" + std::string(name), "Font asset not found: " + std::string(name));
      continue;
    }
    if (found->second.asset || found->second.failed) continue;
    // A name listed twice, or an alias next to its target, resolves to the same entry. Registering
    // that entry twice would destroy the first asset while loaded_ still points to it.
    if (std::find(todo.begin(), todo.end(), found) == todo.end()) todo.push_back(found);
  }
  std::vector<std::unique_ptr<Font>> fonts(todo.size());
  std::vector<std::unique_ptr<FontAtlas>> atlases(todo.size());
  // Each task writes only its own slot and reads entries_ without changing it. Ids, loaded_ and
  // the entries are touched afterwards, in the plain loop below.
  ParallelFor(int(todo.size()), [&](int i) {
    fonts[std::size_t(i)] = LoadFile(todo[std::size_t(i)]->second.file);
    if (fonts[std::size_t(i)]) atlases[std::size_t(i)] = FontAtlas::Build(*fonts[std::size_t(i)], settings_);
  });
  // Registered in the order asked for, so the ids are the same on every run.
  for (std::size_t i = 0; i < todo.size(); ++i) Register(todo[i], std::move(fonts[i]), std::move(atlases[i]));
}

const FontAsset* FontRegistry::Register(EntryMap::iterator found, std::unique_ptr<Font> font,
                                        std::unique_ptr<FontAtlas> atlas) {
  Entry* entry = &found->second;
  if (!atlas) {
    entry->failed = true;
    DefaultLog().Warning("Font asset could not be loaded: " + found->first);
    return nullptr;
  }
  auto asset = std::make_unique<FontAsset>();
  asset->name = found->first;
  // Taken before the push_back below, so loaded_[id] is this asset.
  asset->id = static_cast<int>(loaded_.size());
  asset->font = std::move(font);
  asset->atlas = std::move(atlas);
  entry->asset = std::move(asset);
  loaded_.push_back(entry->asset.get());
  return entry->asset.get();
}

float FontRegistry::AtlasSizeFor(float drawnPixels) {
  // Enlarging a page by up to this much still reads sharp; beyond it the next size up is used.
  constexpr float kLargestEnlargement = 1.2f;
  // The limits are 38.4, 76.8 and 153.6 pixels: 38 takes the 32 page, 40 the 64 page and 77 the
  // 128 page. Anything larger than the last limit also gets 128.
  for (float size : kAtlasSizes)
    if (drawnPixels <= size * kLargestEnlargement) return size;
  return kAtlasSizes[std::size(kAtlasSizes) - 1];
}

const FontAtlas& FontRegistry::AtlasFor(const FontAsset& font, float drawnPixels) {
  const float size = AtlasSizeFor(drawnPixels);
  if (size == font.atlas->PixelSize()) return *font.atlas;
  // The slot is created empty before building. If Build fails, the null stays as a record, later
  // calls do not retry, and the layout's own atlas is returned instead.
  auto [it, added] = sizedAtlases_.try_emplace({font.id, int(size)});
  if (added) {
    FontAtlasSettings settings = settings_;
    settings.pixelSize = size;
    // Glyphs larger than the layout's have pixels enough for subpixel placement without
    // oversampling, and with it their page would outgrow what every device takes.
    if (size > settings_.pixelSize) settings.oversampleX = 1;
    it->second = FontAtlas::Build(*font.font, settings);
  }
  return it->second ? *it->second : *font.atlas;
}

const FontAsset* FontRegistry::BoldOf(const FontAsset& font) {
  const auto found = Resolve(font.name);
  if (found == entries_.end() || found->second.boldName.empty()) return &font;
  // Find may load the bold face here. If that fails, the regular face is returned, so callers
  // never get null.
  const FontAsset* bold = Find(found->second.boldName);
  return bold ? bold : &font;
}

void FontRegistry::WarnOnce(const std::string& key, std::string_view line) {
  if (warned_.insert(key).second) DefaultLog().Warning(line);
}

}  // namespace engine
