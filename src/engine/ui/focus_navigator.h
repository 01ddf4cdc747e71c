#pragma once
// The keyboard's and a controller's way through the user interface, run by the event system after
// the pointers of each frame. One widget at most holds the focus. The arrow keys move it to the
// nearest focusable widget that way (unless the focused widget uses the key itself, as the
// armory's carousel does), Tab and Shift+Tab to the next and previous in tree order, Return
// submits it. The back action first goes to the focused widget and its parents (an open dropdown
// list closes), then to the front scope's onBack.
//
// With focus scopes (FocusScope) in the scene, the front one takes every key: the widgets under it
// are out of reach, the focus goes to its first widget as soon as it comes to the front and returns
// where it was when a scope over it closes. Without any, nothing holds the focus until code gives
// it (Focus, or firstFocus once an arrow key or Return is pressed), as in a plain test canvas.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Engine;
class GameObject;
class Input;
}  // namespace engine

namespace engine::ui {

class FocusHandler;
class FocusScope;

class FocusNavigator {
 public:
  GameObject* focused() const { return focused_.get(); }
  // Gives the focus to the first focusable widget on the object (null takes it away); an object
  // with none keeps the focus where it is.
  void Focus(GameObject* object);
  void firstFocus(Ref<GameObject> object) { firstFocus_ = std::move(object); }

  // The active scope drawn over every other, or null.
  FocusScope* FrontScope(Engine& engine) const;
  // Called by scopes when they first wake.
  void AddScope(FocusScope* scope);

  // Once per frame, after the pointers.
  void Deliver(Engine& engine);
  // Whether the keys of this frame went to the user interface (a focused widget, a way back), so
  // the game does not also take them: A on a controller both presses and dashes.
  bool tookKeys() const { return tookKeys_; }
  // The scene is going: its widgets and scopes with it.
  void Clear();

  // Whether the focused widget shows it (its ring, its larger size). A finger or a mouse press
  // hides it (not the swipes the attack keys draw) and the keys that move or use the focus show
  // it again, as browsers do: a player who taps never sees a ring, one on a keyboard or a
  // controller always does. The focus itself stays where it is either way. Shown at first unless
  // the device is a touch screen.
  bool focusShown() const { return focusShown_; }
  void focusShown(bool shown);

  // The focus ring's picture, painted on first use (focus_ring.h).
  SpritePtr& ringSprite() { return ringSprite_; }

 private:
  void FollowFrontScope(Engine& engine);
  void DeliverKeys(Engine& engine, const Input& input);
  void Back(Engine& engine);
  // The widgets the focus may move to from the focused one: on its canvas, inside the front scope.
  std::vector<GameObject*> Reachable(Engine& engine) const;
  GameObject* FirstFocusIn(Engine& engine, FocusScope& scope) const;
  void MoveFocus(Engine& engine, glm::vec2 direction);
  void StepFocus(Engine& engine, int step);
  // Escape offered to the object's focus handlers, then its parents', until one takes it.
  bool CancelFrom(GameObject* object);

  Ref<GameObject> focused_;
  Ref<GameObject> firstFocus_;
  std::vector<Ref<FocusScope>> scopes_;
  Ref<FocusScope> front_;
  SpritePtr ringSprite_;
  bool tookKeys_ = false;
  bool focusShown_ = true;
};

// The focus handler of the object that can take the focus now, or null.
FocusHandler* FocusHandlerOn(const GameObject* object);

}  // namespace engine::ui
