#include "game/core/spline/SplineMover.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Log.h"

namespace game::core {

using engine::core::Log;

void SplineMover::Create(int positionIndex, int maxPositionIndices, float speed, const SplinePath& path) {
  m_path = path;
  int available = path.NumSegments() + 1;
  m_maxPositionIndices = std::clamp(maxPositionIndices, 2, available);
  if (m_maxPositionIndices != maxPositionIndices) {
    Log::Warning("SplineMover: Create: " + std::to_string(maxPositionIndices) + " positions asked for, the path has " +
                 std::to_string(available) + "; using " + std::to_string(m_maxPositionIndices));
  }
  SetSpeed(speed);
  m_targetPositionIndex = ClampPositionIndex(positionIndex, "Create");
  ConvertToSegmentPosition(m_targetPositionIndex, m_targetSegmentIndex, m_targetT);
  m_segmentIndex = m_targetSegmentIndex;
  m_t = m_targetT;
  m_lastT = m_t;
  m_isMoving = false;
}

void SplineMover::SetSpeed(float speed) {
  if (std::isfinite(speed) && speed >= 0.0f) {
    m_speed = speed;
    return;
  }
  // A negative speed would push the mover away from its target for ever.
  m_speed = std::isfinite(speed) ? -speed : 0.0f;
  Log::Warning("SplineMover: SetSpeed: speed " + std::to_string(speed) + " is not a size, using " +
               std::to_string(m_speed));
}

void SplineMover::SetTargetPositionIndex(int positionIndex) {
  m_targetPositionIndex = ClampPositionIndex(positionIndex, "SetTargetPositionIndex");
  SetTargetPosition(m_targetPositionIndex);
}

void SplineMover::SetTargetPosition(int positionIndex) {
  ConvertToSegmentPosition(ClampPositionIndex(positionIndex, "SetTargetPosition"), m_targetSegmentIndex, m_targetT);
}

int SplineMover::ClampPositionIndex(int positionIndex, const char* operation) const {
  int last = std::max(m_maxPositionIndices - 1, 0);
  if (positionIndex >= 0 && positionIndex <= last) return positionIndex;
  int clamped = std::clamp(positionIndex, 0, last);
  Log::Warning(std::string("SplineMover: ") + operation + ": position " + std::to_string(positionIndex) +
               " out of range 0.." + std::to_string(last) + ", using " + std::to_string(clamped));
  return clamped;
}

void SplineMover::ConvertToSegmentPosition(int positionIndex, int& segmentIndex, float& t) const {
  positionIndex = ClampPositionIndex(positionIndex, "ConvertToSegmentPosition");
  if (positionIndex == 0) {
    segmentIndex = 0;
    t = 0.0f;
  } else {
    segmentIndex = positionIndex - 1;
    t = 1.0f;
  }
}

int SplineMover::GetNextSegmentIndex(int currentSegmentIndex, int dir) const {
  return std::clamp(currentSegmentIndex + dir, 0, std::max(m_maxPositionIndices - 2, 0));
}

void SplineMover::Update(float deltaTime) {
  if (m_maxPositionIndices < 2) return;  // not created
  if (m_segmentIndex == m_targetSegmentIndex && m_t == m_targetT) {
    m_isMoving = false;
    return;
  }
  // On another segment the target's side decides; "at least the current index" would send a mover on
  // segment 0 away from position 0 and leave it swinging about segment ends.
  bool forward = m_segmentIndex == m_targetSegmentIndex ? m_targetT >= m_t : m_targetSegmentIndex > m_segmentIndex;
  m_isMoving = true;
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;

  int dir = forward ? 1 : -1;
  glm::vec2 reference = m_path.GetPosition(m_segmentIndex, m_lastT);
  int neighbour = GetNextSegmentIndex(m_segmentIndex, dir);
  float neighbourT = neighbour == m_segmentIndex ? (m_lastT == 1.0f ? 0.0f : 1.0f) : m_lastT;
  float stepLength = glm::distance(reference, m_path.GetPosition(neighbour, neighbourT));
  if (stepLength > kMinStepLength) {
    m_t += static_cast<float>(dir) * m_speed * deltaTime / stepLength;
  } else {
    Log::Warning("SplineMover: Update: segment " + std::to_string(m_segmentIndex) +
                 " has no length to travel, jumping to its end");
    m_t = forward ? 1.0f : 0.0f;
  }

  // Only the end ahead counts: a step of zero at the far end must not carry the mover across a segment.
  if (forward ? m_t < 1.0f : m_t > 0.0f) return;
  m_t = forward ? 1.0f : 0.0f;
  float entryT = forward ? 0.0f : 1.0f;
  // Arrived: stay on the target segment rather than slipping onto the same point of its neighbour.
  bool arrived = m_segmentIndex == m_targetSegmentIndex && m_t == m_targetT;
  if (!arrived && neighbour != m_segmentIndex) {
    m_segmentIndex = neighbour;
    m_t = entryT;
  }
  m_lastT = m_t;
}

}  // namespace game::core
