#pragma once
// The cutting demo: a few bright objects stand on the ground; drag across the screen and every object
// the swipe crosses is cut along the plane of the swipe, its halves falling and tumbling under physics.
// Each half can be cut again. Escape quits.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace app {

class SliceDemo {
 public:
  static constexpr const char* kSlicableTag = "Slicable";
  // Sets the scene up and returns its controller.
  static class SliceDemoController* Build(engine::scene::World& world);
};

class SliceDemoController : public engine::scene::Component {
 public:
  // Cuts every slicable object that the plane crosses and that lies within `reach` of `through`.
  // Returns how many objects were cut.
  int CutAlong(const glm::vec3& through, const glm::vec3& normal, float reach);
  // The plane spanned by the camera rays through two screen points (pixels, bottom-left origin).
  int CutAlongSwipe(const glm::vec2& from, const glm::vec2& to);

  int cuts() const { return cuts_; }
  // Pieces made so far that still exist, and how many of them now lie lower than where they were made.
  int pieceCount() const;
  int piecesThatFell() const;
  // A few swipes across the objects, for headless runs and tests (screen of the main camera).
  static engine::input::InputScript DemoSwipes(int screenWidth, int screenHeight);

  void Update() override;

 private:
  bool CutObject(engine::scene::GameObject& object, const glm::vec3& through, const glm::vec3& normal);

  struct Piece {
    engine::scene::Ref<engine::scene::GameObject> object;
    float madeAtHeight;
  };
  std::vector<Piece> pieces_;
  engine::render::MaterialPtr cutFace_;
  glm::vec2 swipeStart_{0.0f};
  bool swiping_ = false;
  int cuts_ = 0;
};

}  // namespace app
