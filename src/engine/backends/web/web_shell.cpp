/*
 * Runs the engine inside a web page: owns the WebGL context and its renderer, turns browser events
 * into posts to Input and the engine, and steps the game one frame at a time. Open creates the
 * context, starts the renderer and registers the listeners, which reach the shell through the
 * pointer given as user data. Each Frame then fits the canvas to the page, reads insets and the
 * gamepad, and calls RunFrame. Touch positions, canvas size and insets share the CSS and pixel
 * sizes that UpdateCanvasSize keeps, and hiding the page or losing the context interrupts this
 * flow.
 */
#include "engine/backends/web/web_shell.h"

// Needs WebGL 2 and the page's canvas (web/index.html), whose #safe-area probe carries the
// safe-area insets as its padding. Game controllers need the Gamepad API's standard mapping.
// Lacks window management: the page itself goes fullscreen on the first tap and shows the
// upright card.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "engine/backends/gl/gl_renderer.h"
#include "engine/backends/web/web_audio_device.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr float kFirstFrameTime = 1.0f / 60.0f;
// A frame longer than this (a tab that was in the background, a debugger) counts as this long.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
// Weight of the newest frame in the running average of frame times.
constexpr double kFrameTimeSmoothing = 0.05;

// Browser codes name the key's physical place, not the letter printed on it, so KeyW is the same
// key on every keyboard layout. A code missing from the table gives Unknown, which makes HandleKey
// leave the event to the browser.
KeyCode MapKey(const char* code) {
  struct Entry {
    const char* code;
    KeyCode key;
  };
  static constexpr Entry kKeys[] = {
      {"KeyA", KeyCode::A},          {"KeyD", KeyCode::D},           {"KeyS", KeyCode::S},
      {"KeyW", KeyCode::W},          {"KeyI", KeyCode::I},           {"KeyJ", KeyCode::J},
      {"KeyK", KeyCode::K},          {"KeyL", KeyCode::L},           {"KeyP", KeyCode::P},
      {"Space", KeyCode::Space},     {"ShiftLeft", KeyCode::LeftShift}, {"ShiftRight", KeyCode::RightShift},
      {"ArrowLeft", KeyCode::Left},  {"ArrowRight", KeyCode::Right}, {"ArrowUp", KeyCode::Up},
      {"ArrowDown", KeyCode::Down},  {"Escape", KeyCode::Escape},    {"Enter", KeyCode::Return},
      {"NumpadEnter", KeyCode::Return}, {"AltLeft", KeyCode::Alt},   {"AltRight", KeyCode::Alt},
      {"Tab", KeyCode::Tab},
  };
  for (const Entry& entry : kKeys)
    if (std::strcmp(entry.code, code) == 0) return entry.key;
  return KeyCode::Unknown;
}

// The data pointer is the `this` that Open passed when registering the callbacks.
WebShell& ShellOf(void* data) { return *static_cast<WebShell*>(data); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  return ShellOf(data).HandleTouch(type, *event);
}
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
  return ShellOf(data).HandleMouse(type, *event);
}
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
  return ShellOf(data).HandleKey(type, *event);
}
EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
  ShellOf(data).HandleFocus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  ShellOf(data).HandleVisibility(event->hidden);
  return EM_FALSE;
}
// Returning true prevents the browser's default handling of the loss. Without that WebGL never
// restores the context, and OnContextRestored would not be called.
EM_BOOL OnContextLost(int, const void*, void* data) {
  ShellOf(data).HandleContextLost();
  return EM_TRUE;
}
EM_BOOL OnContextRestored(int, const void*, void* data) {
  ShellOf(data).HandleContextRestored();
  return EM_TRUE;
}

// The shell that the exported C functions at the end of the file call, as they get no user data.
// Open sets it and the destructor clears it; while it is null those calls do nothing.
WebShell* pageHideShell = nullptr;

// `pagehide` has no html5.h call: the page's own listener reaches the shell through this.
EM_JS(void, sw_listen_pagehide, (), {
  window.addEventListener('pagehide', function () { Module._steelwave_page_hide(); });
});

// The page's safe-area insets in CSS pixels: left, right, top, bottom.
EM_JS(void, sw_safe_area_insets, (double* out), {
  var probe = document.getElementById('safe-area');
  var style = probe ? getComputedStyle(probe) : null;
  var sides = ['paddingLeft', 'paddingRight', 'paddingTop', 'paddingBottom'];
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = style ? parseFloat(style[sides[i]]) || 0 : 0;
});

// The page keeps a history entry of its own on top: the back gesture goes back from it, the entry
// is put back, and the gesture closes the page's open dialog or else goes to the game.
EM_JS(void, sw_listen_back, (), {
  if (!window.history || !history.pushState) return;
  var mark = { steelwave: true };
  if (!(history.state && history.state.steelwave)) history.pushState(mark, '');
  window.addEventListener('popstate', function () {
    history.pushState(mark, '');
    if (!(window.steelwavePage && steelwavePage.back && steelwavePage.back())) Module._steelwave_back();
  });
});

// Insets are read again this often (and whenever the canvas changes size).
constexpr double kInsetsEveryMs = 500.0;

// The standard mapping's buttons 0..15; triggers and stick clicks press nothing, as on the desktop.
constexpr GamepadButton kStandardButtons[16] = {
    GamepadButton::A,          GamepadButton::B,        GamepadButton::X,         GamepadButton::Y,
    GamepadButton::LeftShoulder, GamepadButton::RightShoulder, GamepadButton::Count, GamepadButton::Count,
    GamepadButton::Back,       GamepadButton::Start,    GamepadButton::Count,     GamepadButton::Count,
    GamepadButton::DpadUp,     GamepadButton::DpadDown, GamepadButton::DpadLeft,  GamepadButton::DpadRight};

}  // namespace

// Uses the engine's Input and RenderSystem when they exist and adds them otherwise. GamepadKeys
// comes last because it is built on the Input found here.
WebShell::WebShell(Engine& engine, WebAudioDevice* audio, std::string canvas)
    : engine_(engine), audio_(audio), canvas_(std::move(canvas)) {
  input_ = engine_.GetSystem<Input>();
  if (!input_) input_ = engine_.AddSystem<Input>();
  renderSystem_ = RenderSystem::Of(engine_);
  if (!renderSystem_) renderSystem_ = engine_.AddSystem<RenderSystem>();
  gamepadKeys_ = std::make_unique<GamepadKeys>(*input_);
}

// The order matters: the render system lets go of the renderer first, then the renderer is
// destroyed while its GL context still exists, then the context goes. A backend that someone else
// has set in the meantime is left in place.
WebShell::~WebShell() {
  if (pageHideShell == this) pageHideShell = nullptr;
  if (renderSystem_ && renderSystem_->backend() == renderer_.get()) renderSystem_->backend(nullptr);
  renderer_.reset();
  if (context_) emscripten_webgl_destroy_context(context_);
}

// The early return keeps a second call from registering the page's listeners again.
bool WebShell::Open() {
  if (context_) return true;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;  // opaque quads hide what lies behind them
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  context_ = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
  // Failure comes back as zero or a negative error code. Storing 0 for both lets the destructor
  // and a later Open test context_ as a plain yes or no.
  if (context_ <= 0) {
    context_ = 0;
    engine_.log().Error("Web: this browser has no WebGL 2");
    return false;
  }
  if (!StartRenderer()) return false;

  const char* canvas = canvas_.c_str();
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(canvas, this, EM_TRUE, OnContextRestored);
  pageHideShell = this;
  sw_listen_pagehide();
  sw_listen_back();

  // The visibility event reports changes only, so a page that is already hidden when the game
  // starts has to be noticed here.
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
    HandleVisibility(true);
  UpdateCanvasSize();
  return true;
}

// Used by Open and again after a lost context, whose shaders, buffers and textures are gone, so it
// builds a new renderer each time. The render system gets it only once Initialize has succeeded.
bool WebShell::StartRenderer() {
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<GlRenderer>();
  if (!renderer_->Initialize()) {
    renderer_.reset();
    engine_.log().Error("Web: the GL renderer could not start on WebGL 2");
    return false;
  }
  engine_.log().Info("Web: " + renderer_->Version());
  renderSystem_->backend(renderer_.get());
  return true;
}

// A new scale waits until no finger or mouse button is down. ToPixels depends on the canvas size,
// so a change in the middle of a drag would move a resting finger: CSS x 100 is pixel 200 at scale
// 2 but 150 at scale 1.5.
float WebShell::ChooseRenderScale(double devicePixelRatio) {
  renderScale_.devicePixelRatio(float(devicePixelRatio));
  const bool pointerDown = !fingers_.empty() || input_->touchCount() > 0 || input_->GetMouseButton();
  if (appliedScale_ <= 0.0f || !pointerDown) appliedScale_ = renderScale_.scale();
  return appliedScale_;
}

void WebShell::UpdateCanvasSize() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  const double ratio = ChooseRenderScale(emscripten_get_device_pixel_ratio());
  // Rounded to the nearest pixel: 393 CSS pixels at a scale of 2.75 are 1080.75, which gives 1081.
  const glm::ivec2 size{int(cssWidth * ratio + 0.5), int(cssHeight * ratio + 0.5)};
  cssSize_ = {cssWidth, cssHeight};
  // Setting a canvas's size clears it, so this happens only on a real change. A canvas without
  // area, as when the page does not lay it out, keeps its last pixel size.
  if (size != canvasSize_ && size.x > 0 && size.y > 0) {
    emscripten_set_canvas_element_size(canvas_.c_str(), size.x, size.y);
    canvasSize_ = size;
    renderSystem_->screen(Screen{size.x, size.y});
  }
  const bool upright = cssHeight > cssWidth;
  // Acts only when the page turns, so the focus messages are posted once per turn and not every
  // frame.
  if (upright != portrait_) {
    portrait_ = upright;
    // The card covers the game: it pauses as when the player looks away.
    if (portrait_) {
      engine_.PostApplicationFocus(false);
      input_->PostCancelAllTouches();
      fingers_.clear();
    } else {
      engine_.PostApplicationFocus(true);
    }
  }
}

// CSS positions count down from the top, the result counts up from the bottom. On a canvas of 800
// by 400 CSS pixels drawn at 1600 by 800, the CSS point (100, 50) becomes (200, 700). Before a
// size is known the factor is 1.
glm::vec2 WebShell::ToPixels(double cssX, double cssY) const {
  const double sx = cssSize_.x > 0.0 ? canvasSize_.x / cssSize_.x : 1.0;
  const double sy = cssSize_.y > 0.0 ? canvasSize_.y / cssSize_.y : 1.0;
  return {float(cssX * sx), float((cssSize_.y - cssY) * sy)};
}

// Gives a finger the same small number from touch to lift. With fingers 0 and 1 down, lifting 0
// frees that number, and the next finger to land gets 0 while the other stays 1.
int WebShell::FingerId(long browserId) {
  auto it = fingers_.find(browserId);
  if (it != fingers_.end()) return it->second;
  // The lowest number no finger down uses, the way touch screens number fingers.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  fingers_[browserId] = id;
  return id;
}

bool WebShell::HandleTouch(int type, const EmscriptenTouchEvent& event) {
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event.touches[i];
    // The event also lists fingers that are merely resting on the screen; only the changed ones
    // are what it reports.
    if (!touch.isChanged) continue;
    const glm::vec2 at = ToPixels(double(touch.targetX), double(touch.targetY));
    // Losing focus, hiding the page or turning it upright cancels the touches and empties
    // fingers_. Later events of such a finger must be ignored, as FingerId would otherwise give it
    // a new number and report a touch that never began.
    const bool known = fingers_.count(touch.identifier) > 0;
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        input_->PostTouchDown(FingerId(touch.identifier), at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (known) input_->PostTouchMove(FingerId(touch.identifier), at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        if (known) input_->PostTouchUp(FingerId(touch.identifier), at);
        // Erased only after the post, which still needs the finger's number.
        fingers_.erase(touch.identifier);
        break;
      default:
        if (known) input_->PostTouchCancel(FingerId(touch.identifier));
        fingers_.erase(touch.identifier);
        break;
    }
  }
  // Taken: the page neither scrolls, zooms nor makes mouse events out of the touch.
  return true;
}

// Returning true keeps the browser from its own reaction, which is done only for a press of the
// main button. Moves and releases are posted but stay available to the page, and other buttons are
// ignored.
bool WebShell::HandleMouse(int type, const EmscriptenMouseEvent& event) {
  const glm::vec2 at = ToPixels(double(event.targetX), double(event.targetY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      input_->PostMouseMove(at);
      return false;
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event.button != 0) return false;
      input_->PostMouseButton(true, at);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event.button != 0) return false;
      input_->PostMouseButton(false, at);
      return false;
    default:
      return false;
  }
}

bool WebShell::HandleKey(int type, const EmscriptenKeyboardEvent& event) {
  const KeyCode key = MapKey(event.code);
  if (key == KeyCode::Unknown) return false;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    // A held key repeats its keydown; the repeats are kept from the page but not posted, so the
    // game sees one press.
    if (!event.repeat) input_->PostKeyDown(key);
  } else {
    input_->PostKeyUp(key);
  }
  return true;
}

// Fingers and buttons may be lifted while another window has the focus, and that event might not
// arrive here, so the touches are cancelled now.
void WebShell::HandleFocus(bool focused) {
  engine_.PostApplicationFocus(focused);
  if (!focused) {
    input_->PostCancelAllTouches();
    fingers_.clear();
  }
}

// Repeated reports of the same state are dropped. On hiding, the focus and pause messages are
// posted before the frame that delivers them, and the onHidden hook runs last, so that what the
// game changes in that frame is there for the hook to write out.
void WebShell::HandleVisibility(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    engine_.PostApplicationFocus(false);
    engine_.PostApplicationPause(true);
    input_->PostCancelAllTouches();
    fingers_.clear();
    // No animation frame comes while hidden: the game gets its pause now, with no time passing.
    engine_.RunFrame(0.0f);
    if (audio_) audio_->Suspend();
    if (onHidden_) onHidden_();
  } else {
    engine_.PostApplicationPause(false);
    engine_.PostApplicationFocus(true);
    if (audio_) audio_->Resume();
    // Makes the next Frame start like the first one, so the time spent hidden reaches neither the
    // game nor the render scale.
    lastFrameStart_ = 0.0;
  }
}

// Can follow HandleVisibility(true) for the same departure, so the hook must bear being called
// twice.
void WebShell::HandlePageHide() {
  if (onHidden_) onHidden_();
}

// The render system drops its pointer before the renderer is destroyed. Frame does not check for a
// lost context, so the game keeps running without a backend until HandleContextRestored.
void WebShell::HandleContextLost() {
  contextLost_ = true;
  ++contextLosses_;
  if (renderSystem_->backend() == renderer_.get()) renderSystem_->backend(nullptr);
  renderer_.reset();
  engine_.log().Warning("Web: the WebGL context was lost; waiting for it to come back");
}

void WebShell::HandleContextRestored() {
  contextLost_ = false;
  if (StartRenderer()) engine_.log().Info("Web: the WebGL context is back");
}

void WebShell::Frame() {
  if (hidden_) return;
  UpdateCanvasSize();
  const double start = emscripten_get_now();
  float seconds = kFirstFrameTime;
  if (lastFrameStart_ > 0.0) {
    // After a stall of 2 seconds the game advances by a third of a second, while the render scale
    // is told the full 2000 ms.
    seconds = float(std::min((start - lastFrameStart_) / 1000.0, kMaxFrameSeconds));
    renderScale_.AddFrame(start - lastFrameStart_);
  }
  lastFrameStart_ = start;
  UpdateSafeArea();
  PollGamepad();
  engine_.RunFrame(seconds);
  const double took = emscripten_get_now() - start;
  // The first frame sets the average, later ones pull it by a twentieth of the difference: an
  // average of 10 ms and a frame of 30 ms give 11 ms. It measures the work inside Frame, not the
  // time between frames.
  frameMs_ = framesDrawn_ == 0 ? took : frameMs_ + (took - frameMs_) * kFrameTimeSmoothing;
  ++framesDrawn_;
}

void WebShell::HandleBack() {
  // The Escape key's path: a match pauses, the menus go back a panel.
  input_->PostKeyDown(KeyCode::Escape);
  // Released at once, since the back gesture has no release of its own and Escape would stay held.
  input_->PostKeyUp(KeyCode::Escape);
}

// Reading computed styles can force the page to lay itself out, so it is not done every frame. The
// insets are scaled like positions: 47 CSS pixels on a canvas 390 wide in CSS and 1170 in pixels
// are 141.
void WebShell::UpdateSafeArea() {
  ui::UiSystem* ui = ui::UiSystem::Of(engine_);
  if (!ui) return;
  const double now = emscripten_get_now();
  if (now - insetsReadMs_ < kInsetsEveryMs && insetsCanvas_ == canvasSize_) return;
  insetsReadMs_ = now;
  insetsCanvas_ = canvasSize_;
  double css[4] = {0.0, 0.0, 0.0, 0.0};
  sw_safe_area_insets(css);
  const double sx = cssSize_.x > 0.0 ? canvasSize_.x / cssSize_.x : 1.0;
  const double sy = cssSize_.y > 0.0 ? canvasSize_.y / cssSize_.y : 1.0;
  ui->safeAreaInsets({float(css[0] * sx), float(css[1] * sx), float(css[2] * sy), float(css[3] * sy)});
}

// Browsers offer gamepads as state to sample, not as button events, so each frame is compared with
// the last and only differences are passed on. The first connected pad with the standard mapping
// is used and others are ignored.
void WebShell::PollGamepad() {
  EmscriptenGamepadEvent pad{};
  bool found = false;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && !found; ++i)
      found = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected &&
              std::strcmp(pad.mapping, "standard") == 0;
  }
  if (!found) {
    // Runs once when the pad disappears. Releasing its keys keeps the game from seeing them held
    // forever, and clearing the remembered state makes the next pad start from nothing pressed.
    if (padConnected_) {
      gamepadKeys_->ReleaseAll();
      padButtons_.fill(false);
      padAxes_.fill(0.0);
      padConnected_ = false;
      engine_.log().Info("Web: the game controller went away");
    }
    return;
  }
  if (!padConnected_) engine_.log().Info(std::string("Web: game controller ") + pad.id);
  padConnected_ = true;
  // The loop also indexes kStandardButtons, so padButtons_ must not be longer than that table's 16
  // entries.
  const int buttons = std::min(pad.numButtons, int(padButtons_.size()));
  for (int i = 0; i < buttons; ++i) {
    const bool down = pad.digitalButton[i] != 0;
    if (down == padButtons_[size_t(i)]) continue;
    padButtons_[size_t(i)] = down;
    if (kStandardButtons[i] != GamepadButton::Count) gamepadKeys_->Button(kStandardButtons[i], down);
  }
  const int axes = std::min(pad.numAxes, int(padAxes_.size()));
  for (int i = 0; i < axes; ++i) {
    if (pad.axis[i] == padAxes_[size_t(i)]) continue;
    padAxes_[size_t(i)] = pad.axis[i];
    // The index is cast directly, so GamepadAxis must list its values in the standard mapping's
    // order: left x, left y, right x, right y.
    gamepadKeys_->Axis(GamepadAxis(i), float(pad.axis[i]));
  }
}

}  // namespace engine

// The page's script calls this and steelwave_back by name through Module, so renaming either means
// changing the listeners above too.
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_page_hide() {
  if (engine::pageHideShell) engine::pageHideShell->HandlePageHide();
}

extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_back() {
  if (engine::pageHideShell) engine::pageHideShell->HandleBack();
}
