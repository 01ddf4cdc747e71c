#include "engine/core/transform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

namespace {
// Transforms live on their engine's thread; a stamp is only ever compared with stamps of the same
// hierarchy.
thread_local std::uint64_t lastStamp = 1;
std::uint64_t NextStamp() { return ++lastStamp; }
// The stamp at which the last sweep confirmed every node: until the next write, any node's
// matrix is read without looking at its own stamp.
thread_local std::uint64_t sweptAt = 0;

using detail::TransformNode;

// The thread's transform nodes in blocks that never move, reusing the nodes of freed transforms
// (a spawned fighter takes the places of a destroyed one, still side by side).
class NodeStore {
 public:
  static constexpr std::size_t kBlockSize = 256;
  using Block = std::array<TransformNode, kBlockSize>;

  ~NodeStore() {
    // Transforms that outlive their thread's store (static objects) keep their nodes.
    if (live_ > 0)
      for (auto& block : blocks_) (void)block.release();
    gone = true;
  }

  TransformNode* Acquire() {
    TransformNode* node;
    if (!free_.empty()) {
      node = free_.back();
      free_.pop_back();
      *node = TransformNode{};
    } else {
      if (used_ == blocks_.size() * kBlockSize) blocks_.push_back(std::make_unique<Block>());
      node = &(*blocks_[used_ / kBlockSize])[used_ % kBlockSize];
      ++used_;
    }
    ++live_;
    // A node made after a sweep is not confirmed by it.
    NextStamp();
    return node;
  }

  void Release(TransformNode* node) {
    node->parent = nullptr;
    free_.push_back(node);
    --live_;
  }

  // Free nodes too: they have no parent and are confirmed at once.
  template <class Visit>
  void ForEach(Visit visit) {
    for (std::size_t b = 0; b * kBlockSize < used_; ++b) {
      Block& block = *blocks_[b];
      const std::size_t count = std::min(kBlockSize, used_ - b * kBlockSize);
      for (std::size_t i = 0; i < count; ++i) visit(block[i]);
    }
  }

  static inline thread_local bool gone = false;

 private:
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<TransformNode*> free_;
  std::size_t used_ = 0;
  std::size_t live_ = 0;
};

NodeStore& Nodes() {
  thread_local NodeStore store;
  return store;
}

// The world matrix of a node, computed from its parent's when either changed since it was last
// confirmed.
const glm::mat4& Validate(TransformNode& node) {
  if (sweptAt == lastStamp || node.checkedAt == lastStamp) return node.world;
  TransformNode* parent = node.parent;
  const glm::mat4* parentWorld = parent ? &Validate(*parent) : nullptr;
  const std::uint32_t parentVersion = parent ? parent->worldVersion : 0;
  if (node.parentVersionSeen != parentVersion) {
    const glm::mat3 r = glm::mat3_cast(node.localRotation);
    const glm::vec3& s = node.localScale;
    glm::mat4 local(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
                    glm::vec4(node.localPosition, 1.0f));
    node.world = parentWorld ? *parentWorld * local : local;
    node.parentVersionSeen = parentVersion;
    // Never kLocalDirty, which would read as a pose still to compose.
    if (++node.worldVersion == TransformNode::kLocalDirty) node.worldVersion = 0;
  }
  node.checkedAt = lastStamp;
  return node.world;
}

// The result lies in [0, 360): -90 becomes 270. A tiny negative angle can round to exactly 360 in
// the addition, which the second test turns into 0.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Transform::Transform() : node_(Nodes().Acquire()) {}

Transform::Transform(const Transform& other) : Component(other), node_(Nodes().Acquire()), localEuler_(other.localEuler_) {
  node_->localPosition = other.node_->localPosition;
  node_->localRotation = other.node_->localRotation;
  node_->localScale = other.node_->localScale;
}

Transform::~Transform() {
  if (moveNoted_ && watch_) watch_->TransformGone(*this);
  DetachFromParent();
  // An orphan's chain no longer holds this transform's stamps: keep its pose raised.
  for (Transform* child : children_) {
    child->parent_ = nullptr;
    child->node_->parent = nullptr;
    child->MarkDirty();
  }
  if (!NodeStore::gone) Nodes().Release(node_);
}

void Transform::RefreshWorldMatrices() {
  Nodes().ForEach([](TransformNode& node) { Validate(node); });
  sweptAt = lastStamp;
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat aboutZ = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Most turns are about z alone: the other two factors are then the identity, bit for bit (a
  // -0 angle is not: its sine keeps the sign), and only their product with it is left.
  if (std::bit_cast<std::uint32_t>(r.x) == 0 && std::bit_cast<std::uint32_t>(r.y) == 0)
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f) * aboutZ;
  // Read from the right: the turn about z comes first, then x, then y. QuatToEuler undoes this
  // same order.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) * aboutZ;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  // Rotation matrix R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // This element equals minus the sine of x; the clamp below keeps rounding from pushing asin out
  // of its domain.
  const float m12 = m[2][1];
  float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::abs(m12) < 0.999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x close to 90 or -90 degrees, y and z turn about the same axis and cannot be told
    // apart. z is set to 0 and y takes the whole turn: (90, 30, 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty() {
  movedAt_ = NextStamp();
  node_->parentVersionSeen = TransformNode::kLocalDirty;
  NoteMoved();
}

void Transform::NoteMoved() {
  if (watchedBelow_ == 0 || moveNoted_) return;
  // Set before the call, so further moves are not reported again while the note stands.
  moveNoted_ = true;
  watch_->TransformMoved(*this);
}

// Ancestors count the watch as well, because their moves carry this transform along. Two watches
// here and one on a child give watchedHere_ 2 and watchedBelow_ 3.
void Transform::Watch(TransformWatch& watch) {
  ++watchedHere_;
  for (Transform* t = this; t; t = t->parent_) {
    ++t->watchedBelow_;
    t->watch_ = &watch;
  }
}

void Transform::Unwatch() {
  // A call without a matching Watch does nothing, which keeps the counts from going negative.
  if (watchedHere_ == 0) return;
  --watchedHere_;
  AddWatchedBelow(-1, watch_);
}

void Transform::AddWatchedBelow(int count, TransformWatch* watch) {
  for (Transform* t = this; t; t = t->parent_) {
    t->watchedBelow_ += count;
    // A noted transform keeps its watch until the watch has taken the note.
    if (t->watchedBelow_ > 0)
      t->watch_ = watch;
    else if (!t->moveNoted_)
      t->watch_ = nullptr;
  }
}

// Physics moves of this transform itself do not count, but those of its ancestors do, since they
// carry it along.
bool Transform::poseChanged() const {
  if (movedAt_ > poseSeenAt_) return true;
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t->movedAt_ > poseSeenAt_ || t->movedByPhysicsAt_ > poseSeenAt_) return true;
  return false;
}

// No stamp given so far is greater than lastStamp, so only later moves show as changes.
void Transform::ClearPoseChanged() { poseSeenAt_ = lastStamp; }

void Transform::localPosition(const glm::vec3& value) {
  node_->localPosition = value;
  MarkDirty();
}

void Transform::localEulerAngles(const glm::vec3& degrees) {
  localEuler_ = degrees;
  node_->localRotation = EulerToQuat(degrees);
  MarkDirty();
}

glm::quat Transform::localRotation() const { return node_->localRotation; }

void Transform::localRotation(const glm::quat& value) {
  node_->localRotation = glm::normalize(value);
  localEuler_ = QuatToEuler(node_->localRotation);
  MarkDirty();
}

void Transform::localScale(const glm::vec3& value) {
  node_->localScale = value;
  MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const { return Validate(*node_); }

const glm::mat4& Transform::WorldMatrixOf(TransformNode& node) { return Validate(node); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::position(const glm::vec3& value) {
  node_->localPosition = parent_ ? parent_->InverseTransformPoint(value) : value;
  MarkDirty();
}

void Transform::Translate(const glm::vec3& worldDelta) {
  if (!parent_) {
    node_->localPosition += worldDelta;
    MarkDirty();
    return;
  }
  position(position() + worldDelta);
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * node_->localRotation : node_->localRotation;
}

void Transform::rotation(const glm::quat& value) {
  localRotation(parent_ ? glm::inverse(parent_->rotation()) * value : value);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::eulerAngles(const glm::vec3& degrees) { rotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * node_->localScale : node_->localScale;
}

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  if (watchedBelow_ > 0) parent_->AddWatchedBelow(-watchedBelow_, watch_);
  parent_ = nullptr;
  node_->parent = nullptr;
}

void Transform::AttachTo(Transform* newParent) {
  parent_ = newParent;
  node_->parent = parent_ ? parent_->node_ : nullptr;
  // A new chain: matrices confirmed before no longer hold for it.
  NextStamp();
  if (!parent_) return;
  parent_->children_.push_back(this);
  if (watchedBelow_ > 0) parent_->AddWatchedBelow(watchedBelow_, watch_);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent == this || (newParent && newParent->IsChildOf(this))) return;  // no cycles
  const bool wasActive = gameObject() && gameObject()->activeInHierarchy();
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  DetachFromParent();
  AttachTo(newParent);
  if (worldPositionStays) {
    node_->localPosition = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    const glm::quat local = parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot;
    node_->localRotation = glm::normalize(local);
    localEuler_ = QuatToEuler(node_->localRotation);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    node_->localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  MarkDirty();
  if (gameObject()) gameObject()->ParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
  // Roots have no sibling list here; their order is kept through the game object.
  if (!parent_) return gameObject() ? gameObject()->RootIndex() : 0;
  const auto& siblings = parent_->children_;
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    if (gameObject()) gameObject()->SetRootIndex(index);
    return;
  }
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts places among the other siblings: in A, B, C, moving A to 1 gives B, A, C, and
  // moving it to 5 is cut to 2, the end.
  index = std::clamp(index, 0, int(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Follows names separated by slashes down the children, so "A/B" is the child B of child A. The
// first child with a matching name is taken, with no return to a later namesake if the rest of the
// path fails. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject() && child->gameObject()->name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetWorldPoseFromPhysics(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
  // The same local values the position and rotation setters would store.
  const glm::vec3 localPosition = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
  const glm::quat localRotation =
      glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
  const glm::vec3 localEuler = QuatToEuler(localRotation);
  if (localPosition == node_->localPosition && localRotation == node_->localRotation && localEuler == localEuler_) return;
  node_->localPosition = localPosition;
  node_->localRotation = localRotation;
  localEuler_ = localEuler;
  movedByPhysicsAt_ = NextStamp();
  node_->parentVersionSeen = TransformNode::kLocalDirty;
  // The watch moved this one itself; descendants it watches moved with it.
  if (watchedBelow_ > watchedHere_) NoteMoved();
}

}  // namespace engine
