/*
 * Collects pictures under unique names, then turns them into sprites in one Upload: added images
 * are packed into shared atlas pages, while each deferred one gets a texture of its own. Both
 * kinds end up in the one name map that Get reads, so pictures must be added before Upload and
 * looked up after it.
 */
#include "content/templates/template_sprites.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace content::templates {

bool TemplateSprites::Add(std::string name, engine::Image image, glm::vec2 pivot, float pixelsPerUnit) {
  // Copied first, because name is moved into the builder while the key is still needed for the
  // scale.
  const std::string key = name;
  if (deferred_.contains(key)) {
    engine::DefaultLog().Warning("TemplateSprites: a picture named " + key + " was already added");
    return false;
  }
  // The scale is recorded only for an accepted picture, so a refused duplicate leaves the first
  // one's scale alone.
  if (!builder_.Add(std::move(name), std::move(image), pivot)) return false;
  pixelsPerUnit_[key] = pixelsPerUnit;
  return true;
}

bool TemplateSprites::AddDeferred(std::string name, int width, int height, glm::vec2 pivot, float pixelsPerUnit,
                                  engine::ImagePainter painter) {
  if (deferred_.contains(name) || pixelsPerUnit_.contains(name)) {
    engine::DefaultLog().Warning("TemplateSprites: a picture named " + name + " was already added");
    return false;
  }
  deferred_[std::move(name)] = Deferred{width, height, pivot, pixelsPerUnit, std::move(painter)};
  return true;
}

void TemplateSprites::Upload(engine::Engine& engine, std::string_view pageName) {
  if (uploaded_) return;
  // Set for good at the first call, so a picture added afterwards never gets a sprite.
  uploaded_ = true;
  engine::RenderSystem* render = engine::RenderSystem::Of(engine);
  if (!render) render = engine.AddSystem<engine::RenderSystem>();
  engine::Atlas atlas = builder_.Build();
  std::vector<engine::TextureId> pages;
  for (std::size_t i = 0; i < atlas.pages.size(); ++i) {
    engine::TextureOptions options;
    options.mipmaps = true;  // weapons and icons are drawn well below their painted size
    options.name = std::string(pageName) + " " + std::to_string(i);
    pages.push_back(render->textures().CreateFromImage(std::move(atlas.pages[i]), options));
  }
  for (const auto& [name, entry] : atlas.entries) {
    // The builder is not given the scale, so it is joined to the packed entry here by name.
    const auto ppu = pixelsPerUnit_.find(name);
    sprites_[name] = engine::Sprite::FromAtlas(entry, pages[std::size_t(entry.page)],
                                               ppu != pixelsPerUnit_.end() ? ppu->second : 100.0f);
  }
  for (auto& [name, item] : deferred_) {
    engine::TextureOptions options;
    options.mipmaps = true;
    options.name = std::string(pageName) + " " + name;
    // Hands over the size and the painter instead of pixels. The painter is moved out, so the
    // deferred entries are spent and get cleared after the loop.
    const engine::TextureId id = render->textures().CreateDeferredImage(item.width, item.height, std::move(item.painter), options);
    sprites_[name] = engine::Sprite::FromTexture(id, item.width, item.height, item.pivot, item.pixelsPerUnit, name);
  }
  deferred_.clear();
}

engine::SpritePtr TemplateSprites::Get(std::string_view name) const {
  const auto found = sprites_.find(name);
  if (found != sprites_.end()) return found->second;
  engine::DefaultLog().Warning("TemplateSprites: no picture named " + std::string(name));
  return nullptr;
}

}  // namespace content::templates
