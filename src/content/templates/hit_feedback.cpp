/*
 * Detects a blow as a drop in health between two LateUpdate calls and answers it with an impact
 * object, a flash and, at zero health, a collapse. The flash saves each renderer's colour in
 * flashed_ when it starts, tints from those saved colours while it runs and puts them back when it
 * ends. Collapse reads the same list, because StartFlash may have whitened the figure just before
 * it is copied.
 */
#include "content/templates/hit_feedback.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/character_manager.h"
#include "combat/player.h"
#include "content/templates/fallen_figure.h"
#include "enemies/enemy.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "persistence/save_system.h"

void HitFeedback::Awake() {
  enemy_ = GetComponent<Enemy>();
  player_ = GetComponent<Player>();
  ::Save loadedData;
  if (SaveSystem* saveSystem = SaveSystem::Instance()) saveSystem->Load(loadedData);
  reduceMotion_ = loadedData.reduceMotion;
}

// Gives -1 when the object carries neither component, which LateUpdate takes as nothing to
// compare.
int HitFeedback::Health() const {
  if (enemy_) return enemy_->stats.curHealth();
  if (player_) return player_->stats.curHealth();
  return -1;
}

void HitFeedback::LateUpdate() {
  const int health = Health();
  // The first frame has no earlier reading, so it only records one. A change from 30 to 20 counts,
  // healing does not, and several blows within one frame give a single reaction.
  const bool struck = lastHealth_ >= 0 && health >= 0 && health < lastHealth_;
  lastHealth_ = health;

  // A running flash is advanced before a new one can start, so a fresh flash shows at full
  // strength in its first frame. With 0.05 s left the strength is 0.8 * 0.05 / 0.1 = 0.4.
  if (flashing()) {
    flashLeft_ -= time().deltaTime();
    if (flashLeft_ <= 0.0f)
      EndFlash();
    else
      ShowFlash(kFlashStrength * flashLeft_ / kFlashSeconds);
  }
  if (!struck) return;

  if (impact && !reduceMotion_) {
    const engine::Transform* at = impactPosition ? impactPosition.get() : transform();
    engine().Instantiate(impact.get(), at->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  if (!reduceMotion_) StartFlash();
  if (health == 0 && collapsesOnDeath && !collapsed_) Collapse();
}

void HitFeedback::StartFlash() {
  if (!figure) return;
  // A blow during a flash restarts the timer but keeps the saved colours; saving again would
  // record the whitened ones as the originals.
  if (!flashing()) {
    flashed_.clear();
    for (engine::SpriteRenderer* renderer : figure->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
      flashed_.push_back({renderer, renderer->color()});
  }
  flashLeft_ = kFlashSeconds;
  ShowFlash(kFlashStrength);
}

void HitFeedback::ShowFlash(float strength) {
  for (const Piece& piece : flashed_) {
    if (!piece.renderer) continue;
    glm::vec4 color = glm::mix(piece.color, glm::vec4(1.0f), strength);
    color.a = piece.color.a;
    piece.renderer->color(color);
  }
}

void HitFeedback::EndFlash() {
  flashLeft_ = 0.0f;
  for (const Piece& piece : flashed_)
    if (piece.renderer) piece.renderer->color(piece.color);
  flashed_.clear();
}

void HitFeedback::Collapse() {
  collapsed_ = true;
  if (!figure) return;
  engine::GameObject* root = engine().CreateObject("FallenFigure");
  root->transform()->position(transform()->position());
  engine::GameObject* pivot = engine().CreateObject("Pivot", root->transform());
  auto* fallen = root->AddComponent<FallenFigure>();
  fallen->pivot = pivot->transform();
  // An enemy goes over away from the fighter that struck it; the fighter falls on its back.
  const CharacterManager* fighter = CharacterManager::Instance();
  // Facing right gives -1, a fall toward -x. An enemy with no fighter to compare with uses this
  // rule too; otherwise a fighter at x 5 and an enemy at x 3 also give -1.
  if (player_ || !fighter)
    fallen->direction = CharacterManager::FacingRight() ? -1.0f : 1.0f;
  else
    fallen->direction = fighter->transform()->position().x > transform()->position().x ? -1.0f : 1.0f;
  fallen->flashSeconds = reduceMotion_ ? 0.0f : kFlashSeconds;

  // The pieces keep their pose inside the enemy's root, under a copy of its facing and size.
  engine::Transform* own = transform();
  engine::GameObject* mirror = engine().CreateObject("Mirror", pivot->transform());
  mirror->transform()->localScale(own->localScale());
  const glm::quat toOwn = glm::inverse(own->rotation());
  const glm::vec3 ownScale = own->lossyScale();
  for (engine::SpriteRenderer* source : figure->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>()) {
    glm::vec4 color = source->color();
    for (const Piece& piece : flashed_)
      if (piece.renderer.get() == source) color = piece.color;
    engine::Transform* from = source->transform();
    engine::GameObject* copy = engine().CreateObject(source->gameObject()->name(), mirror->transform());
    // The pose is taken relative to the root, since the mirror applies the root's scale again. A
    // piece of world scale 3 under a root of world scale 2 is stored as 1.5, without its sign.
    copy->transform()->localPosition(own->InverseTransformPoint(from->position()));
    copy->transform()->localRotation(toOwn * from->rotation());
    copy->transform()->localScale(glm::abs(from->lossyScale() / ownScale));
    auto* renderer = copy->AddComponent<engine::SpriteRenderer>();
    renderer->sprite(source->sprite());
    renderer->color(color);
    renderer->flipX(source->flipX());
    renderer->flipY(source->flipY());
    renderer->sortingLayer(source->sortingLayer());
    renderer->sortingOrder(source->sortingOrder());
    renderer->material(source->material());
    renderer->blend(source->blend());
    fallen->AddPiece(renderer, color);
  }
}
