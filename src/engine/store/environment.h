#pragma once
// The process environment seen through a getter, so that the data folder and the system language
// can be worked out in tests from a table instead of the real environment.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Returns the variable's value, or an empty string when it is not set.
using EnvironmentLookup = std::function<std::string(std::string_view name)>;

// The real environment of this process.
std::string ProcessEnvironment(std::string_view name);

}  // namespace engine
