#pragma once
// The game's classes as a whole: the list whose operations by name an engine offers (animation
// events, scheduled operations and interface bindings reach them only by name), and the class-wide
// state they share. The content registers them when it builds the game; tests when they set up a
// world.

namespace engine {
class Engine;
}

// Gives the engine the game classes' execution orders and the operations of every game class that
// offers some; again changes nothing.
void RegisterGameClasses(engine::Engine& engine);

// Puts every class-wide value of the game back to what a fresh run starts with: the handles
// (GameMaster.gm, AttackSystem.instance, …), the facing flag, the gold total, the coin-drop count,
// the sign-in flag and the shared saved record. The game itself never calls it, since class-wide
// state lasts for the whole run; tests call it so that one test's run does not leak into the next.
void ResetGameClassState();
