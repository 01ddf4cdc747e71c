#pragma once
// How a sprite's pixels become the screen's: unlit (texture times colour), or lit by the frame's
// 2D point lights over an ambient colour. Materials are shared by the renderers that use them
// (std::shared_ptr); switching a renderer's material is how the visual-effects setting works.

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

enum class MaterialShading { Unlit, Lit };

struct Material {
  std::string name;
  MaterialShading shading = MaterialShading::Unlit;
  // Light that reaches a lit surface with no point light near it (RGB 0..1).
  glm::vec3 ambient{0.25f};

  bool lit() const { return shading == MaterialShading::Lit; }

  static std::shared_ptr<Material> MakeUnlit(std::string name) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    return m;
  }
  static std::shared_ptr<Material> MakeLit(std::string name, glm::vec3 ambient = glm::vec3(0.25f)) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->shading = MaterialShading::Lit;
    m->ambient = ambient;
    return m;
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
