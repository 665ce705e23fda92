/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent chain. No world value is cached, so moving a parent needs no update of
 * its children, but each world query costs a walk to the root. World setters convert into the
 * parent's space and write the local fields. SetParent keeps parent_ and the parent's children_
 * list consistent and then tells the owner, which refreshes activation.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/GameObject.h"

namespace engine::scene {

// The rightmost factor acts first: roll about z, then pitch about x, then yaw about y. Positive
// pitch tips forward down, so (90, 90, 0) turns +Z to (0, -1, 0).
glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

// The result may differ from the angles a rotation was built from, as pitch is limited to 90
// degrees either way: (120, 0, 0) comes back as (60, 180, 180), the same rotation.
glm::vec3 QuatToEuler(const glm::quat& q) {
  // Inverse of y * x * z: read pitch from the rotated forward and up vectors.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Column 2 is the rotated forward vector, whose y is -sin(pitch). Rounding can push it just past
  // 1, where asin would give NaN.
  float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near straight up or down (beyond about 89.2 degrees) yaw and roll turn about the same axis.
    // Roll stays 0 and yaw takes the combined turn: (90, 50, 20) reads as (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  auto wrap = [](float degrees) { return degrees < 0.0f ? degrees + 360.0f : degrees; };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = EulerToQuat(degrees); }

glm::mat4 Transform::localToWorldMatrix() const {
  // Scale acts first, then rotation, then translation; reordering would scale or rotate the offset
  // from the parent.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs a nonzero scale on each axis up the chain, since a flattened matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// A per-axis product that ignores rotation, so it is only approximate under a rotated child of an
// unevenly scaled parent.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetPosition(const glm::vec3& position) {
  localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(position, 1.0f)) : position;
}

void Transform::SetRotation(const glm::quat& rotation) {
  // Solves parent rotation * local = rotation for the local part.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Rotation only: unlike TransformPoint, neither scale nor position has an effect, so length is
// kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
  return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& offset, Space space) {
  // A Self offset is turned to the object's axes but not scaled, so it is a world distance.
  SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  glm::quat delta = EulerToQuat(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    localRotation_ = glm::normalize(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  if (glm::length(axis) < 1e-6f) return;
  glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Orbits the position, then turns the object by the same amount. A quarter turn about +Y around
  // the origin takes (2, 0, 0) to (0, 0, -2).
  SetPosition(point + delta * (position() - point));
  SetRotation(delta * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 direction = target - position();
  if (glm::length(direction) < 1e-6f) return;
  // The left-handed variant points +Z at the target, matching forward().
  SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

// Counts a transform as its own child, which lets SetParent refuse both itself and its
// descendants.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  // A cycle would make the walks up the parent chain endless.
  if (parent && parent->IsChildOf(*this)) return false;
  // World values must be read while the old parent is still linked. Without worldPositionStays the
  // local values stay and the object moves into the new parent's space.
  glm::vec3 worldPosition = position();
  glm::quat worldRotation = rotation();
  glm::vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent scale of 4 gives local 0.5. A zero parent axis cannot be
    // divided by, so the world value is stored.
    for (int i = 0; i < 3; ++i) localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
  }
  // Comes last because it reads the new parent and may run component callbacks.
  owner_->OnParentChanged();
  return true;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, so the index counts the remaining siblings: in A, B, C, moving A to
  // 2 or beyond gives B, C, A.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

// Matches one path segment per level: "Arm/Hand" finds child "Arm", then searches it for "Hand".
// The first child with a matching name decides; later siblings of that name are not tried.
Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_->name() == head) {
      return slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

}  // namespace engine::scene
