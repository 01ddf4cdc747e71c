#pragma once
// Saves an Image as a PNG file: screenshots, the painted art for a developer to look at, and
// test output. The only place in the program that holds stb_image_write's implementation.

#include <string>

#include "engine/paint/image.h"

namespace engine {

// Writes straight-alpha RGBA, row 0 at the top. A failure (empty image, unwritable path) writes
// one log line and returns false.
bool WritePng(const Image& image, const std::string& path);

}  // namespace engine
