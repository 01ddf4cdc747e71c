/*
 * Keeps the lists of active cameras, lights, particle systems and draw sources, and builds each
 * frame from them: camera and lights first, then the sources' quads, sorted and batched. Rendering
 * then paints the textures the batches need, hands them to the backend, frees CPU pixels the
 * backend holds, and draws. The lists hold plain pointers, so an object must be removed before it
 * dies. The rest estimates overdraw by clipping each quad on the CPU and subtracting what nearer
 * opaque quads hide.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {
// In bytes: 4 MiB released in one frame, below which the heap is not trimmed.
constexpr std::size_t kTrimAfterReleasing = 4u << 20;

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  // Null and repeated items are ignored, so registering twice needs only one removal.
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  // Erasing keeps the order of the rest, which the choice of main camera and the cut at the light
  // limit depend on.
  if (it != list.end()) list.erase(it);
}
}  // namespace

void RenderSystem::AddDrawSource(DrawSource* source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back({source, nullptr});
}
void RenderSystem::AddSpriteRenderer(SpriteRenderer* renderer) {
  // The second pointer marks the entry as a sprite, so BuildFrame calls its AddDrawItems instead
  // of CollectDrawItems.
  if (renderer && std::find(sources_.begin(), sources_.end(), renderer) == sources_.end())
    sources_.push_back({renderer, renderer});
}
void RenderSystem::RemoveDrawSource(DrawSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it != sources_.end()) sources_.erase(it);
}
void RenderSystem::AddLight(Light2D* light) { AddOnce(lights_, light); }
void RenderSystem::RemoveLight(Light2D* light) { RemoveFrom(lights_, light); }
void RenderSystem::AddParticleSystem(ParticleSystem* system) { AddOnce(particleSystems_, system); }
void RenderSystem::RemoveParticleSystem(ParticleSystem* system) { RemoveFrom(particleSystems_, system); }
void RenderSystem::AddCamera(Camera* camera) { AddOnce(cameras_, camera); }
void RenderSystem::RemoveCamera(Camera* camera) { RemoveFrom(cameras_, camera); }

Camera* RenderSystem::mainCamera() const {
  for (Camera* camera : cameras_)
    if (camera->gameObject()->tag() == Camera::kMainCameraTag) return camera;
  // Without a tagged camera the first one registered serves, and null means there is none.
  return cameras_.empty() ? nullptr : cameras_.front();
}

const RenderFrame& RenderSystem::BuildFrame(Engine& engine) {
  const auto started = std::chrono::steady_clock::now();
  RenderFrame& frame = frame_;
  frame.list.Clear();
  frame.lights.clear();
  frame.screen = screen_;
  const Camera* camera = mainCamera();
  frame.hasCamera = camera != nullptr;
  frame.worldToClip = camera ? camera->WorldToClip(screen_) : glm::mat4(1.0f);
  frame.clearColor = camera ? camera->backgroundColor() : glm::vec4(0, 0, 0, 1);
  frame.screenToClip = glm::ortho(0.0f, float(screen_.width), 0.0f, float(screen_.height));

  for (const Light2D* light : lights_) {
    // Lights count in registration order; those past the limit are left out of the frame.
    if (frame.lights.size() == kMaxLights) break;
    frame.lights.push_back(light->ToPointLight());
  }

  // The sources read world matrices: one sweep over the dense store beats one chase per sprite.
  Transform::RefreshWorldMatrices();
  const RenderContext context{engine, screen_, camera, textures_};
  sourceScratch_ = sources_;  // a source may register another while collecting
  for (const Source& entry : sourceScratch_) {
    if (entry.sprite)
      entry.sprite->AddDrawItems(frame.list);
    else
      entry.source->CollectDrawItems(frame.list, context);
  }
  frame.list.Sort();
  frame.list.BuildBatches(&frame.lights);
  buildSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return frame;
}

void RenderSystem::Animate(Engine&, float deltaTime) {
  // Simulating may unregister systems, this one or others. The loop walks a copy and looks each
  // pointer up in the live list before using it, so one removed meanwhile is skipped without being
  // touched. One added meanwhile waits for the next call.
  particleScratch_ = particleSystems_;
  for (ParticleSystem* system : particleScratch_)
    if (std::find(particleSystems_.begin(), particleSystems_.end(), system) != particleSystems_.end())
      system->Simulate(deltaTime);
}

void RenderSystem::Render(Engine& engine) {
  BuildFrame(engine);
  // Without a backend the built frame simply stays in frame_ for its readers.
  if (!backend_) return;
  PaintFrameTextures();
  ReleaseUploadedTextures();
  backend_->Draw(frame_, textures_);
}

void RenderSystem::PaintFrameTextures() {
  // Once every picture is painted and none released, a frame skips gathering its batches' textures.
  if (textures_.PendingCount() == 0 && textures_.ReleasedCount() == 0) return;
  frameTextures_.clear();
  for (const DrawBatch& batch : frame_.list.batches()) {
    const Texture* texture = textures_.Get(batch.texture);
    if (!texture || texture->OnCpu()) continue;
    // Released pixels need repainting only when the backend no longer holds this revision.
    if (texture->pixels == TexturePixels::Released && backend_ && backend_->Holds(batch.texture, texture->revision))
      continue;
    frameTextures_.push_back(batch.texture);
  }
  textures_.PaintPending(frameTextures_);
}

// Needs a backend, which Render has checked, and must run after painting and before Draw.
void RenderSystem::ReleaseUploadedTextures() {
  std::size_t releasedBytes = 0;
  for (const DrawBatch& batch : frame_.list.batches()) {
    const Texture* texture = textures_.Get(batch.texture);
    if (!texture || !texture->OnCpu() || texture->keepPixels) continue;
    // One at a time, so a frame of new pictures never holds all of them twice.
    if (!backend_->Holds(batch.texture, texture->revision)) backend_->Upload(batch.texture, textures_);
    // A backend that keeps no copies still says no after the upload, so the pixels stay for Draw
    // to read.
    if (!backend_->Holds(batch.texture, texture->revision)) continue;
    // The size is read first, because it is the pixels' size before the release that counts
    // towards the trim.
    const std::size_t bytes = texture->rgba.size();
    if (textures_.Release(batch.texture)) releasedBytes += bytes;
  }
#ifdef __GLIBC__
  // The allocator keeps large freed blocks for reuse; the pictures' pixels are meant to go.
  if (releasedBytes >= kTrimAfterReleasing) malloc_trim(0);
#endif
}

namespace {
// The polygon's part on the inner side of one edge of a rectangle (Sutherland-Hodgman).
template <class Inside, class Cross>
int ClipPolygon(const glm::vec2* in, int count, glm::vec2* out, Inside inside, Cross cross) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 a = in[i], b = in[(i + 1) % count];
    const bool inA = inside(a), inB = inside(b);
    if (inA) out[n++] = a;
    // The edge is crossed only when the two ends lie on opposite sides, so the division in cross
    // never has a zero divisor.
    if (inA != inB) out[n++] = cross(a, b);
  }
  return n;
}

// Pixels of the quad inside the rectangle (x0, y0)-(x1, y1).
double CoveredPixels(const std::array<glm::vec2, 4>& quad, float x0, float y0, float x1, float y1) {
  // Each of the four cuts adds at most one corner to a convex quad, so 8 is the most it reaches
  // and 12 leaves room.
  glm::vec2 a[12], b[12];
  for (int i = 0; i < 4; ++i) a[i] = quad[size_t(i)];
  int n = 4;
  auto alongX = [](float edge) {
    return [edge](glm::vec2 p, glm::vec2 q) { return glm::vec2(edge, p.y + (q.y - p.y) * (edge - p.x) / (q.x - p.x)); };
  };
  auto alongY = [](float edge) {
    return [edge](glm::vec2 p, glm::vec2 q) { return glm::vec2(p.x + (q.x - p.x) * (edge - p.y) / (q.y - p.y), edge); };
  };
  n = ClipPolygon(a, n, b, [&](glm::vec2 p) { return p.x >= x0; }, alongX(x0));
  n = ClipPolygon(b, n, a, [&](glm::vec2 p) { return p.x <= x1; }, alongX(x1));
  n = ClipPolygon(a, n, b, [&](glm::vec2 p) { return p.y >= y0; }, alongY(y0));
  n = ClipPolygon(b, n, a, [&](glm::vec2 p) { return p.y <= y1; }, alongY(y1));
  // Shoelace sum, twice the signed area; the absolute value below makes the winding irrelevant. A
  // quad (5, 0)-(15, 10) cut to (0, 0)-(10, 10) keeps 5 by 10 pixels: the sum is 100 and the
  // result 50. With nothing left, n is 0 and the loop never takes a remainder by it.
  double twice = 0.0;
  for (int i = 0; i < n; ++i) {
    const glm::vec2 p = a[i], q = a[(i + 1) % n];
    twice += double(p.x) * double(q.y) - double(q.x) * double(p.y);
  }
  return std::abs(twice) * 0.5;
}
}  // namespace

namespace {
// The screen rectangles opaque quads already drawn cover, nearest first, as disjoint cells: the
// union of the rectangles cut into horizontal slabs at their edges, each slab a row of spans.
class Occluders {
 public:
  void Add(glm::vec4 rect) {
    rects_.push_back(rect);
    Rebuild();
  }
  // Pixels of the quad (inside the clip rectangle) that no cell hides.
  double Visible(const std::array<glm::vec2, 4>& quad, glm::vec4 clip) const {
    // The cells don't overlap, so subtracting the quad's part in each one removes no pixel twice.
    double visible = CoveredPixels(quad, clip.x, clip.y, clip.z, clip.w);
    if (cells_.empty() || visible <= 0.0) return visible;
    glm::vec2 lo = quad[0], hi = quad[0];
    for (const glm::vec2& p : quad) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    for (const glm::vec4& cell : cells_) {
      const float x0 = std::max(cell.x, clip.x), y0 = std::max(cell.y, clip.y);
      const float x1 = std::min(cell.z, clip.z), y1 = std::min(cell.w, clip.w);
      // Cells that miss the clip rectangle or the quad's bounding box hide nothing, and skipping
      // them saves the clipping.
      if (x1 <= x0 || y1 <= y0 || x1 <= lo.x || x0 >= hi.x || y1 <= lo.y || y0 >= hi.y) continue;
      visible -= CoveredPixels(quad, x0, y0, x1, y1);
    }
    // Rounding in the subtractions can leave a hidden quad slightly below zero.
    return std::max(0.0, visible);
  }

 private:
  // Rectangles (0, 0, 10, 10) and (5, 5, 15, 15) give edges 0, 5, 10, 15 and three cells: x 0 to
  // 10, 0 to 15 and 5 to 15. Their areas, 50 + 75 + 50, make 175, which is 100 + 100 less the
  // shared 25.
  void Rebuild() {
    std::vector<float> ys;
    for (const glm::vec4& r : rects_) ys.insert(ys.end(), {r.y, r.w});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    cells_.clear();
    std::vector<glm::vec2> spans;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
      spans.clear();
      // Every top and bottom is a slab edge, so a rectangle covers a slab's full height or none of
      // it.
      for (const glm::vec4& r : rects_)
        if (r.y <= ys[i] && r.w >= ys[i + 1]) spans.push_back({r.x, r.z});
      std::sort(spans.begin(), spans.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
      for (std::size_t k = 0; k < spans.size();) {
        // Spans are sorted by their left end, so one pass joins all that overlap or touch;
        // merged.y is the right end so far.
        glm::vec2 merged = spans[k++];
        while (k < spans.size() && spans[k].x <= merged.y) merged.y = std::max(merged.y, spans[k++].y);
        cells_.push_back({merged.x, ys[i], merged.y, ys[i + 1]});
      }
    }
  }

  std::vector<glm::vec4> rects_;
  std::vector<glm::vec4> cells_;
};

// The quad as a screen rectangle (x0, y0, x1, y1) when its sides are straight along the axes.
bool AxisAligned(const std::array<glm::vec2, 4>& q, glm::vec4& rect) {
  constexpr float kSlack = 1e-3f;
  auto same = [](float a, float b) { return std::abs(a - b) <= kSlack; };
  // Corners may run along a horizontal side first (rows) or a vertical one first (columns);
  // quarter turns and mirrored quads pass as well.
  const bool rows = same(q[0].y, q[1].y) && same(q[2].y, q[3].y) && same(q[0].x, q[3].x) && same(q[1].x, q[2].x);
  const bool columns = same(q[0].x, q[1].x) && same(q[2].x, q[3].x) && same(q[0].y, q[3].y) && same(q[1].y, q[2].y);
  if (!rows && !columns) return false;
  rect = {std::min({q[0].x, q[1].x, q[2].x, q[3].x}), std::min({q[0].y, q[1].y, q[2].y, q[3].y}),
          std::max({q[0].x, q[1].x, q[2].x, q[3].x}), std::max({q[0].y, q[1].y, q[2].y, q[3].y})};
  return true;
}
}  // namespace

// The result is filled pixels per screen pixel. Two see-through quads over the whole screen give
// 2; if the nearer one is opaque, the farther adds nothing and the result is 1.
double OverdrawFactor(const RenderFrame& frame) {
  const float w = float(frame.screen.width), h = float(frame.screen.height);
  if (!(w > 0.0f && h > 0.0f)) return 0.0;
  double filled = 0.0;
  Occluders occluders;
  // Nearest first, as the depth test sees them: an opaque quad hides what is drawn before it.
  const SortedItems items = frame.list.items();
  // The index is unsigned, so it is tested before it is decremented and the loop ends after item
  // 0.
  for (std::size_t k = items.size(); k-- > 0;) {
    const DrawItem& item = items[k];
    if (item.space == DrawSpace::World && !frame.hasCamera) continue;
    std::array<glm::vec2, 4> quad;
    for (size_t i = 0; i < 4; ++i) {
      const glm::vec2 p = item.v[i].position;
      if (item.space == DrawSpace::Screen) {
        quad[i] = p;
        continue;
      }
      const glm::vec4 clip = frame.worldToClip * glm::vec4(p, 0.0f, 1.0f);
      // Maps -1..1 to pixels, so 0 lands at 640 on a 1280 wide screen. The projection is
      // orthographic, so there is no division by w.
      quad[i] = {(clip.x + 1.0f) * 0.5f * w, (clip.y + 1.0f) * 0.5f * h};
    }
    glm::vec4 clip(0.0f, 0.0f, w, h);
    if (item.clipped) {
      // clipRect holds a corner and a size, clip two corners: (100, 50, 200, 80) becomes (100,
      // 50)-(300, 130).
      clip.x = std::max(clip.x, item.clipRect.x);
      clip.y = std::max(clip.y, item.clipRect.y);
      clip.z = std::min(clip.z, item.clipRect.x + item.clipRect.z);
      clip.w = std::min(clip.w, item.clipRect.y + item.clipRect.w);
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
    }
    // Counted before the quad joins the occluders, or an opaque quad would hide itself.
    filled += occluders.Visible(quad, clip);
    // A turned opaque quad still hides what is behind it on the GPU; the count leaves it out.
    glm::vec4 rect;
    if (item.opaque && AxisAligned(quad, rect)) {
      // Only the part inside the clip rectangle was drawn, so only that part may hide others.
      rect = {std::max(rect.x, clip.x), std::max(rect.y, clip.y), std::min(rect.z, clip.z), std::min(rect.w, clip.w)};
      if (rect.z > rect.x && rect.w > rect.y) occluders.Add(rect);
    }
  }
  return filled / (double(w) * double(h));
}

Screen CurrentScreen(Engine& engine) {
  const RenderSystem* system = RenderSystem::Of(engine);
  // With no render system the default 1280 by 720 stands in, so callers always get a usable size.
  return system ? system->screen() : Screen{};
}

}  // namespace engine
