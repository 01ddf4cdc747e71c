#pragma once
// Opens a window for a menu test world before its content is built, so the content paints into
// that window's renderer: frames are a fixed 1/60 s and vsync is off.

#include <functional>
#include <memory>

#include "engine/backends/desktop/desktop_shell.h"

namespace menutest {

// For MenuTestWorld's constructor; `shell` and `opened` must outlive the world's construction.
inline std::function<void(engine::Engine&)> OpenWindowFirst(int width, int height,
                                                            std::unique_ptr<engine::DesktopShell>& shell,
                                                            bool& opened) {
  return [width, height, &shell, &opened](engine::Engine& e) {
    engine::DesktopShellOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.fixedFrameTime = 1.0f / 60.0f;
    shell = std::make_unique<engine::DesktopShell>(e, options);
    opened = shell->Open();
  };
}

}  // namespace menutest
