#pragma once
// The desktop shell: an SDL2 window with a GL 3.3 core context, the GL renderer behind the
// engine's render system, and SDL's mouse, touch, keyboard and window events fed into the
// engine's Input and application call points. It never owns a blocking loop inside the engine:
// the app calls Frame() once per displayed frame (the web shell will call the same per animation
// callback). The camera keeps its orthographic size (half the view height) in any window shape;
// a wider window shows more of the world sideways.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/paint/image.h"

struct SDL_Window;
union SDL_Event;
namespace engine {
class GamepadKeys;
}

namespace engine {

class GlRenderer;
class Input;
class RenderSystem;

struct DesktopShellOptions {
  std::string title = "Steelwave";
  int width = 1280;  // window size in screen points
  int height = 720;
  bool vsync = true;  // adaptive when the driver has it, else plain
  bool fullscreen = false;
  // Seconds fed to every RunFrame instead of the measured time, when above 0: screenshots and
  // tests then show the same moment however fast the machine draws.
  float fixedFrameTime = 0.0f;
};

class DesktopShell {
 public:
  // Uses the engine's Input and RenderSystem, adding either when the engine lacks it.
  explicit DesktopShell(Engine& engine, DesktopShellOptions options = {});
  ~DesktopShell();
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  // Opens the window and the GL context. False (with a log line) when there is no display or
  // GL 3.3; the app may then run headless.
  bool Open();
  bool isOpen() const { return window_ != nullptr; }

  // One frame: events into the engine, RunFrame with the measured real frame time, draw, an
  // asked-for screenshot, swap. False once the window has been closed (after onQuit ran).
  bool Frame();
  // Runs Frame until the window closes or `frames` frames have run (frames < 0: no limit).
  void Run(std::int64_t frames = -1);

  // Called once when the window is closed, before the shell stops (flush preferences here).
  void onQuit(std::function<void()> callback) { onQuit_ = std::move(callback); }
  bool quitRequested() const { return quit_; }
  void RequestQuit();

  // Saves the next drawn frame as a PNG; the result is in lastScreenshotSaved() after it.
  void CaptureNextFrame(std::string path) { capturePath_ = std::move(path); }
  bool lastScreenshotSaved() const { return lastScreenshotSaved_; }
  // The pixels of the frame drawn last, read before the swap (empty before the first frame).
  const Image& lastCapture() const { return lastCapture_; }
  // Keeps a copy of every frame's pixels in lastCapture() (slow; tests only).
  void captureEveryFrame(bool value) { captureEveryFrame_ = value; }

  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  GlRenderer* renderer() const { return renderer_.get(); }
  // The drawable size in pixels (high-DPI pixels where the display has them).
  glm::ivec2 drawableSize() const;

 private:
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleKey(const SDL_Event& event, bool down);
  void HandleController(const SDL_Event& event);
  void UpdateScreen();
  glm::vec2 MouseToPixels(int x, int y) const;
  glm::vec2 FingerToPixels(float x, float y) const;
  int FingerId(std::int64_t sdlFinger);
  void ReleaseFinger(std::int64_t sdlFinger);
  float MeasureFrameTime();

  Engine& engine_;
  DesktopShellOptions options_;
  Input* input_ = nullptr;
  RenderSystem* renderSystem_ = nullptr;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  std::unique_ptr<GlRenderer> renderer_;
  std::function<void()> onQuit_;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool minimized_ = false;
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> the game's finger id
  std::uint64_t lastCounter_ = 0;
  std::string capturePath_;
  bool lastScreenshotSaved_ = false;
  bool captureEveryFrame_ = false;
  Image lastCapture_;
  // Open game controllers by SDL instance id, and the keys they press.
  bool controllersStarted_ = false;
  std::map<std::int32_t, void*> controllers_;
  std::unique_ptr<GamepadKeys> gamepadKeys_;
};

}  // namespace engine
