#include "content/frontend/menu_backdrop.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/text/font_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/ui_system.h"
#include "persistence/save_system.h"

namespace content::menus {

namespace {
// The arenas' camera: 10 units of view, its rig where a match starts.
constexpr float kViewHalfHeight = 5.0f;
constexpr glm::vec3 kRigStart{0.0f, 2.09f, -10.0f};
// The painted ground sits as high as in a match, so the menu looks into the same arena.
constexpr float kSceneryLift = 2.6f;
}  // namespace

void MenuCameraDrift::Awake() {
  ::Save loadedData;
  if (SaveSystem* saves = SaveSystem::Instance()) saves->Load(loadedData);
  still_ = loadedData.reduceMotion;
}

void MenuCameraDrift::Start() { originX_ = transform()->position().x; }

void MenuCameraDrift::Update() {
  if (still_) return;
  elapsed_ += time().deltaTime();
  const glm::vec3 at = transform()->position();
  const float phase = 2.0f * std::numbers::pi_v<float> * elapsed_ / period;
  transform()->position({originX_ + amplitude * std::sin(phase), at.y, at.z});
}

MenuBackdrop BuildMenuBackdrop(engine::Engine& e, ArenaKind kind, const char* canvasName) {
  if (!engine::RenderSystem::Of(e)) e.AddSystem<engine::RenderSystem>();
  MenuBackdrop out;
  out.rig = e.CreateObject("CameraRig");
  out.rig->transform()->position(kRigStart);
  out.rig->AddComponent<MenuCameraDrift>();
  engine::GameObject* cameraObject = e.CreateObject("Main Camera", out.rig->transform());
  cameraObject->tag(engine::Camera::kMainCameraTag);
  cameraObject->AddComponent<engine::Camera>()->orthographicSize(kViewHalfHeight);

  out.scenery = BuildArenaScenery(e, kind, out.rig->transform());
  if (out.scenery.root) out.scenery.root->transform()->Translate({0.0f, kSceneryLift, 0.0f});

  if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(e)) {
    // Built together before the first frame, not one by one as the labels ask for them.
    constexpr std::string_view kMenuFonts[] = {"Roboto-Bold", "RobotoCondensed-Bold", "Roboto-Regular"};
    ui->fonts().Preload(kMenuFonts);
  }
  out.canvas = engine::CreateRectObject(e, canvasName);
  auto* canvas = out.canvas->AddComponent<engine::ui::Canvas>();
  canvas->referenceResolution(engine::ui::Canvas::kReferenceResolution);
  canvas->screenMatchMode(engine::ui::ScreenMatchMode::Expand);
  out.safeArea = engine::CreateRectObject(e, "SafeArea", out.canvas->transform());
  out.safeArea->AddComponent<engine::ui::SafeAreaFitter>();
  return out;
}

}  // namespace content::menus
