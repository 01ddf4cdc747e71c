#pragma once
// The three arenas: their kinds, the numbers the menus draw for them (1 forest, 2 cave, 3 castle)
// and their scene names, with the front end's first scene.

#include "vocabulary/names.h"

namespace vocabulary::scenes {
inline constexpr const char* kLaunch = "Launch";
}  // namespace vocabulary::scenes

enum class ArenaKind { Forest, Cave, Castle };

inline constexpr ArenaKind kArenaKinds[] = {ArenaKind::Forest, ArenaKind::Cave, ArenaKind::Castle};
inline constexpr int kArenaCount = 3;

// "ArenaForest", "ArenaCave", "ArenaCastle".
constexpr const char* ArenaSceneName(ArenaKind kind) {
  switch (kind) {
    case ArenaKind::Forest: return vocabulary::scenes::kArenaForest;
    case ArenaKind::Cave: return vocabulary::scenes::kArenaCave;
    case ArenaKind::Castle: return vocabulary::scenes::kArenaCastle;
  }
  return vocabulary::scenes::kArenaForest;
}

// The scene of an arena by the number the menus draw, 1 to kArenaCount; empty for any other.
constexpr const char* ArenaSceneOfLocation(int location) {
  return location >= 1 && location <= kArenaCount ? ArenaSceneName(kArenaKinds[location - 1]) : "";
}
