#pragma once
// Gives GL tests a display: the one in DISPLAY, or a private Xvfb started for the test binary
// (with -displayfd, so the server says which display it took once it is ready). Tests skip when
// neither can be had.

#include <string>

namespace engine {

class VirtualDisplay {
 public:
  // True when DISPLAY is set or a private server came up; the server lives until exit.
  static bool Ensure();
  static const std::string& Reason();  // why there is none, for the skip message
};

}  // namespace engine
