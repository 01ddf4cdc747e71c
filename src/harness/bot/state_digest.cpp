/*
 * Folds the running fight into one 64-bit number. StateDigest starts a fresh Digest, feeds it one
 * draw of the random generator, then sends the tagged character and enemy objects through AddTree,
 * which walks each transform tree parent first. The hash depends on order, so reordering the
 * fields, tags or children changes the digest of an unchanged fight.
 */
#include "harness/bot/state_digest.h"

#include <bit>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "vocabulary/names.h"

namespace content::bot {
namespace {

// 64-bit FNV-1a: small, and the same on every platform.
class Digest {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3ull;
  }
  void Float(float f) { Word(std::bit_cast<std::uint32_t>(f)); }
  // Shifts out the low byte first, so the machine's byte order does not matter: 0x0102 goes in as
  // 02, 01 and six zeros.
  void Word(std::uint64_t w) {
    for (int i = 0; i < 8; ++i) {
      const unsigned char b = static_cast<unsigned char>(w >> (8 * i));
      Bytes(&b, 1);
    }
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

void AddTree(Digest& digest, const engine::Transform& t) {
  const engine::GameObject& object = *t.gameObject();
  digest.Bytes(object.name().data(), object.name().size());
  digest.Word(object.activeSelf() ? 1 : 0);
  for (int i = 0; i < 3; ++i) digest.Float(t.localPosition()[i]);
  const glm::quat r = t.localRotation();
  for (int i = 0; i < 4; ++i) digest.Float(r[i]);
  for (int i = 0; i < 3; ++i) digest.Float(t.localScale()[i]);
  if (const auto* body = object.GetComponent<engine::Rigidbody2D>()) {
    const glm::vec2 v = body->velocity();
    digest.Float(v.x);
    digest.Float(v.y);
  }
  // The count goes in ahead of the children, so the same nodes nested differently feed different
  // bytes.
  digest.Word(t.children().size());
  for (const engine::Transform* child : t.children()) AddTree(digest, *child);
}

}  // namespace

std::uint64_t StateDigest(engine::Engine& engine) {
  Digest digest;
  // Where the game's generator stands: the next draw of a copy of it.
  engine::Random generator = engine.random();
  // Drawing from the copy leaves the game's own sequence where it was.
  digest.Word(generator.NextU64());
  for (const char* tag : {vocabulary::tags::kCharacter, vocabulary::tags::kEnemy}) {
    const std::vector<engine::GameObject*> tagged = engine.FindGameObjectsWithTag(tag);
    digest.Word(tagged.size());
    for (const engine::GameObject* object : tagged) AddTree(digest, *object->transform());
  }
  return digest.value();
}

std::string DigestText(std::uint64_t digest) {
  // Sixteen digits and the terminating null; short values are padded, so 0xab becomes fourteen
  // zeros and ab.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}

}  // namespace content::bot
