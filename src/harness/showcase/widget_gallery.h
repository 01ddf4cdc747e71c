#pragma once
// The showcase's menu widgets, all at once: settings toggles with a language group, the two armory
// filters as dropdowns placed by the screen's aspect, a masked scroll row of 64 weapon icons, a
// button that opens a web page through the platform, and a status card that shows what each
// widget last sent, the device's language and a shipped file read from a behaviour.

namespace engine {
class Engine;
class GameObject;
class TextureStore;
}  // namespace engine

namespace showcase {

// Builds the gallery under the canvas, inside a safe-area panel; its pictures go into `textures`.
void BuildWidgetGallery(engine::Engine& engine, engine::GameObject* canvas, engine::TextureStore& textures);

}  // namespace showcase
