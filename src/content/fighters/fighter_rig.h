#pragma once
// Builds the jointed silhouette figure of a fighter under a root object: bones as child objects
// (animated by the clips of the player and enemy controllers) dressed with sprites of the painted
// pieces, tinted and proportioned per fighter kind. The fighter and enemy template builders call it,
// then put an Animator on the returned animated object.
//
// Hierarchy (names are stable; clips address them by path from "Body"):
//   root / Body / Hips / Torso / Head
//                      / Torso / ArmR / ForearmR / r_palm    (near arm, main hand)
//                      / Torso / ArmL / ForearmL / l_palm    (far arm, second hand)
//                      / LegR / ShinR / FootR                (near leg)
//                      / LegL / ShinL / FootL                (far leg)
// The figure faces +x with its soles at the root's origin. A weapon put into a hand keeps its grip
// at the hand's origin with the blade along the hand's +x axis (pointing forward while the arm
// hangs down).

#include <memory>

#include <glm/vec4.hpp>

#include "content/fighters/fighter_art.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace content::fighters {

// Drawing orders of the figure's parts: the far limbs lie behind the body, the near ones before it.
namespace order {
inline constexpr int kFarLeg = 40;      // thigh 40, shin 41, foot 42
inline constexpr int kFarArm = 44;      // upper arm 44, forearm 45, hand 46
inline constexpr int kFarWeapon = 47;   // a weapon in "l_palm"
inline constexpr int kPelvis = 50;
inline constexpr int kTorso = 51;
inline constexpr int kTorsoAccent = 52;  // sash, scarf
inline constexpr int kHead = 53;
inline constexpr int kHeadAccent = 54;   // headband, helmet, hood
inline constexpr int kNearLeg = 55;      // thigh 55, shin 56, foot 57
inline constexpr int kNearArm = 58;      // upper arm 58, forearm 59
inline constexpr int kMainWeapon = 60;   // a weapon in "r_palm": between the forearm and the fist
inline constexpr int kNearHand = 61;
inline constexpr int kNearArmAccent = 62;  // pauldron, bracer
}  // namespace order

struct RigStyle {
  // Shared painted pieces; null uses the set painted once into the engine's render textures.
  std::shared_ptr<const FighterArt> art;
  engine::MaterialPtr material;                     // null draws unlit
  glm::vec4 bodyColor{0.3f, 0.3f, 0.3f, 1.0f};      // tint of the dark body
  glm::vec4 accentColor{0.5f, 0.5f, 0.5f, 1.0f};    // tint of the accent pieces
  float farShade = 0.72f;                           // the far limbs are darker, for depth
  float torsoWidth = 1.0f;  // across the chest and pelvis
  float limbWidth = 1.0f;   // across arms and legs
  float headScale = 1.0f;
  float figureScale = 1.0f;  // the whole figure (Body), uniformly
  bool headband = false;
  bool helmet = false;
  bool hood = false;
  bool scarf = false;
  bool sash = false;
  bool pauldron = false;
  bool bracers = false;
};

// The four kinds: the player's steel-blue swordsman, the red light swordsman, the bulky orange
// helmeted heavy swordsman and the slim green hooded dagger fighter.
RigStyle PlayerRigStyle();
RigStyle LightSwordsmanRigStyle();
RigStyle HeavySwordsmanRigStyle();
RigStyle DaggersEnemyRigStyle();

// Handles into a built rig (the objects live as long as the root).
struct FighterRig {
  engine::GameObject* body = nullptr;       // the animated object: the Animator goes here
  engine::GameObject* rightHand = nullptr;  // "r_palm"
  engine::GameObject* leftHand = nullptr;   // "l_palm"
  engine::GameObject* head = nullptr;
  engine::GameObject* torso = nullptr;
};

// Builds the figure under root. Without a render system (and no art given) the bones are built
// without sprites.
FighterRig BuildFighterRig(engine::Engine& engine, engine::GameObject* root, const RigStyle& style);

}  // namespace content::fighters
