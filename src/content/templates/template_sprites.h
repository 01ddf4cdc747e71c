#pragma once
// The painted pictures of one family of templates, packed into atlas pages and uploaded into the
// engine's texture store once at start. Template builders add images with their pivot and scale,
// then hand out shared sprites by name to sprite renderers and particle systems. A picture that a
// run may never show (a weapon not equipped) is added deferred instead: its own texture, painted
// when first drawn.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/paint/atlas_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
class Engine;
}

namespace content::templates {

class TemplateSprites {
 public:
  // Refuses (with the atlas builder's log line) an empty image or a name already added.
  bool Add(std::string name, engine::Image image, glm::vec2 pivot, float pixelsPerUnit);
  // Refuses (with one log line) a name already added.
  bool AddDeferred(std::string name, int width, int height, glm::vec2 pivot, float pixelsPerUnit,
                   engine::ImagePainter painter);
  // Packs every added image and uploads the pages into the engine's render system, adding one
  // when the engine has none. Later calls upload nothing new.
  void Upload(engine::Engine& engine, std::string_view pageName);
  // The sprite of that name after Upload; null, with one log line, for an unknown name.
  engine::SpritePtr Get(std::string_view name) const;

 private:
  struct Deferred {
    int width = 0;
    int height = 0;
    glm::vec2 pivot{0.5f};
    float pixelsPerUnit = 100.0f;
    engine::ImagePainter painter;
  };

  engine::AtlasBuilder builder_;
  std::map<std::string, Deferred, std::less<>> deferred_;
  std::map<std::string, float, std::less<>> pixelsPerUnit_;
  std::map<std::string, engine::SpritePtr, std::less<>> sprites_;
  bool uploaded_ = false;
};

}  // namespace content::templates
