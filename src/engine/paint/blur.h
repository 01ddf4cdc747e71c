#pragma once
// Blurs for soft light: glows around blades and coins, hazy background layers, soft shadows.
// Everything outside the image counts as transparent, so a blurred shape fades at the border.

#include <vector>

#include "engine/paint/image.h"

namespace engine {

// One box pass each way; a radius of r averages 2r + 1 pixels. Works on premultiplied colour,
// so transparent pixels never darken the edge of a shape.
void BoxBlur(Image& image, int radius);
// Three box passes that approximate a Gaussian of the given standard deviation in pixels.
void GaussianBlur(Image& image, float sigma);

// The same on a single float plane of width x height values (row 0 first), for masks.
void BoxBlurPlane(std::vector<float>& plane, int width, int height, int radius);
void GaussianBlurPlane(std::vector<float>& plane, int width, int height, float sigma);

}  // namespace engine
