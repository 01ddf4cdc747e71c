#pragma once
// The fonts labels can name, each loaded with its atlas on first use. The user interface owns one
// registry; rich text looks fonts up in it by name ("<font=NAME>") and for bold ("<b>"). Names
// are fixed by the game: unknown ones never reach the file system.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/font_atlas.h"

namespace engine {

// A font ready to draw: metrics and its atlas page. `id` numbers assets in load order, so a
// renderer can key its textures by it.
struct FontAsset {
  std::string name;
  int id = 0;
  std::unique_ptr<Font> font;
  std::unique_ptr<FontAtlas> atlas;
};

class FontRegistry {
 public:
  // Debian's fonts-roboto; the web build passes the folder it ships with the same layout (or all
  // files side by side, which is tried second).
  static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/roboto/unhinted";
  static constexpr const char* kDefaultFontName = "Roboto-Regular";

  // Registers the game's fonts: "Roboto-Regular", "Roboto-Bold", "RobotoCondensed-Bold", and the
  // aliases "Roboto-Regular Cyrillic SDF" and "Roboto-Regular Cyrillic SDF2" of Roboto Regular.
  explicit FontRegistry(std::string directory = kDefaultDirectory, FontAtlasSettings settings = {});

  // `file` is relative to the directory; `boldName` is the font that "<b>" switches to.
  void AddFont(const std::string& name, const std::string& file, const std::string& boldName = {});
  void AddAlias(const std::string& alias, const std::string& target);
  bool Knows(std::string_view name) const;

  // Loads the font and builds its atlas the first time it is asked for. An unknown name or a
  // font that cannot be loaded writes one warning per name and gives null.
  const FontAsset* Find(std::string_view name);
  const FontAsset* Default() { return Find(kDefaultFontName); }
  // Loads those of the fonts not loaded yet side by side, on several threads, as Find would one
  // after another: a screen about to show them need not build their atlases in turn.
  void Preload(std::span<const std::string_view> names);
  // The atlas to draw `font` from when its em square covers `drawnPixels` screen pixels: the
  // smallest of the sizes in kAtlasSizes that is drawn no larger than a little above its own
  // size, so glyphs are neither blurred by enlarging nor thinned by shrinking a page far. The
  // layout's atlas (`font.atlas`) serves its own size; the others are rasterised on first use.
  const FontAtlas& AtlasFor(const FontAsset& font, float drawnPixels);
  static constexpr float kAtlasSizes[] = {32, 64, 128};
  // The size AtlasFor picks for an em of `drawnPixels` (one of kAtlasSizes).
  static float AtlasSizeFor(float drawnPixels);

  // The bold face of `font`, or `font` itself when it has none.
  const FontAsset* BoldOf(const FontAsset& font);

  const std::string& Directory() const { return directory_; }
  // Assets loaded so far, in load order (index = id).
  const std::vector<const FontAsset*>& Loaded() const { return loaded_; }

  // Writes `line` as a warning the first time `key` comes up in this registry, so a label
  // redrawn every frame reports its bad font or sprite only once.
  void WarnOnce(const std::string& key, std::string_view line);

 private:
  struct Entry {
    std::string file;
    std::string boldName;
    std::unique_ptr<FontAsset> asset;
    bool failed = false;
  };

  using EntryMap = std::map<std::string, Entry, std::less<>>;
  EntryMap::iterator Resolve(std::string_view name);
  std::unique_ptr<Font> LoadFile(const std::string& file) const;
  // Keeps a loaded font and its atlas, or marks the entry failed (one warning) when either is missing.
  const FontAsset* Register(EntryMap::iterator found, std::unique_ptr<Font> font, std::unique_ptr<FontAtlas> atlas);

  std::string directory_;
  FontAtlasSettings settings_;
  EntryMap entries_;
  std::map<std::string, std::string, std::less<>> aliases_;
  std::set<std::string, std::less<>> warned_;
  std::vector<const FontAsset*> loaded_;
  // Atlases at the other sizes, by font id and size; null where rasterising failed.
  std::map<std::pair<int, int>, std::unique_ptr<FontAtlas>> sizedAtlases_;
};

}  // namespace engine
