#pragma once
// One TrueType font read from the game's own font folder: glyph presence, advances, kerning and
// vertical metrics at any pixel size. Font atlases rasterise from it and text layout measures with
// it. Only shipped fonts may be loaded: the parser trusts the file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

// Pixels at a given size, y up: ascent above the baseline (positive), descent below it (negative).
struct FontVerticalMetrics {
  float ascent = 0;
  float descent = 0;
  float lineGap = 0;
  float LineHeight() const { return ascent - descent + lineGap; }
};

class Font {
 public:
  // Reads a shipped font file. A missing or unreadable file writes one warning and gives null.
  static std::unique_ptr<Font> Load(const std::string& path);
  // `origin` names the data in log lines (a path or a test name).
  static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string_view origin);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool HasGlyph(char32_t codepoint) const;

  // Sizes are em sizes in pixels: at size 64 the font's em square is 64 pixels tall.
  float ScaleForSize(float pixelSize) const;
  FontVerticalMetrics VerticalMetrics(float pixelSize) const;
  float Advance(char32_t codepoint, float pixelSize) const;
  // Added to the advance of `left` when `right` follows it (usually negative or 0).
  float Kerning(char32_t left, char32_t right, float pixelSize) const;

  // For the atlas builder in this folder.
  const stbtt_fontinfo& Info() const { return *info_; }
  const unsigned char* Data() const { return bytes_.data(); }

 private:
  Font(std::vector<unsigned char> bytes, std::unique_ptr<stbtt_fontinfo> info);

  std::vector<unsigned char> bytes_;
  std::unique_ptr<stbtt_fontinfo> info_;
};

}  // namespace engine
