#pragma once
// Reads a PNG back with stb_image, so the paint tests can check what WritePng wrote.

#include <string>

#include "engine/paint/image.h"

namespace engine {

// An empty image when the file cannot be read.
Image ReadPngForTest(const std::string& path);

}  // namespace engine
