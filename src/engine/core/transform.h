#pragma once
// Position, rotation and scale of a scene object in 3D, relative to its parent, with the ordered
// list of its children. Every scene object has exactly one, as its first component. Rotations are
// Euler angles in degrees applied about z, then x, then y; world units are metres.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

class Transform;

namespace detail {
// A transform's local pose and its cached world matrix, kept in dense blocks of the thread's
// transform store (not in the scattered transform objects), so that the per-frame refresh and the
// draw read them in one sweep. Addresses never move while the transform lives.
struct alignas(64) TransformNode {
  // What the draw reads first: the matrix in the node's first cache line, its stamp in the second.
  glm::mat4 world{1.0f};
  // world is valid while the local pose is unchanged (parentVersionSeen is not kLocalDirty) and
  // the parent's world matrix is still the one it was computed from (the parent's worldVersion
  // then); checkedAt is the last stamp at which that was confirmed, so that reads with no write
  // in between return at once.
  std::uint64_t checkedAt = 0;
  TransformNode* parent = nullptr;
  std::uint32_t worldVersion = 0;
  std::uint32_t parentVersionSeen = kLocalDirty;
  glm::vec3 localPosition{0.0f};
  glm::vec3 localScale{1.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};

  static constexpr std::uint32_t kLocalDirty = 0xFFFFFFFFu;
};
static_assert(sizeof(TransformNode) == 128, "two cache lines a node");
}  // namespace detail

// Something that mirrors the poses of some transforms (the physics world's bodies): it hears,
// once until it clears the note, of a transform moved by code that is or holds a watched one.
class TransformWatch {
 public:
  // Moved by code, reparented, given another layer, or (for one holding watched descendants)
  // moved by physics. Called on the main thread, outside physics callbacks.
  virtual void TransformMoved(Transform& moved) = 0;
  // A noted transform is about to be freed.
  virtual void TransformGone(Transform& gone) = 0;

 protected:
  ~TransformWatch() = default;
};

class Transform : public Component {
  ENGINE_COMPONENT(Transform)

 public:
  Transform();
  // A copy keeps the local pose; the copy's place in a hierarchy is set by whoever copies it.
  Transform(const Transform& other);
  Transform& operator=(const Transform&) = delete;
  ~Transform() override;

  // Local pose.
  const glm::vec3& localPosition() const { return node_->localPosition; }
  void localPosition(const glm::vec3& value);
  glm::vec3 localEulerAngles() const { return localEuler_; }
  void localEulerAngles(const glm::vec3& degrees);
  glm::quat localRotation() const;
  void localRotation(const glm::quat& value);
  const glm::vec3& localScale() const { return node_->localScale; }
  void localScale(const glm::vec3& value);

  // World pose.
  glm::vec3 position() const;
  void position(const glm::vec3& value);
  glm::quat rotation() const;
  void rotation(const glm::quat& value);
  glm::vec3 eulerAngles() const;  // each in [0, 360)
  void eulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 forward() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  void Translate(const glm::vec3& worldDelta);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by a path of child names ("Body/ArmR/ForearmR"), or nullptr.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  Transform* root();

  // Raised whenever the world pose of this transform changes; physics clears it after syncing.
  bool poseChanged() const;
  void ClearPoseChanged();
  // Sets the world pose without raising poseChanged (physics writing a body's pose back); the
  // descendants' poses change with it and are raised. Setting the pose it has does nothing.
  void SetWorldPoseFromPhysics(const glm::vec3& worldPosition, const glm::quat& worldRotation);

  // Brings every stale world matrix of this thread's transforms up to date in one sweep over the
  // dense store, parents before children; reads until the next write then return at once. Called
  // once a frame before the draw is collected; a write after it is seen by the next read anyway.
  static void RefreshWorldMatrices();
  // The dense node behind this transform, whose address never changes while it lives: per-frame
  // readers (sprite renderers) keep it to read the world matrix without visiting the transform.
  detail::TransformNode* node() const { return node_; }
  // Same as localToWorldMatrix() of the transform owning the node.
  static const glm::mat4& WorldMatrixOf(detail::TransformNode& node);

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

  // Watching (one watch per hierarchy). Each Watch adds one watcher to this transform; its moves
  // and those of its ancestors are then reported to the watch.
  void Watch(TransformWatch& watch);
  void Unwatch();
  bool watched() const { return watchedHere_ > 0; }
  // This transform or a descendant is watched.
  bool holdsWatched() const { return watchedBelow_ > 0; }
  bool descendantWatched() const { return watchedBelow_ > watchedHere_; }
  // The watch has handled the report of this transform's move: report the next one.
  void ClearMoveNoted() { moveNoted_ = false; }
  // Reports a change that is not a move (the object's layer) as one.
  void NoteMoved();

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  // The local pose or the parent changed: this world matrix is out of date, and with it every
  // descendant's, which they find out when read.
  void MarkDirty();
  void DetachFromParent();
  void AttachTo(Transform* newParent);
  void AddWatchedBelow(int count, TransformWatch* watch);

  detail::TransformNode* node_;
  glm::vec3 localEuler_{0.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  TransformWatch* watch_ = nullptr;  // set while holdsWatched()
  int watchedHere_ = 0;
  int watchedBelow_ = 0;  // this one's watchers and all its descendants'
  bool moveNoted_ = false;
  // Stamps of one per-thread counter, so that raising poseChanged does not walk the subtree:
  // when this transform's pose was last set, when physics last moved it (which raises only its
  // descendants) and when its poseChanged was last cleared.
  std::uint64_t movedAt_ = 1;
  std::uint64_t movedByPhysicsAt_ = 0;
  std::uint64_t poseSeenAt_ = 0;
};

}  // namespace engine
