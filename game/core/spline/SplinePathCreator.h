#pragma once
// Holds a SplinePath on a scene object for editing, with the colours and sizes an editor draws it in.
// The path starts as one segment centred on the object's position (x, y), made on Awake unless
// CreatePath or Reset ran before; Reset (the authoring reset) makes a fresh one.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/content/JsonReader.h"
#include "engine/scene/Component.h"
#include "game/core/spline/SplinePath.h"

namespace game::core {

class SplinePathCreator : public engine::scene::Component {
 public:
  SplinePath path;

  glm::vec4 anchorCol{1.0f, 0.0f, 0.0f, 1.0f};                               // red
  glm::vec4 controlCol{1.0f, 1.0f, 1.0f, 1.0f};                              // white
  glm::vec4 segmentCol{0.0f, 1.0f, 0.0f, 1.0f};                              // green
  glm::vec4 selectedSegmentCol{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};  // yellow
  float anchorDiameter = 0.1f;                                               // path units
  float controlDiameter = 0.075f;                                            // path units
  bool displayControlPoints = true;
  float spacing = 0.1f;     // path units between evenly spaced points
  float resolution = 1.0f;  // curve samples per 0.1 path units of estimated length

  void Awake() override;

  // A new one-segment path centred on the object's position (x, y).
  void CreatePath();
  void Reset() { CreatePath(); }
  // The path's evenly spaced points at this component's spacing and resolution.
  std::vector<glm::vec2> CalculateEvenlySpacedPoints() const {
    return path.CalculateEvenlySpacedPoints(spacing, resolution);
  }

  template <class V>
  void Reflect(V& v) {
    v("anchorCol", anchorCol);
    v("controlCol", controlCol);
    v("segmentCol", segmentCol);
    v("selectedSegmentCol", selectedSegmentCol);
    v("anchorDiameter", anchorDiameter);
    v("controlDiameter", controlDiameter);
    v("displayControlPoints", displayControlPoints);
    v("spacing", spacing);
    v("resolution", resolution);
  }

 private:
  bool _pathCreated = false;
};

// Registers "SplinePathCreator" with the content registry. Safe to call again.
void RegisterSplinePathComponents();

}  // namespace game::core
