/*
 * Decodes a PNG into an Image through stb_image, whose implementation is compiled here.
 */
#include "png_reader.h"

#include <algorithm>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

Image ReadPngForTest(const std::string& path) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // The last argument makes stb return four bytes per pixel whatever the file stores, so the copy
  // below may rely on w * h * 4.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return Image();
  Image image(w, h);
  std::copy(data, data + std::size_t(w) * std::size_t(h) * 4, image.Data());
  stbi_image_free(data);
  return image;
}

}  // namespace engine
