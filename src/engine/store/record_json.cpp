#include "engine/store/record_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"
#include "engine/store/json_limits.h"

namespace engine {

namespace detail {

double ShortestJsonDouble(float value) {
  if (!std::isfinite(value)) return double(value);
  // The shortest decimal that reads back as this float, so 0.1f is written "0.1" and not
  // "0.10000000149011612"; checked, since a decimal read as a double may round differently.
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof(digits) - 1, value);
  *result.ptr = '\0';
  const double shortest = std::strtod(digits, nullptr);
  return float(shortest) == value ? shortest : double(value);
}

bool FloatFromJson(double in, float& value) {
  constexpr double kMax = double(std::numeric_limits<float>::max());
  // FLT_MAX's shortest decimal is a little above it, yet reads back as FLT_MAX; beyond half a
  // step past it a value is out of range.
  if (!(std::fabs(in) < kMax + std::ldexp(1.0, 103))) return false;
  value = std::fabs(in) > kMax ? float(std::copysign(kMax, in)) : float(in);
  return true;
}

void LogInvalidJson(std::string_view what, std::string_view problem) {
  DefaultLog().Warning(std::string("JSON of ") + std::string(what) + " could not be read: " +
                       std::string(problem));
}

}  // namespace detail

bool ParseJsonObject(std::string_view text, OrderedJson& out, std::string_view what) {
  OrderedJson parsed;
  std::string problem;
  if (!ParseJsonWithin(text, parsed, problem)) {
    detail::LogInvalidJson(what, problem);
    return false;
  }
  if (!parsed.is_object()) {
    detail::LogInvalidJson(what, std::string("expected an object, found ") + parsed.type_name());
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace engine
