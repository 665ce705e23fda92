#pragma once
// Moves a point along a SplinePath between numbered positions at a steady speed. Position 0 is the
// start of segment 0; position p > 0 is the end of segment p - 1. The mover holds a segment index and
// a parameter t in [0, 1], and each Update advances t by Speed * deltaTime over the straight distance
// between the anchors of the segment it is on, so its speed is in path units per second, measured on
// chords rather than the curve.
//
// The mover keeps its own copy of the path: later edits to the original do not move it.
// Until Create is called, Update does nothing.
#include <glm/vec2.hpp>

#include "game/core/spline/SplinePath.h"

namespace game::core {

class SplineMover {
 public:
  SplineMover() = default;

  // Starts at rest at `positionIndex` with the target there too. `maxPositionIndices` (the number of
  // positions in use, 2 to path.NumSegments() + 1) and `positionIndex` are clamped into range, a
  // negative speed is taken as its size; each correction is logged.
  void Create(int positionIndex, int maxPositionIndices, float speed, const SplinePath& path);

  float Speed() const { return m_speed; }
  // Path units per second; negative or non-finite values are logged and corrected.
  void SetSpeed(float speed);
  // True from the first Update that finds the mover away from its target until the Update that finds
  // it there.
  bool IsMoving() const { return m_isMoving; }

  int TargetPositionIndex() const { return m_targetPositionIndex; }
  // Stores the index and aims the mover at it.
  void SetTargetPositionIndex(int positionIndex);
  // Aims the mover at `positionIndex` without storing it as TargetPositionIndex.
  void SetTargetPosition(int positionIndex);

  // Position p as a segment and t: 0 -> (0, 0), p -> (p - 1, 1). Out-of-range positions are clamped.
  void ConvertToSegmentPosition(int positionIndex, int& segmentIndex, float& t) const;
  // currentSegmentIndex + dir, kept within the segments in use.
  int GetNextSegmentIndex(int currentSegmentIndex, int dir) const;
  int GetMaxSegments() const { return m_maxPositionIndices - 1; }
  int MaxPositionIndices() const { return m_maxPositionIndices; }

  int CurrentSegmentIndex() const { return m_segmentIndex; }
  float CurrentT() const { return m_t; }
  int TargetSegmentIndex() const { return m_targetSegmentIndex; }
  float TargetT() const { return m_targetT; }
  glm::vec2 CurrentPosition() const { return m_path.GetPosition(m_segmentIndex, m_t); }
  const SplinePath& Path() const { return m_path; }

  void Update(float deltaTime);

  // Steps shorter than this (coincident anchors) would divide by almost nothing; the mover jumps to the
  // end of such a segment instead.
  static constexpr float kMinStepLength = 1e-6f;

 private:
  int ClampPositionIndex(int positionIndex, const char* operation) const;

  float m_speed = 0.0f;
  bool m_isMoving = false;
  int m_maxPositionIndices = 0;
  int m_targetPositionIndex = 0;
  int m_targetSegmentIndex = 0;
  float m_targetT = 0.0f;
  int m_segmentIndex = 0;
  float m_t = 0.0f;
  SplinePath m_path;
  float m_lastT = 0.0f;  // the t at which the mover entered its current segment (0 or 1)
};

}  // namespace game::core
