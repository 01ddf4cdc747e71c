#pragma once
// Delivers every pointer (each touch by finger id, and the mouse) to the user interface in the
// frame's pointer stage, before behaviours start and update: press to the topmost widget under
// the pointer, release to the widget that took the press, click when released over the same
// widget, and drag begin / drag / drag end once the pointer has moved a few pixels. Pointers are
// independent, so two fingers can hold two buttons. Needs the Input and UiSystem systems.
//
// A pointer that goes down on a raycast target belongs to the user interface until it ends: it is
// claimed in Input, so the game's gesture code never sees it. A press holds while the pointer stays
// on its widget or slides a little past its edge, and ends when the pointer moves further off.
//
// After the pointers, the keyboard and a controller work the same widgets through the focus
// navigator (focus_navigator.h): arrows, Tab, Return and the back action.

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class EventSystem : public EngineSystem {
 public:
  // Screen pixels a pressed pointer moves before a drag begins.
  static constexpr float kDragThresholdPixels = 10.0f;
  // How far past its widget's edge a press holds, as a share of the widget's smaller side.
  static constexpr float kPressSlopShare = 0.25f;

  static EventSystem* Of(Engine& engine) { return engine.GetSystem<EventSystem>(); }

  // Whether a raycast target lay under the pointer in this frame's delivery (touches that ended
  // this frame included; the mouse also when no button is held). False for unknown pointers.
  bool IsPointerOverUi(int pointerId) const;
  // Whether the pointer is pressed on a widget (it went down over one and has not been released).
  bool IsPointerPressingUi(int pointerId) const;

  // The object holding the keyboard focus, or null.
  GameObject* focused() const { return navigator_.focused(); }
  // Gives the focus to the first focusable widget on the object (null takes it away).
  void Focus(GameObject* object) { navigator_.Focus(object); }
  // Where the focus starts when the keyboard is first used on a canvas without focus scopes.
  void firstFocus(Ref<GameObject> object) { navigator_.firstFocus(std::move(object)); }
  FocusNavigator& navigator() { return navigator_; }
  const FocusNavigator& navigator() const { return navigator_; }

  void DeliverPointerEvents(Engine& engine) override;
  void SceneUnloading(Engine& engine, Scene& scene) override;

 private:
  enum class Phase { Began, Held, Ended, Canceled };
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> pressTarget;
    Ref<GameObject> clickTarget;
    Ref<GameObject> dragTarget;
    bool follows = false;  // went down on a widget that hands it on to its neighbours
  };

  void Handle(Engine& engine, int id, glm::vec2 position, Phase phase);
  void Begin(Engine& engine, Pointer& p);
  void Move(Engine& engine, Pointer& p, glm::vec2 position);
  void End(Engine& engine, Pointer& p, bool canceled);
  // Ownership and the press's following of a moving pointer.
  void Claim(Engine& engine, const Pointer& p);
  void FollowPointer(Pointer& p);

  std::map<int, Pointer> pointers_;
  std::map<int, bool> overUi_;
  bool warned_ = false;
  FocusNavigator navigator_;
};

}  // namespace engine::ui
