#pragma once
// Rich-text markup of labels, turned into runs of one style each. Rich-text labels and texts built
// by code ("Coins collected: <sprite=0>") go through here before layout. Tags: <sprite=N>,
// <font=NAME> </font>, <size=N> </size> (pixels, N%, Nem, +N, -N), <color=#RRGGBB[AA]> </color>,
// <b> </b>, <br>. Anything else in angle brackets is shown as written.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class FontRegistry;
struct FontAsset;

// The style a label starts with; the tags change it from there.
struct TextStyle {
  const FontAsset* font = nullptr;  // the regular face; null takes the registry's default
  float size = 36;                  // em size in pixels
  glm::vec4 color{1, 1, 1, 1};      // RGBA 0-1
  bool bold = false;
};

// A stretch of text in one style, or one inline icon when `sprite` >= 0 (then `text` is empty).
struct TextRun {
  std::string text;                 // UTF-8
  const FontAsset* font = nullptr;  // the face to draw with: the bold face while bold
  float size = 0;
  glm::vec4 color{1, 1, 1, 1};
  bool bold = false;
  int sprite = -1;  // index into the label's sprite set; 0 is the coin
};

// `spriteCount` is the size of the label's sprite set. An unknown font name or a sprite index out
// of range writes one warning per name or index (through the registry) and falls back to the font
// in use or leaves the icon out. Runs of equal style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, FontRegistry& fonts,
                                   int spriteCount = 1);

// The whole text as one run, tags and all, for plain labels.
std::vector<TextRun> PlainTextRuns(std::string_view text, const TextStyle& base, FontRegistry& fonts);

}  // namespace engine
