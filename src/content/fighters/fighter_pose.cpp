/*
 * Turns key poses into animation clips. Each joint angle becomes a rotation curve of its bone, and
 * the hips also get a position curve. For grounded keys the hips' height comes from walking down
 * both legs to the soles, so that the lowest one meets y = 0. The functions keep no state between
 * calls.
 */
#include "content/fighters/fighter_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_clip.h"

namespace content::fighters {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The point `length` along a bone that hangs down at 0 degrees and turns by `angle`.
glm::vec2 Along(glm::vec2 from, float angle, float length) {
  // At 0 degrees the offset is (0, -length) and at 90 it is (length, 0), so a positive angle
  // swings the bone towards +x.
  const float a = angle * kDegrees;
  return from + glm::vec2(std::sin(a), -std::cos(a)) * length;
}

glm::vec2 Turned(glm::vec2 v, float angle) {
  const float a = angle * kDegrees;
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Joint angles are relative to the parent, so they add up on the way down: the shin turns by
// hipsTilt + leg + shin, the foot by that plus its own angle. The lower of heel and toe counts,
// since a tilted foot stands on one of them.
float SoleOf(glm::vec2 hip, float hipsTilt, float leg, float shin, float foot) {
  using namespace skeleton;
  const float thigh = hipsTilt + leg;
  const glm::vec2 knee = Along(hip, thigh, kThigh);
  const glm::vec2 ankle = Along(knee, thigh + shin, kShin);
  const float footAngle = thigh + shin + foot;
  const glm::vec2 heel = ankle + Turned({-kHeelBack, -kAnkleHeight}, footAngle);
  const glm::vec2 toe = ankle + Turned({kToeFront, -kAnkleHeight}, footAngle);
  return std::min(heel.y, toe.y);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float LowestSole(const Pose& pose) {
  const glm::vec2 hip{pose.hips.x, skeleton::kHipsHeight + pose.hips.y};
  return std::min(SoleOf(hip, pose.hipsTilt, pose.legR, pose.shinR, pose.footR),
                  SoleOf(hip, pose.hipsTilt, pose.legL, pose.shinL, pose.footL));
}

Pose Blend(const Pose& a, const Pose& b, float t) {
  Pose p;
  p.hips = a.hips + (b.hips - a.hips) * t;
  p.hipsTilt = Mix(a.hipsTilt, b.hipsTilt, t);
  p.torso = Mix(a.torso, b.torso, t);
  p.head = Mix(a.head, b.head, t);
  p.armR = Mix(a.armR, b.armR, t);
  p.forearmR = Mix(a.forearmR, b.forearmR, t);
  p.handR = Mix(a.handR, b.handR, t);
  p.armL = Mix(a.armL, b.armL, t);
  p.forearmL = Mix(a.forearmL, b.forearmL, t);
  p.handL = Mix(a.handL, b.handL, t);
  p.legR = Mix(a.legR, b.legR, t);
  p.shinR = Mix(a.shinR, b.shinR, t);
  p.footR = Mix(a.footR, b.footR, t);
  p.legL = Mix(a.legL, b.legL, t);
  p.shinL = Mix(a.shinL, b.shinL, t);
  p.footL = Mix(a.footL, b.footL, t);
  // A flag cannot be mixed, so it switches over halfway; t = 0.5 already takes b's.
  p.grounded = t < 0.5f ? a.grounded : b.grounded;
  return p;
}

std::shared_ptr<engine::AnimationClip> ClipFromPoses(std::string name, bool loop, const std::vector<PoseKey>& keys) {
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name), loop);
  struct Channel {
    const char* path;
    float Pose::*angle;
  };
  static const Channel kChannels[] = {
      {bone::kHips, &Pose::hipsTilt}, {bone::kTorso, &Pose::torso},   {bone::kHead, &Pose::head},
      {bone::kArmR, &Pose::armR},     {bone::kForearmR, &Pose::forearmR}, {bone::kHandR, &Pose::handR},
      {bone::kArmL, &Pose::armL},     {bone::kForearmL, &Pose::forearmL}, {bone::kHandL, &Pose::handL},
      {bone::kLegR, &Pose::legR},     {bone::kShinR, &Pose::shinR},   {bone::kFootR, &Pose::footR},
      {bone::kLegL, &Pose::legL},     {bone::kShinL, &Pose::shinL},   {bone::kFootL, &Pose::footL},
  };
  for (const Channel& channel : kChannels) {
    std::vector<engine::Key> curve;
    for (const PoseKey& key : keys) curve.push_back({key.time, key.pose.*channel.angle});
    clip->Rotation(channel.path, std::move(curve));
  }
  std::vector<engine::PointKey> hips;
  for (const PoseKey& key : keys) {
    float y = skeleton::kHipsHeight + key.pose.hips.y;
    // With both thighs at 30, shins at -60, feet at 30 and the rest 0, a leg reaches 0.381 + 0.381
    // + 0.08 = 0.842 down. The soles would hang 0.118 above the ground, so the hips drop from 0.96
    // to 0.842.
    if (key.pose.grounded) y -= LowestSole(key.pose);
    hips.push_back({key.time, key.pose.hips.x, y});
  }
  clip->Position(bone::kHips, hips);
  return clip;
}

}  // namespace content::fighters
