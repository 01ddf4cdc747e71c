#include "engine/render/render_system.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/light_2d.h"
#include "engine/render/particle_system.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void RenderSystem::AddDrawSource(DrawSource* source) { AddOnce(sources_, source); }
void RenderSystem::RemoveDrawSource(DrawSource* source) { RemoveFrom(sources_, source); }
void RenderSystem::AddLight(Light2D* light) { AddOnce(lights_, light); }
void RenderSystem::RemoveLight(Light2D* light) { RemoveFrom(lights_, light); }
void RenderSystem::AddParticleSystem(ParticleSystem* system) { AddOnce(particleSystems_, system); }
void RenderSystem::RemoveParticleSystem(ParticleSystem* system) { RemoveFrom(particleSystems_, system); }

const RenderFrame& RenderSystem::BuildFrame(Engine& engine) {
  RenderFrame& frame = frame_;
  frame.list.Clear();
  frame.lights.clear();
  frame.screen = screen_;
  const Camera* camera = Camera::main(engine);
  frame.hasCamera = camera != nullptr;
  frame.worldToClip = camera ? camera->WorldToClip(screen_) : glm::mat4(1.0f);
  frame.clearColor = camera ? camera->backgroundColor() : glm::vec4(0, 0, 0, 1);
  frame.screenToClip = glm::ortho(0.0f, float(screen_.width), 0.0f, float(screen_.height));

  for (const Light2D* light : lights_) {
    if (frame.lights.size() == kMaxLights) break;
    frame.lights.push_back(light->ToPointLight());
  }

  const RenderContext context{engine, screen_, camera, textures_};
  sourceScratch_ = sources_;  // a source may register another while collecting
  for (DrawSource* source : sourceScratch_) source->CollectDrawItems(frame.list, context);
  frame.list.Sort();
  frame.list.BuildBatches();
  return frame;
}

void RenderSystem::Animate(Engine&, float deltaTime) {
  particleScratch_ = particleSystems_;
  for (ParticleSystem* system : particleScratch_)
    if (std::find(particleSystems_.begin(), particleSystems_.end(), system) != particleSystems_.end())
      system->Simulate(deltaTime);
}

void RenderSystem::Render(Engine& engine) {
  BuildFrame(engine);
  if (!backend_) return;
  PaintFrameTextures();
  backend_->Draw(frame_, textures_);
}

void RenderSystem::PaintFrameTextures() {
  // Once every picture is painted, a frame skips gathering its batches' textures.
  if (textures_.PendingCount() == 0) return;
  frameTextures_.clear();
  for (const DrawBatch& batch : frame_.list.batches()) frameTextures_.push_back(batch.texture);
  textures_.PaintPending(frameTextures_);
}

Screen CurrentScreen(Engine& engine) {
  const RenderSystem* system = RenderSystem::Of(engine);
  return system ? system->screen() : Screen{};
}

}  // namespace engine
