/*
 * Builds a fighter as a tree of bones with sprites hung on them, from a style that holds colours,
 * widths and flags for the extra pieces. Bones carry only positions, while sprites sit on children
 * of their own that take the widths, so differently built figures share the same joints and can
 * play the same clips. Parents are created before their children, because each bone is placed
 * relative to its parent. The painted pieces come from the style or from a set kept as an engine
 * system, and without either the tree is built bare.
 */
#include "content/fighters/fighter_rig.h"

#include "content/fighters/blade_clearance.h"
#include "content/fighters/cloth_sway.h"
#include "content/fighters/fighter_pose.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "vocabulary/names.h"

namespace content::fighters {

namespace {

using engine::GameObject;
using glm::vec3;
using glm::vec4;

// Every figure is drawn from the same grey pieces, tinted per figure: painted once per engine.
class FighterArtCache : public engine::EngineSystem {
 public:
  // Being an engine system, the cache is found again through the engine by the next rig, and the
  // shared pointer lets rigs hold the same pieces.
  explicit FighterArtCache(std::shared_ptr<const FighterArt> art) : art(std::move(art)) {}
  std::shared_ptr<const FighterArt> art;
};

// The first call paints into the render system's textures and stores the result; later calls on
// the same engine return that set without painting again.
std::shared_ptr<const FighterArt> SharedArt(engine::Engine& engine, engine::RenderSystem& render) {
  if (FighterArtCache* cache = engine.GetSystem<FighterArtCache>()) return cache->art;
  return engine.AddSystem<FighterArtCache>(FighterArt::Paint(render.textures()))->art;
}

// Alpha stays as it is, so a darkened limb does not turn translucent.
vec4 Shaded(const vec4& color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }

class RigBuilder {
 public:
  // The engine and the style are held by reference and must outlive the builder; BuildFighterRig
  // uses it only within its own call.
  RigBuilder(engine::Engine& engine, const RigStyle& style, std::shared_ptr<const FighterArt> art)
      : engine_(engine), style_(style), art_(std::move(art)) {}

  GameObject* Bone(const char* name, GameObject* parent, vec3 at) {
    GameObject* bone = engine_.CreateObject(name, parent->transform());
    bone->transform()->localPosition(at);
    return bone;
  }

  // A sprite of one piece on a child of the bone, so bulk can be scaled without touching the bones.
  void Dress(GameObject* bone, const char* name, const char* piece, int order, const vec4& color,
             vec3 scale = vec3(1.0f), vec3 at = vec3(0.0f)) {
    GameObject* art = engine_.CreateObject(name, bone->transform());
    art->transform()->localPosition(at);
    art->transform()->localScale(scale);
    // Without art the child still exists with its name, place and scale, so the object tree is the
    // same; it just has nothing to draw.
    if (!art_) return;
    auto* renderer = art->AddComponent<engine::SpriteRenderer>();
    renderer->sprite(art_->Sprite(piece));
    renderer->sortingOrder(order);
    renderer->color(color);
    renderer->material(style_.material);
  }

  // A cloth end on a knot of its own, swung by ClothSway after the clips have posed the figure.
  void LooseEnd(GameObject* bone, const char* knotName, vec3 at, const char* name, const char* piece, int order,
                const vec4& color, const ClothSway::Settings& sway, vec3 scale = vec3(1.0f)) {
    // The sway goes on the knot and the scale on the sprite below it, so the cloth swings about
    // the point where it is tied.
    GameObject* knot = Bone(knotName, bone, at);
    Dress(knot, name, piece, order, color, scale);
    knot->AddComponent<ClothSway>()->settings = sway;
  }

 private:
  engine::Engine& engine_;
  const RigStyle& style_;
  std::shared_ptr<const FighterArt> art_;
};

}  // namespace

RigStyle PlayerRigStyle() {
  RigStyle s;
  s.bodyColor = {0.30f, 0.36f, 0.47f, 1.0f};
  s.accentColor = {0.36f, 0.62f, 0.98f, 1.0f};
  s.scarf = true;
  s.sash = true;
  s.bracers = true;
  return s;
}

RigStyle LightSwordsmanRigStyle() {
  RigStyle s;
  s.bodyColor = {0.46f, 0.28f, 0.28f, 1.0f};
  s.accentColor = {0.86f, 0.16f, 0.12f, 1.0f};
  s.headband = true;
  s.sash = true;
  return s;
}

// figureScale sits on Body, above every bone, so the clips' metres grow with the figure: hips at
// 0.96 come to 0.96 * 1.07 = 1.027 above the root, and soles at height 0 stay at 0.
RigStyle HeavySwordsmanRigStyle() {
  RigStyle s;
  s.bodyColor = {0.44f, 0.34f, 0.27f, 1.0f};
  s.accentColor = {0.96f, 0.52f, 0.12f, 1.0f};
  s.torsoWidth = 1.32f;
  s.limbWidth = 1.3f;
  s.headScale = 1.04f;
  s.figureScale = 1.07f;
  s.helmet = true;
  s.pauldron = true;
  s.sash = true;
  return s;
}

RigStyle DaggersEnemyRigStyle() {
  RigStyle s;
  s.bodyColor = {0.28f, 0.38f, 0.30f, 1.0f};
  s.accentColor = {0.30f, 0.82f, 0.36f, 1.0f};
  s.torsoWidth = 0.84f;
  s.limbWidth = 0.82f;
  s.figureScale = 0.97f;
  s.hood = true;
  s.bracers = true;
  return s;
}

FighterRig BuildFighterRig(engine::Engine& engine, GameObject* root, const RigStyle& style) {
  using namespace skeleton;
  std::shared_ptr<const FighterArt> art = style.art;
  // Art given in the style wins. Otherwise the engine's shared set is used, and with no render
  // system art stays null, which Dress accepts.
  if (!art) {
    if (engine::RenderSystem* render = engine::RenderSystem::Of(engine)) art = SharedArt(engine, *render);
  }
  RigBuilder b(engine, style, art);
  const vec4 near = style.bodyColor;
  const vec4 far = Shaded(style.bodyColor, style.farShade);
  const vec4 accent = style.accentColor;
  const vec4 farAccent = Shaded(style.accentColor, style.farShade);
  // Only x is widened, as limbs hang along y. Stretching y would pull the sprites past the joints
  // that the skeleton's bone lengths fix.
  const vec3 limb{style.limbWidth, 1.0f, 1.0f};
  const vec3 chest{style.torsoWidth, 1.0f, 1.0f};
  // The painted chest is drawn a little broader than the pelvis it stands on.
  const vec3 torso{style.torsoWidth * 1.15f, 1.0f, 1.0f};

  FighterRig rig;
  rig.body = b.Bone("Body", root, vec3(0.0f));
  rig.body->transform()->localScale(vec3(style.figureScale));
  // This is the rest height; clips made by ClipFromPoses write this bone's position as well as its
  // rotation.
  GameObject* hips = b.Bone("Hips", rig.body, {0.0f, kHipsHeight, 0.0f});
  b.Dress(hips, "PelvisArt", part::kPelvis, order::kPelvis, near, chest);
  if (style.sash) {
    b.Dress(hips, "Sash", part::kSash, order::kTorsoAccent, accent, chest);
    // The figure faces +x, so the negative x puts the knot at the back. It moves out with the
    // sprite's width: at torsoWidth 1.32 it sits at -0.132.
    b.LooseEnd(hips, "SashKnot", {-0.1f * style.torsoWidth, 0.05f, 0.0f}, "SashTail", part::kSashTail,
               order::kTorsoAccent, accent, kSashSway);
  }

  rig.torso = b.Bone("Torso", hips, {0.0f, kTorsoBase, 0.0f});
  b.Dress(rig.torso, "TorsoArt", part::kTorso, order::kTorso, near, torso);
  if (style.scarf) {
    b.Dress(rig.torso, "Scarf", part::kScarf, order::kTorsoAccent, accent);
    b.LooseEnd(rig.torso, "ScarfKnot", {-0.06f, 0.5f, 0.0f}, "ScarfTail", part::kScarfTail, order::kTorsoAccent,
               accent, kScarfSway);
  }

  rig.head = b.Bone("Head", rig.torso, {0.015f, kNeckHeight, 0.0f});
  const vec3 head(style.headScale);
  b.Dress(rig.head, "HeadArt", part::kHead, order::kHead, near, head);
  if (style.headband) {
    b.Dress(rig.head, "Headband", part::kHeadband, order::kHeadAccent, accent, head);
    // The head bone itself is not scaled, only its sprites, so the knot's offset is multiplied by
    // headScale to stay on the edge of the band.
    b.LooseEnd(rig.head, "HeadbandKnot", vec3(-0.1f, 0.195f, 0.0f) * style.headScale, "HeadbandTail",
               part::kHeadbandTail, order::kHeadAccent, accent, kHeadbandSway, head);
  }
  if (style.helmet) b.Dress(rig.head, "Helmet", part::kHelmet, order::kHeadAccent, accent, head);
  if (style.hood) b.Dress(rig.head, "Hood", part::kHood, order::kHeadAccent, accent, head);

  const float shoulderBack = -0.02f * style.torsoWidth;
  // The hand joint lies 0.045 beyond the forearm's end, 0.315 below the elbow. A weapon's grip
  // sits at this point.
  const float handReach = -(kForearm + 0.045f);
  GameObject* armR = b.Bone("ArmR", rig.torso, {0.0f, kShoulderHeight, 0.0f});
  b.Dress(armR, "UpperArmArt", part::kUpperArm, order::kNearArm, near, limb);
  // The pauldron hangs on the upper arm and swings with it, but takes the chest's width rather
  // than the limb's.
  if (style.pauldron) b.Dress(armR, "Pauldron", part::kPauldron, order::kNearArmAccent, accent, chest);
  GameObject* forearmR = b.Bone("ForearmR", armR, {0.0f, -kUpperArm, 0.0f});
  b.Dress(forearmR, "ForearmArt", part::kForearm, order::kNearArm + 1, near, limb);
  if (style.bracers) b.Dress(forearmR, "Bracer", part::kBracer, order::kNearArmAccent, accent, limb);
  // The object's name must match the last part of bone::kHandR, or clips no longer find the hand;
  // the same holds for the left hand and bone::kHandL.
  rig.rightHand = b.Bone(vocabulary::object_names::kRightHand, forearmR, {0.0f, handReach, 0.0f});
  rig.rightHand->AddComponent<BladeClearance>();
  b.Dress(rig.rightHand, "HandArt", part::kHand, order::kNearHand, near, limb);

  GameObject* armL = b.Bone("ArmL", rig.torso, {shoulderBack, kShoulderHeight, 0.0f});
  b.Dress(armL, "UpperArmArt", part::kUpperArm, order::kFarArm, far, limb);
  GameObject* forearmL = b.Bone("ForearmL", armL, {0.0f, -kUpperArm, 0.0f});
  b.Dress(forearmL, "ForearmArt", part::kForearm, order::kFarArm + 1, far, limb);
  // The far bracer stays at 45, under the far hand at 46 and a far weapon at 47, whereas the near
  // one is drawn at 62, over the whole near arm.
  if (style.bracers) b.Dress(forearmL, "Bracer", part::kBracer, order::kFarArm + 1, farAccent, limb);
  rig.leftHand = b.Bone(vocabulary::object_names::kLeftHand, forearmL, {0.0f, handReach, 0.0f});
  b.Dress(rig.leftHand, "HandArt", part::kHand, order::kFarArm + 2, far, limb);

  struct Leg {
    const char* leg;
    const char* shin;
    const char* foot;
    float x;
    int order;
    vec4 color;
  };
  // The hip joints lie 0.015 to either side of the hips' centre. The names have to match the leg
  // paths in namespace bone.
  const Leg legs[] = {{"LegR", "ShinR", "FootR", kHipSpread * 0.5f, order::kNearLeg, near},
                      {"LegL", "ShinL", "FootL", -kHipSpread * 0.5f, order::kFarLeg, far}};
  for (const Leg& leg : legs) {
    GameObject* thigh = b.Bone(leg.leg, hips, {leg.x, 0.0f, 0.0f});
    b.Dress(thigh, "ThighArt", part::kThigh, leg.order, leg.color, limb);
    GameObject* shin = b.Bone(leg.shin, thigh, {0.0f, -kThigh, 0.0f});
    b.Dress(shin, "ShinArt", part::kShin, leg.order + 1, leg.color, limb);
    GameObject* foot = b.Bone(leg.foot, shin, {0.0f, -kShin, 0.0f});
    // Feet take no limb width, so they keep their painted size on bulky and slim figures alike.
    b.Dress(foot, "FootArt", part::kFoot, leg.order + 2, leg.color);
  }
  return rig;
}

}  // namespace content::fighters
