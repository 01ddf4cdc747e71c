#pragma once
// What the browser page offers the engine's services on a phone: opening an address in a new tab
// (window.open, without handing the new page a way back to this one), the vibration motor
// (navigator.vibrate, where the browser has it: Safari on the iPhone does not) and the
// device's reduced-motion preference.

#include <memory>

#include "engine/services/haptics.h"
#include "engine/services/web_browser.h"

namespace engine {

// Addresses reach it already checked by WebBrowser (http and https only).
class WindowOpenLauncher : public BrowserLauncher {
 public:
  bool Launch(const std::string& address, Log& log) override;
};

class WebVibrationMotor : public VibrationMotor {
 public:
  // Null where the browser cannot vibrate.
  static std::unique_ptr<WebVibrationMotor> IfSupported();
  void Vibrate(const VibrationPattern& pattern) override;
};

// The page's prefers-reduced-motion media query.
bool PagePrefersReducedMotion();
// Whether the page's main pointer is a finger ("pointer: coarse").
bool PageHasCoarsePointer();

}  // namespace engine
