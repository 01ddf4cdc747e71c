#pragma once
// The combo hint: lists the equipped weapon's combos as rows of swipe icons joined by plus signs,
// under a title naming the weapon. On the hint panel's object, whose children are the rows' start
// points; the control that opens the panel calls SetSwipeUI and the one that closes it removeUI.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class RichText;
}
struct AttackCharacteristics;
class WeaponProperties;

class CombosUIHandler : public engine::Behaviour {
  ENGINE_COMPONENT(CombosUIHandler)

 public:
  static constexpr int kSwipeSlots = 3;
  static constexpr float kDaggersIconScale = 0.6f;
  static constexpr float kIconScale = 0.7f;

  engine::Ref<engine::GameObject> combosForText;
  engine::Ref<engine::GameObject> plusSign;
  // Icon templates named after the swipes ("Up", "Down", "LeftOrRight"), each with "LeftBound"
  // and "RightBound" children and an animator whose layer slot + 1 plays its gesture.
  std::vector<engine::Ref<engine::GameObject>> swipes = std::vector<engine::Ref<engine::GameObject>>(kSwipeSlots);
  // One per combo row, by comboIndex; children of this object tagged "UIStartPoint".
  std::vector<engine::Ref<engine::GameObject>> comboUIStartPoint;
  std::vector<engine::Ref<engine::GameObject>> comboUILeftOrRightStartPoint =
      std::vector<engine::Ref<engine::GameObject>>(kSwipeSlots);

  void SetSwipeUI();
  void removeUI();

  void Awake() override;

 private:
  void ScaleTemplates(bool daggers);
  void WriteTitle(const WeaponProperties& weapon);
  void PlaceIcon(const AttackCharacteristics& step, int slot);
  bool OpenRow(int slot, int comboIndex, bool leftOrRight);
  bool FollowRow(int slot, int comboIndex);
  void RemovePlusSign();
  int SlotFor(const AttackCharacteristics& step) const;
  engine::GameObject* StartPoint(const std::vector<engine::Ref<engine::GameObject>>& points, int index,
                                 const char* which);

  engine::Ref<engine::ui::RichText> textMesh;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> instance;
  engine::Ref<engine::GameObject> instancePlusSign;
  std::vector<engine::Ref<engine::GameObject>> _swipes = std::vector<engine::Ref<engine::GameObject>>(kSwipeSlots);
  glm::vec2 instPos{0.0f};
  glm::vec2 rightBound{0.0f};
};
