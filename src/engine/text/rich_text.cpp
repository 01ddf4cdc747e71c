/*
 * Turns marked-up label text into styled runs in one pass from left to right. Parse sends the text
 * between tags to AppendText and each bracketed body through SplitTag to ApplyTag, which changes
 * the font, size and colour stacks or the bold depth. CurrentStyle reads that state whenever text
 * or an icon is added, so a tag affects only what follows it. When ApplyTag refuses a tag, its '<'
 * becomes text and reading resumes right behind it. The runs point to fonts owned by the registry,
 * which must outlive them.
 */
#include "engine/text/rich_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/text/font_registry.h"

namespace engine {

namespace {

// Sizes outside these pixel bounds (a glyph taller than the reference screen, or under a pixel) are
// typing errors or hostile text: such a tag is shown as written.
constexpr float kSmallestTextSize = 1.0f;
constexpr float kLargestTextSize = 1024.0f;

struct ParsedTag {
  std::string name;  // lower case, with a leading '/' for closers
  std::string value;
  bool hasValue = false;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string_view Unquote(std::string_view text) {
  // The length test keeps a lone quote from counting as both ends of a pair.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

ParsedTag SplitTag(std::string_view body) {
  ParsedTag tag;
  const auto equals = body.find('=');
  const std::string_view name = Trim(body.substr(0, equals));
  // Only the name is lowered; the value keeps its case, since font names are matched exactly. The
  // cast is needed because tolower is undefined for negative chars, which UTF-8 bytes can be.
  for (char c : name) tag.name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (equals != std::string_view::npos) {
    tag.hasValue = true;
    tag.value = std::string(Unquote(Trim(body.substr(equals + 1))));
  }
  return tag;
}

std::optional<float> ParseNumber(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a leading '-' but not a '+'. It may also stop early, so the end check below
  // refuses "12abc".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Pixels, "N%" or "Nem" of the label's own size, or "+N" / "-N" pixels from the current size.
std::optional<float> ParseSize(std::string_view value, float baseSize, float currentSize) {
  // With a base size of 36 and a current size of 50, "50%" gives 18, "2em" gives 72, "+4" gives
  // 54, and "20" or "20px" gives 20. The caller checks the range.
  if (EndsWith(value, "%")) {
    const auto percent = ParseNumber(value.substr(0, value.size() - 1));
    if (percent) return baseSize * *percent / 100.0f;
  } else if (EndsWith(value, "em")) {
    const auto ems = ParseNumber(value.substr(0, value.size() - 2));
    if (ems) return baseSize * *ems;
  } else {
    if (EndsWith(value, "px")) value.remove_suffix(2);
    const bool relative = !value.empty() && (value.front() == '+' || value.front() == '-');
    const auto pixels = ParseNumber(value);
    if (pixels) return relative ? currentSize + *pixels : *pixels;
  }
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<glm::vec4> ParseColor(std::string_view value) {
  struct Named {
    std::string_view name;
    glm::vec4 color;
  };
  static const Named kNamed[] = {
      {"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},  {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},   {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
  };
  for (const auto& named : kNamed)
    if (value == named.name) return named.color;
  if (value.empty() || value.front() != '#') return std::nullopt;
  value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  // Six digits leave alpha at 1: "#FF8000" gives 255/255 = 1, 128/255 = about 0.5, 0 and alpha 1.
  glm::vec4 color{1, 1, 1, 1};
  for (std::size_t channel = 0; channel * 2 < value.size(); ++channel) {
    const int high = HexDigit(value[channel * 2]);
    const int low = HexDigit(value[channel * 2 + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    color[static_cast<int>(channel)] = float(high * 16 + low) / 255.0f;
  }
  return color;
}

std::optional<int> ParseSpriteIndex(std::string_view value) {
  int index = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
  // A negative, overflowing or partly numeric index is refused, which leaves the tag visible as
  // text.
  if (error != std::errc() || end != value.data() + value.size() || index < 0) return std::nullopt;
  return index;
}

class RichTextParser {
 public:
  RichTextParser(const TextStyle& base, FontRegistry& fonts, int spriteCount)
      : base_(base), fonts_(fonts), spriteCount_(spriteCount) {
    const FontAsset* font = base.font ? base.font : fonts.Default();
    // The bottom element of each stack is the label's own style. Pop keeps it, so back() is valid
    // throughout.
    fontStack_.push_back(font);
    sizeStack_.push_back(base.size);
    colorStack_.push_back(base.color);
    boldDepth_ = base.bold ? 1 : 0;
  }

  std::vector<TextRun> Parse(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      const auto open = text.find('<', pos);
      if (open == std::string_view::npos) {
        AppendText(text.substr(pos));
        break;
      }
      AppendText(text.substr(pos, open - pos));
      const auto close = text.find('>', open + 1);
      // A stray '<' pairs with the next '>', even that of a later real tag. Only the '<' is
      // consumed then, so the real tag is still found. In "2 < 3" no '>' follows, and the pieces
      // merge back into one run.
      if (close != std::string_view::npos && ApplyTag(SplitTag(text.substr(open + 1, close - open - 1)))) {
        pos = close + 1;
      } else {
        // Not a tag we know: the '<' is text, and whatever follows is read again.
        AppendText("<");
        pos = open + 1;
      }
    }
    return std::move(runs_);
  }

 private:
  TextRun CurrentStyle() const {
    TextRun run;
    run.font = fontStack_.back();
    // The stack holds the faces as named and bold is worked out here, so bold and font tags may
    // overlap in any order.
    if (boldDepth_ > 0 && run.font) run.font = fonts_.BoldOf(*run.font);
    run.size = sizeStack_.back();
    run.color = colorStack_.back();
    run.bold = boldDepth_ > 0;
    return run;
  }

  void AppendText(std::string_view text) {
    if (text.empty()) return;
    TextRun style = CurrentStyle();
    if (!runs_.empty()) {
      TextRun& last = runs_.back();
      // An icon stays alone in its run, hence the sprite test. The bold flag is compared too,
      // because a font without a bold face resolves to the same pointer either way.
      if (last.sprite < 0 && last.font == style.font && last.size == style.size && last.color == style.color &&
          last.bold == style.bold) {
        last.text.append(text);
        return;
      }
    }
    style.text = std::string(text);
    runs_.push_back(std::move(style));
  }

  template <typename T>
  static void Pop(std::vector<T>& stack) {
    if (stack.size() > 1) stack.pop_back();
  }

  // True when the tag is one of ours and well formed; it has then been applied.
  bool ApplyTag(const ParsedTag& tag) {
    if (tag.name == "sprite" && tag.hasValue) return ApplySprite(tag.value);
    if (tag.name == "font" && tag.hasValue && !tag.value.empty()) {
      const FontAsset* font = fonts_.Find(tag.value);
      // An unknown font still pushes an entry, so its closing tag pops this one and not an outer
      // font.
      fontStack_.push_back(font ? font : fontStack_.back());
      return true;
    }
    if (tag.name == "size" && tag.hasValue) {
      const auto size = ParseSize(tag.value, base_.size, sizeStack_.back());
      // from_chars also reads "inf" and "nan". A NaN would slip through both range comparisons, so
      // the finite test is needed.
      if (!size || !std::isfinite(*size) || *size < kSmallestTextSize || *size > kLargestTextSize) return false;
      sizeStack_.push_back(*size);
      return true;
    }
    if (tag.name == "color" && tag.hasValue) {
      const auto color = ParseColor(tag.value);
      if (!color) return false;
      colorStack_.push_back(*color);
      return true;
    }
    // Switches and closers take no value, so a closer written with one stays text.
    if (tag.hasValue) return false;
    return ApplySwitch(tag.name);
  }

  // Tags without a value. A closer with nothing open is accepted and changes nothing.
  bool ApplySwitch(const std::string& name) {
    if (name == "b") {
      // A depth instead of a flag keeps text bold until the outer of two nested bold tags closes.
      ++boldDepth_;
    } else if (name == "/b") {
      if (boldDepth_ > 0) --boldDepth_;
    } else if (name == "/font") {
      Pop(fontStack_);
    } else if (name == "/size") {
      Pop(sizeStack_);
    } else if (name == "/color") {
      Pop(colorStack_);
    } else if (name == "br") {
      AppendText("\n");
    } else {
      return false;
    }
    return true;
  }

  bool ApplySprite(const std::string& value) {
    const auto index = ParseSpriteIndex(value);
    if (!index) return false;
    // The tag is well formed, so it is consumed without adding a run; returning false would print
    // it.
    if (*index >= spriteCount_) {
      fonts_.WarnOnce("sprite:" + std::to_string(*index), "Sprite index out of range: " + std::to_string(*index));
      return true;
    }
    // The icon takes the font, size and colour in force, from which layout derives its dimensions
    // and tint.
    TextRun icon = CurrentStyle();
    icon.sprite = *index;
    runs_.push_back(std::move(icon));
    return true;
  }

  const TextStyle& base_;
  FontRegistry& fonts_;
  int spriteCount_;
  std::vector<const FontAsset*> fontStack_;
  std::vector<float> sizeStack_;
  std::vector<glm::vec4> colorStack_;
  int boldDepth_ = 0;
  std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, FontRegistry& fonts,
                                   int spriteCount) {
  return RichTextParser(base, fonts, spriteCount).Parse(text);
}

std::vector<TextRun> PlainTextRuns(std::string_view text, const TextStyle& base, FontRegistry& fonts) {
  TextRun run;
  run.text = std::string(text);
  run.font = base.font ? base.font : fonts.Default();
  if (base.bold && run.font) run.font = fonts.BoldOf(*run.font);
  run.size = base.size;
  run.color = base.color;
  run.bold = base.bold;
  // Empty text gives no run at all, as it does in ParseRichText.
  if (run.text.empty()) return {};
  return {std::move(run)};
}

}  // namespace engine
