#include "engine/paint/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/log.h"

namespace engine {

bool WritePng(const Image& image, const std::string& path) {
  if (image.Empty()) {
    DefaultLog().Warning("WritePng: empty image not written to " + path);
    return false;
  }
  // The flip is a process-wide flag of stb; our images are always top row first.
  stbi_flip_vertically_on_write(0);
  const int ok = stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Data(),
                                image.Width() * 4);
  if (ok == 0) {
    DefaultLog().Warning("WritePng: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine
