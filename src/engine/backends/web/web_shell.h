#pragma once
// The browser shell: a WebGL 2 context on the page's canvas, the GL renderer behind the render
// system, and the page's touch, mouse, keyboard, focus and visibility events fed into the
// engine's Input and application call points, over emscripten/html5.h. The page calls Frame()
// once per animation frame; nothing here blocks. The canvas is drawn at a render scale (device
// pixels per page pixel) that starts at the device pixel ratio capped at 2 and follows the frame
// times (RenderScale); a new scale waits for a moment with no finger or button down, so a
// gesture never sees its pixels change under it. A hidden page is paused at once (its frames
// stop), and a page held upright shows the page's "turn your phone" card while the game stays
// paused. Phone matters: the page's safe-area insets reach the user interface, a standard-mapped
// game controller presses keys as on the desktop (GamepadKeys), and the system's back gesture is
// the Escape key, with a history entry of the page's own so that it never leaves the page.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/render_scale.h"
#include "engine/input/gamepad_keys.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace engine {

class GlRenderer;
class Input;
class RenderSystem;
class WebAudioDevice;

class WebShell {
 public:
  // Uses the engine's Input and RenderSystem, adding either when the engine lacks it. `audio`
  // (may be null) is suspended while the page is hidden.
  WebShell(Engine& engine, WebAudioDevice* audio, std::string canvas = "#canvas");
  ~WebShell();
  WebShell(const WebShell&) = delete;
  WebShell& operator=(const WebShell&) = delete;

  // Creates the WebGL 2 context and listens to the page. False (with a log line) without WebGL 2.
  bool Open();

  // One animation frame: canvas size, the engine's frame with the measured time, the draw.
  void Frame();

  // Called when the page is hidden or left, after the game has had its pause (write saves here).
  void onHidden(std::function<void()> callback) { onHidden_ = std::move(callback); }

  bool hidden() const { return hidden_; }
  bool portrait() const { return portrait_; }
  glm::ivec2 canvasSize() const { return canvasSize_; }
  // Device pixels per page pixel the canvas is drawn at now, and the page's device pixel ratio.
  float renderScale() const { return appliedScale_; }
  float devicePixelRatio() const { return renderScale_.devicePixelRatio(); }
  std::int64_t framesDrawn() const { return framesDrawn_; }
  // Milliseconds the engine's frame took (update and draw), averaged over recent frames.
  double frameMilliseconds() const { return frameMs_; }
  int contextLosses() const { return contextLosses_; }

  // Page events (public for the C callbacks).
  bool HandleTouch(int type, const EmscriptenTouchEvent& event);
  bool HandleMouse(int type, const EmscriptenMouseEvent& event);
  bool HandleKey(int type, const EmscriptenKeyboardEvent& event);
  void HandleFocus(bool focused);
  void HandleVisibility(bool hidden);
  void HandlePageHide();
  void HandleContextLost();
  void HandleContextRestored();
  // The system's back gesture (the page's popstate).
  void HandleBack();

 private:
  void UpdateCanvasSize();
  float ChooseRenderScale(double devicePixelRatio);
  glm::vec2 ToPixels(double cssX, double cssY) const;
  int FingerId(long browserId);
  bool StartRenderer();
  // Phone matters, once per frame.
  void UpdateSafeArea();
  void PollGamepad();

  Engine& engine_;
  WebAudioDevice* audio_;
  std::string canvas_;
  Input* input_ = nullptr;
  RenderSystem* renderSystem_ = nullptr;
  int context_ = 0;
  std::unique_ptr<GlRenderer> renderer_;
  std::function<void()> onHidden_;
  std::map<long, int> fingers_;  // the browser's touch identifier -> the game's finger id
  glm::dvec2 cssSize_{0.0, 0.0};
  glm::ivec2 canvasSize_{0, 0};
  RenderScale renderScale_;
  float appliedScale_ = 0.0f;
  double lastFrameStart_ = 0.0;
  double frameMs_ = 0.0;
  std::int64_t framesDrawn_ = 0;
  bool hidden_ = false;
  bool portrait_ = false;
  bool contextLost_ = false;
  int contextLosses_ = 0;
  std::unique_ptr<GamepadKeys> gamepadKeys_;
  std::array<bool, 16> padButtons_{};  // the standard mapping's buttons, as last seen
  std::array<double, 4> padAxes_{};
  bool padConnected_ = false;
  double insetsReadMs_ = -1.0e9;   // page time the insets were last read
  glm::ivec2 insetsCanvas_{0, 0};  // the canvas size the insets were last read at
};

}  // namespace engine
