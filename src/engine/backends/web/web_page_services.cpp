/*
 * Calls the browser's own services from C++: each EM_JS function runs its body as JavaScript in
 * the page, and the engine-facing functions below convert arguments and answers.
 */
#include "engine/backends/web/web_page_services.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

EM_JS(void, sw_open_window, (const char* address), {
  window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
});

EM_JS(int, sw_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });

// HEAP32 is indexed in 32-bit ints, so the byte address is shifted right by two: address 4096 is
// index 1024. A browser that throws here only costs the vibration.
EM_JS(void, sw_vibrate, (const int* pattern, int count), {
  var times = [];
  for (var i = 0; i < count; ++i) times.push(HEAP32[(pattern >> 2) + i]);
  try { navigator.vibrate(times); } catch (e) {}
});

EM_JS(int, sw_prefers_reduced_motion, (), {
  return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});

EM_JS(int, sw_coarse_pointer, (), {
  return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
});

}  // namespace

// With noopener, window.open returns null even when the tab opens, so there is no outcome to pass
// on.
bool WindowOpenLauncher::Launch(const std::string& address, Log& log) {
  sw_open_window(address.c_str());
  log.Info("Web: opened " + address + " in a new tab");
  return true;
}

std::unique_ptr<WebVibrationMotor> WebVibrationMotor::IfSupported() {
  return sw_can_vibrate() ? std::make_unique<WebVibrationMotor>() : nullptr;
}

void WebVibrationMotor::Vibrate(const VibrationPattern& pattern) {
  sw_vibrate(pattern.data(), int(pattern.size()));
}

bool PagePrefersReducedMotion() { return sw_prefers_reduced_motion() != 0; }

bool PageHasCoarsePointer() { return sw_coarse_pointer() != 0; }

}  // namespace engine
