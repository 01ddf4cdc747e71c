// Paints the web app's icons into the page's folder at build time (run with node, on the
// build machine's own file system): the sizes the manifest lists and the home-screen icon
// Safari asks for. Usage: steelwave_icons.js OUTPUT_DIR

#include <cstdio>
#include <string>

#include "content/icons/app_icon.h"
#include "engine/paint/png_writer.h"

namespace {

struct IconFile {
  const char* name;
  int size;
  bool maskable;
};

constexpr IconFile kIcons[] = {
    {"icon-192.png", 192, false},
    {"icon-512.png", 512, false},
    {"icon-maskable-512.png", 512, true},
    {"apple-touch-icon.png", 180, true},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: steelwave_icons OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (const IconFile& icon : kIcons) {
    if (!engine::WritePng(content::icons::PaintAppIcon(icon.size, icon.maskable), dir + "/" + icon.name)) return 1;
  }
  return 0;
}
