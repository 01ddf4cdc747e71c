/*
 * Gives the text tests a shared registry, a base style and a readable form of run lists.
 */
#include "text_test_fonts.h"

namespace engine::testing {

FontRegistry& TestFonts() {
  static FontRegistry registry;
  return registry;
}

TextStyle BaseStyle() {
  TextStyle style;
  style.font = TestFonts().Default();
  style.size = 40;
  style.color = {1, 1, 1, 1};
  return style;
}

std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& run : runs) {
    // Index 0 is an icon too; a negative one marks text.
    if (run.sprite >= 0) out += "[sprite " + std::to_string(run.sprite) + "]";
    else out += run.text;
  }
  return out;
}

}  // namespace engine::testing
