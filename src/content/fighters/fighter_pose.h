#pragma once
// The fighters' skeleton as numbers and poses as sets of joint angles: every clip of the player and
// the enemies is built here from a few key poses, so all clips animate the same bones the same way
// and standing poses keep the feet on the ground. Used by the player and enemy controllers.
//
// Angles are degrees about z, relative to the parent bone. A figure faces +x; limbs hang down at
// 0, and a positive angle swings a limb forward (counter-clockwise). For the torso, the head and
// the hips a negative angle leans forward. A knee bends with a negative shin angle, an elbow with
// a positive forearm angle.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class AnimationClip;
}

namespace content::fighters {

// Bone lengths and rest offsets in world units (metres); the figure stands about 1.8 tall.
namespace skeleton {
inline constexpr float kHipsHeight = 0.96f;     // hip joint above the soles at rest
inline constexpr float kTorsoBase = 0.06f;      // torso joint above the hip joint
inline constexpr float kShoulderHeight = 0.47f; // shoulders above the torso joint
inline constexpr float kNeckHeight = 0.53f;     // head joint above the torso joint
inline constexpr float kHeadHeight = 0.27f;
inline constexpr float kUpperArm = 0.29f;
inline constexpr float kForearm = 0.27f;
inline constexpr float kThigh = 0.44f;
inline constexpr float kShin = 0.44f;
inline constexpr float kAnkleHeight = 0.08f;    // ankle joint above the sole
inline constexpr float kHeelBack = 0.05f;       // heel behind the ankle
inline constexpr float kToeFront = 0.17f;       // toe in front of the ankle
inline constexpr float kHipSpread = 0.03f;      // near hip joint in front of the far one
}  // namespace skeleton

// Paths of the animated bones below the animated object ("Body").
namespace bone {
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kTorso = "Hips/Torso";
inline constexpr const char* kHead = "Hips/Torso/Head";
inline constexpr const char* kArmR = "Hips/Torso/ArmR";
inline constexpr const char* kForearmR = "Hips/Torso/ArmR/ForearmR";
inline constexpr const char* kHandR = "Hips/Torso/ArmR/ForearmR/r_palm";
inline constexpr const char* kArmL = "Hips/Torso/ArmL";
inline constexpr const char* kForearmL = "Hips/Torso/ArmL/ForearmL";
inline constexpr const char* kHandL = "Hips/Torso/ArmL/ForearmL/l_palm";
inline constexpr const char* kLegR = "Hips/LegR";
inline constexpr const char* kShinR = "Hips/LegR/ShinR";
inline constexpr const char* kFootR = "Hips/LegR/ShinR/FootR";
inline constexpr const char* kLegL = "Hips/LegL";
inline constexpr const char* kShinL = "Hips/LegL/ShinL";
inline constexpr const char* kFootL = "Hips/LegL/ShinL/FootL";
}  // namespace bone

struct Pose {
  glm::vec2 hips{0.0f};  // offset of the hip joint from its rest place (after grounding)
  float hipsTilt = 0, torso = 0, head = 0;
  float armR = 0, forearmR = 0, handR = 0;
  float armL = 0, forearmL = 0, handL = 0;
  float legR = 0, shinR = 0, footR = 0;
  float legL = 0, shinL = 0, footL = 0;
  // Grounded poses lift or lower the hips so that the lowest sole touches the ground.
  bool grounded = true;
};

struct PoseKey {
  float time = 0.0f;  // seconds
  Pose pose;
};

// Height of the lowest sole above the ground for a pose whose hips sit at their rest height plus
// pose.hips.y (the grounding shift is minus this value).
float LowestSole(const Pose& pose);

// A clip that moves every bone through the key poses (linearly between keys); the hips' position
// is grounded per key. A loop should end on the pose it starts with.
std::shared_ptr<engine::AnimationClip> ClipFromPoses(std::string name, bool loop, const std::vector<PoseKey>& keys);

// Joint angles between two poses; t 0 gives a, 1 gives b.
Pose Blend(const Pose& a, const Pose& b, float t);

}  // namespace content::fighters
