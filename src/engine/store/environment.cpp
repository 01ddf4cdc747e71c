/*
 * Copies a variable out of the process environment, giving an empty string for an unset one.
 */
#include "engine/store/environment.h"

#include <cstdlib>

namespace engine {

std::string ProcessEnvironment(std::string_view name) {
  // The copy supplies the terminating NUL that a string_view does not promise.
  const char* value = std::getenv(std::string(name).c_str());
  return value ? std::string(value) : std::string();
}

}  // namespace engine
