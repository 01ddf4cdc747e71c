/*
 * Opens an SDL window with a GL 3.3 core context and drives the engine one displayed frame at a
 * time. Frame needs a successful Open; it drains SDL's queue through HandleEvent, which posts
 * keys, clicks, touches, focus and pause to Input and the engine, then runs the engine with the
 * elapsed time, takes an asked-for capture and swaps. Positions are handed on in drawable pixels
 * with y pointing up. Window close, SDL_QUIT and the engine's own quit request all end in
 * RequestQuit, whose flag stops the loop.
 */
#include "engine/backends/desktop/desktop_shell.h"

// Needs SDL2 with video and a GL 3.3 core driver; game controllers press keys (GamepadKeys). Lacks
// a cancelled-finger event (focus loss cancels every touch).

#include <SDL.h>

#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/backends/gl/gl_api.h"
#include "engine/backends/gl/gl_renderer.h"
#include "engine/input/gamepad_keys.h"
#include "engine/input/input.h"
#include "engine/paint/png_writer.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
constexpr float kFirstFrameTime = 1.0f / 60.0f;

// Blocks from this size up get pages of their own, handed back to the system when freed.
constexpr int kOwnPagesFromBytes = 256 * 1024;

// A window paints pictures of megabytes that live a moment (the painter's canvas, the upload
// copy). glibc's allocator raises its threshold for own pages to the largest block freed, so
// those pictures then land in its heaps, which hold the freed space under live blocks for good:
// a fixed threshold keeps them out (some 30 MB at the peak of a bot match).
void KeepLargeBlocksOutOfTheHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes);
#endif
}

// SDL keycodes follow the keyboard layout, so a letter here means the character on the key and not
// its position. A key outside the table becomes Unknown, which HandleKey drops.
KeyCode MapKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_a: return KeyCode::A;
    case SDLK_d: return KeyCode::D;
    case SDLK_s: return KeyCode::S;
    case SDLK_w: return KeyCode::W;
    case SDLK_i: return KeyCode::I;
    case SDLK_j: return KeyCode::J;
    case SDLK_k: return KeyCode::K;
    case SDLK_l: return KeyCode::L;
    case SDLK_p: return KeyCode::P;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_LALT: return KeyCode::Alt;
    case SDLK_RALT: return KeyCode::Alt;
    default: return KeyCode::Unknown;
  }
}
}  // namespace

// The systems stay the engine's: the shell keeps plain pointers and its destructor still uses the
// render system, so the engine has to outlive the shell. No SDL call is made until Open.
DesktopShell::DesktopShell(Engine& engine, DesktopShellOptions options)
    : engine_(engine), options_(std::move(options)) {
  input_ = engine_.GetSystem<Input>();
  if (!input_) input_ = engine_.AddSystem<Input>();
  renderSystem_ = RenderSystem::Of(engine_);
  if (!renderSystem_) renderSystem_ = engine_.AddSystem<RenderSystem>();
}

// Copes with a shell that never opened or failed half way, since each step checks what was really
// created. The render system is detached first, and only if it still points at this renderer, so
// another backend set meanwhile stays in place.
DesktopShell::~DesktopShell() {
  if (renderSystem_ && renderSystem_->backend() == renderer_.get()) renderSystem_->backend(nullptr);
  renderer_.reset();  // its GL objects go while the context is still current
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Calling it again with a window open changes nothing. A failure after the window exists undoes
// the window and context and leaves window_ null, so isOpen stays false unless the renderer is
// ready too.
bool DesktopShell::Open() {
  if (window_) return true;
  KeepLargeBlocksOutOfTheHeap();
  // A touch must not also arrive as a mouse click, or every tap counts twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The reverse case: a mouse click must not come in as a finger too, or it would reach Input
  // through both PostMouseButton and PostTouchDown.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine_.log().Warning(std::string("Desktop: no video (") + SDL_GetError() + ")");
    return false;
  }
  videoStarted_ = true;
  // Controllers are extra: without them the keyboard, mouse and touch still play.
  controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  gamepadKeys_ = std::make_unique<GamepadKeys>(*input_);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);  // opaque quads hide what lies behind them
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    engine_.log().Warning(std::string("Desktop: no window (") + SDL_GetError() + ")");
    return false;
  }
  fullscreen_ = options_.fullscreen;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    engine_.log().Warning(std::string("Desktop: no GL 3.3 core context (") + SDL_GetError() + ")");
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Interval -1 asks for adaptive sync, where a late frame is shown at once; a driver without it
  // returns an error and gets plain sync, interval 1.
  if (!options_.vsync)
    SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0)
    SDL_GL_SetSwapInterval(1);

  renderer_ = std::make_unique<GlRenderer>();
  if (!renderer_->Initialize()) {
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  engine_.log().Info("Desktop: GL " + renderer_->Version());
  renderSystem_->backend(renderer_.get());
  UpdateScreen();
  // Zero stands for no reading yet, so time spent opening is not counted into the first frame.
  lastCounter_ = 0;
  return true;
}

glm::ivec2 DesktopShell::drawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// Runs before each engine frame as well as on size events. A size of zero is not passed on, so the
// render system keeps the last real one.
void DesktopShell::UpdateScreen() {
  const glm::ivec2 size = drawableSize();
  if (size.x > 0 && size.y > 0) renderSystem_->screen(Screen{size.x, size.y});
}

// Mouse events come in window points from the top left; the game gets drawable pixels from the
// bottom left. With a 1280 by 720 window on a 2560 by 1440 drawable both scales are 2, so (100,
// 180) becomes (200, (720 - 180) * 2) = (200, 1080).
glm::vec2 DesktopShell::MouseToPixels(int x, int y) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  const glm::ivec2 drawable = drawableSize();
  const float sx = float(drawable.x) / float(std::max(w, 1));
  const float sy = float(drawable.y) / float(std::max(h, 1));
  return {float(x) * sx, float(h - y) * sy};
}

// SDL gives finger positions as fractions of the window, so no point size is needed: (0.25, 0.25)
// on 1280 by 720 pixels is (320, 540).
glm::vec2 DesktopShell::FingerToPixels(float x, float y) const {
  const glm::ivec2 drawable = drawableSize();
  return {x * float(drawable.x), (1.0f - y) * float(drawable.y)};
}

// Gives a finger that is not in the map a new number, so callers handling motion or lift check the
// map first. With fingers 0, 1 and 2 down and 1 lifted, the next touch gets 1 again.
int DesktopShell::FingerId(std::int64_t sdlFinger) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  // The lowest number no finger down uses, the way touch screens number fingers.
  auto used = [this](int id) {
    for (const auto& entry : fingers_)
      if (entry.second == id) return true;
    return false;
  };
  int id = 0;
  while (used(id)) ++id;
  fingers_[sdlFinger] = id;
  return id;
}

void DesktopShell::ReleaseFinger(std::int64_t sdlFinger) { fingers_.erase(sdlFinger); }

// The flag is set before the callback runs, so a callback that asks to quit again returns at once
// and is not called twice.
void DesktopShell::RequestQuit() {
  if (quit_) return;
  quit_ = true;
  if (onQuit_) onQuit_();
}

void DesktopShell::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateScreen();
}

// Repeats are dropped first, so a held key is posted once and a held F11 toggles once. F11 and Alt
// with Enter switch the mode and are still posted to the game as keys.
void DesktopShell::HandleKey(const SDL_Event& event, bool down) {
  if (event.key.repeat) return;
  const SDL_Keycode code = event.key.keysym.sym;
  if (down && (code == SDLK_F11 || ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT))))
    ToggleFullscreen();
  const KeyCode key = MapKey(code);
  if (key == KeyCode::Unknown) return;
  if (down)
    input_->PostKeyDown(key);
  else
    input_->PostKeyUp(key);
}

void DesktopShell::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      engine_.PostApplicationFocus(false);
      input_->PostCancelAllTouches();
      // Forgetting the fingers makes their later motion and lift events fail the map check in
      // HandleEvent, so a cancelled touch does not come back until a new finger down.
      fingers_.clear();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      engine_.PostApplicationFocus(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // minimized_ pairs each pause with one resume: SDL also reports a restore when a maximised
      // window shrinks back, and that must not resume a game this event never paused.
      if (!minimized_) engine_.PostApplicationPause(true);
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (minimized_) engine_.PostApplicationPause(false);
      minimized_ = false;
      UpdateScreen();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateScreen();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      RequestQuit();
      break;
    default:
      break;
  }
}

namespace {

std::optional<GamepadButton> MapButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

std::optional<GamepadAxis> MapAxis(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    default: return std::nullopt;
  }
}

}  // namespace

void DesktopShell::HandleController(const SDL_Event& event) {
  if (!gamepadKeys_) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index here, an instance id everywhere else.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
        engine_.log().Info(std::string("Desktop: game controller ") + SDL_GameControllerName(controller));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
        // Keys held through the lost pad must not stay down. One GamepadKeys serves all pads, so
        // the release is not limited to the one removed.
        gamepadKeys_->ReleaseAll();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto button = MapButton(event.cbutton.button))
        gamepadKeys_->Button(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Full right, 32767, becomes 1; full left, -32768, comes out a hair past -1.
      if (const auto axis = MapAxis(event.caxis.axis)) gamepadKeys_->Axis(*axis, float(event.caxis.value) / 32767.0f);
      break;
    default:
      break;
  }
}

void DesktopShell::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine_.PostApplicationPause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine_.PostApplicationPause(false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event, event.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      HandleController(event);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input_->PostMouseMove(MouseToPixels(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      input_->PostMouseButton(event.type == SDL_MOUSEBUTTONDOWN, MouseToPixels(event.button.x, event.button.y));
      break;
    case SDL_FINGERDOWN:
      input_->PostTouchDown(FingerId(event.tfinger.fingerId), FingerToPixels(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      // Motion counts only for a finger whose press was seen, as FingerId would otherwise hand out
      // a number for it.
      if (fingers_.count(event.tfinger.fingerId))
        input_->PostTouchMove(FingerId(event.tfinger.fingerId), FingerToPixels(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (fingers_.count(event.tfinger.fingerId)) {
        // The lift still needs the finger's number, so it is freed only afterwards.
        input_->PostTouchUp(FingerId(event.tfinger.fingerId), FingerToPixels(event.tfinger.x, event.tfinger.y));
        ReleaseFinger(event.tfinger.fingerId);
      }
      break;
    default:
      break;
  }
}

void DesktopShell::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

// With a fixed time set the clock is not read at all. Otherwise the counters are subtracted as
// integers and only then divided: 16,700,000 ticks at 1,000,000,000 a second give 0.0167.
float DesktopShell::MeasureFrameTime() {
  if (options_.fixedFrameTime > 0.0f) return options_.fixedFrameTime;
  const std::uint64_t now = SDL_GetPerformanceCounter();
  float seconds = kFirstFrameTime;
  if (lastCounter_ != 0) seconds = float(double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()));
  lastCounter_ = now;
  return seconds;
}

// Quit is checked on entry and again after the events, so closing the window ends the loop without
// running the engine once more.
bool DesktopShell::Frame() {
  if (quit_) return false;
  if (!window_) {
    engine_.log().Warning("Desktop: Frame called without an open window");
    return false;
  }
  PumpEvents();
  if (quit_) return false;
  UpdateScreen();
  engine_.RunFrame(MeasureFrameTime());

  const bool capture = !capturePath_.empty();
  if ((capture || captureEveryFrame_) && renderer_) {
    const glm::ivec2 size = drawableSize();
    // Read at this point because the back buffer's content is undefined after a swap.
    lastCapture_ = renderer_->ReadPixels(size.x, size.y);
  }
  if (capture) {
    lastScreenshotSaved_ = WritePng(lastCapture_, capturePath_);
    if (lastScreenshotSaved_) engine_.log().Info("Desktop: screenshot saved to " + capturePath_);
    capturePath_.clear();
  }
  SDL_GL_SwapWindow(window_);
  // Looked at after the swap, so the frame in which the game asked to quit is still shown.
  if (engine_.quitRequested()) RequestQuit();
  return !quit_;
}

void DesktopShell::Run(std::int64_t frames) {
  for (std::int64_t i = 0; frames < 0 || i < frames; ++i)
    if (!Frame()) break;
}

}  // namespace engine
