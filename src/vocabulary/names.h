#pragma once
// Scene-object tags, object names with a meaning, and scene names, as the game looks them up and
// the content builders set them. Compared exactly and case-sensitively.

namespace vocabulary {

namespace tags {
inline constexpr const char* kGM = "GM";
inline constexpr const char* kCharacter = "Character";
inline constexpr const char* kEnemy = "Enemy";
inline constexpr const char* kAttackPos = "AttackPos";
inline constexpr const char* kGround = "Ground";
inline constexpr const char* kUIStartPoint = "UIStartPoint";
inline constexpr const char* kAudioManager = "AudioManager";
inline constexpr const char* kBackground = "Background";
inline constexpr const char* kCheckmark = "Checkmark";
inline constexpr const char* kSwordTrail = "SwordTrail";
inline constexpr const char* kSwordGlow = "SwordGlow";
}  // namespace tags

namespace object_names {
// The fighter's hands: the weapon hand and the second hand (the second dagger).
inline constexpr const char* kRightHand = "r_palm";
inline constexpr const char* kLeftHand = "l_palm";
inline constexpr const char* kDropdownList = "Dropdown List";
inline constexpr const char* kLeftBound = "LeftBound";
inline constexpr const char* kRightBound = "RightBound";
}  // namespace object_names

namespace scenes {
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kTutorial = "Tutorial";
inline constexpr const char* kArenaForest = "ArenaForest";
inline constexpr const char* kArenaCave = "ArenaCave";
inline constexpr const char* kArenaCastle = "ArenaCastle";
}  // namespace scenes

}  // namespace vocabulary
