#pragma once
// The painted pieces of the silhouette fighters: body parts in light grey with a rim light on their
// upper back edge, and accent pieces (headband, helmet, hood, scarf, sash, pauldron, bracer) that
// the rig tints per fighter kind. Painted once at start into one atlas; every rig shares the sprites.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/paint/atlas_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace content::fighters {

// Pixels of painted art per world unit (metre).
inline constexpr float kFighterPixelsPerUnit = 200.0f;

// Names of the pieces, each with its pivot at the joint it turns about.
namespace part {
inline constexpr const char* kHead = "head";
inline constexpr const char* kTorso = "torso";
inline constexpr const char* kPelvis = "pelvis";
inline constexpr const char* kUpperArm = "upper_arm";
inline constexpr const char* kForearm = "forearm";
inline constexpr const char* kHand = "hand";
inline constexpr const char* kThigh = "thigh";
inline constexpr const char* kShin = "shin";
inline constexpr const char* kFoot = "foot";
inline constexpr const char* kHeadband = "headband";
inline constexpr const char* kHelmet = "helmet";
inline constexpr const char* kHood = "hood";
inline constexpr const char* kScarf = "scarf";
inline constexpr const char* kSash = "sash";
inline constexpr const char* kPauldron = "pauldron";
inline constexpr const char* kBracer = "bracer";
// Loose cloth ends, each with its pivot at the knot it hangs from.
inline constexpr const char* kHeadbandTail = "headband_tail";
inline constexpr const char* kScarfTail = "scarf_tail";
inline constexpr const char* kSashTail = "sash_tail";
}  // namespace part

// Every piece's name, in a fixed order.
const std::vector<std::string>& FighterPartNames();

// Paints every piece and packs them (pure painting, no textures).
engine::Atlas PaintFighterAtlas();

class FighterArt {
 public:
  // Paints the atlas and uploads its pages into the store.
  static std::shared_ptr<const FighterArt> Paint(engine::TextureStore& textures);

  // The sprite of a piece; null, with a log line, for an unknown name.
  engine::SpritePtr Sprite(std::string_view name) const;
  const std::vector<engine::TextureId>& pages() const { return pages_; }

 private:
  std::vector<engine::TextureId> pages_;
  std::map<std::string, engine::SpritePtr, std::less<>> sprites_;
};

}  // namespace content::fighters
