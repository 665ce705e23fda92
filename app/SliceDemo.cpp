/*
 * Builds a small scene of solids and cuts them along planes. Build returns the controller, whose
 * Update turns a press and release into CutAlongSwipe; that method and CutAlong each choose tagged
 * objects and hand them to CutObject, which replaces an object by two pieces carrying the same
 * tag, so they can be chosen again. The controller remembers the pieces for its counts. One
 * cut-face material is shared by all its cuts, and its identity shows which submesh of a piece
 * already holds a cut face.
 */
#include "app/SliceDemo.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/mesh/MeshSlicer.h"
#include "engine/mesh/ProceduralMeshes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Layers.h"

namespace app {

using engine::scene::GameObject;
using engine::scene::World;

namespace {

// Makes a new material on each call, so changing one object's colour leaves the others alone.
engine::render::MaterialPtr LitMaterial(const glm::vec4& color) {
  auto material = std::make_shared<engine::render::Material>();
  material->shader = "Lit";
  material->SetColor("_Color", color);
  return material;
}

GameObject* AddVisible(World& world, const char* name, engine::mesh::MeshPtr mesh, const glm::vec4& color,
                       const glm::vec3& position) {
  GameObject* object = world.CreateGameObject(name);
  object->transform().SetPosition(position);
  object->AddComponent<engine::render::MeshFilter>()->mesh = std::move(mesh);
  object->AddComponent<engine::render::MeshRenderer>()->materials = {LitMaterial(color)};
  return object;
}

GameObject* AddSlicable(World& world, const char* name, engine::mesh::MeshPtr mesh, const glm::vec4& color,
                        const glm::vec3& position) {
  // The mesh is copied here, not moved, because the collider below takes the same one.
  GameObject* object = AddVisible(world, name, mesh, color, position);
  object->SetTag(SliceDemo::kSlicableTag);
  auto* collider = object->AddComponent<engine::physics::MeshCollider>();
  collider->SetConvex(true);
  collider->SetMesh(mesh);
  // Standing still until cut: kinematic, so the pile does not topple by itself.
  object->AddComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
  return object;
}

}  // namespace

SliceDemoController* SliceDemo::Build(World& world) {
  auto& settings = engine::render::RenderSettings::Current();
  settings.fog = true;
  settings.fogColor = {0.93f, 0.86f, 0.80f, 1.0f};
  // The solids stand about 9 units from the camera, well short of 18, so the fog only touches the
  // far ground.
  settings.fogStart = 18.0f;
  settings.fogEnd = 60.0f;

  GameObject* sun = world.CreateGameObject("Sun");
  sun->SetTag("DirectionalLight");
  sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<engine::render::Light>()->intensity = 1.1f;

  GameObject* camera = world.CreateGameObject("MainCamera");
  camera->SetTag("MainCamera");
  camera->transform().SetPosition({0.0f, 3.2f, -6.5f});
  camera->transform().LookAt({0.0f, 1.2f, 2.0f});
  camera->AddComponent<engine::render::Camera>()->fieldOfView = 55.0f;

  // With a height of 1 and its centre at y -0.5, the top lies at y 0. The solids are placed to
  // stand on it: the crate is 1.2 high and centred at 0.6, the pillar 2.4 and 1.2.
  GameObject* ground = AddVisible(world, "Ground", engine::mesh::ProceduralMeshes::Box({40.0f, 1.0f, 40.0f}),
                                  {0.42f, 0.78f, 0.38f, 1.0f}, {0.0f, -0.5f, 4.0f});
  // Repeats the size of the visible box; change both together, or things will rest above or below
  // the ground that is drawn.
  ground->AddComponent<engine::physics::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
  if (int level = engine::scene::Layers::NameToLayer("Level"); level >= 0) ground->SetLayer(level);

  AddSlicable(world, "Crate", engine::mesh::ProceduralMeshes::Box({1.2f, 1.2f, 1.2f}), {0.95f, 0.35f, 0.25f, 1.0f},
              {-1.8f, 0.6f, 2.0f});
  AddSlicable(world, "Pillar", engine::mesh::ProceduralMeshes::Cylinder(0.45f, 2.4f, 20), {0.25f, 0.55f, 0.95f, 1.0f},
              {0.0f, 1.2f, 2.5f});
  AddSlicable(world, "Melon", engine::mesh::ProceduralMeshes::Sphere(0.7f, 20, 14), {0.98f, 0.78f, 0.2f, 1.0f},
              {1.9f, 0.7f, 2.0f});

  GameObject* director = world.CreateGameObject("SliceDemo");
  return director->AddComponent<SliceDemoController>();
}

// A swipe is the straight line from press to release; the path in between is ignored. The press is
// handled before the release, so both may fall in one frame, and swiping_ makes a release count
// only after a press seen here.
void SliceDemoController::Update() {
  using engine::input::Input;
  if (Input::BackPressed()) engine::platform::Application::Quit();
  if (Input::GetMouseButtonDown(0)) {
    swipeStart_ = Input::mousePosition();
    swiping_ = true;
  }
  if (swiping_ && Input::GetMouseButtonUp(0)) {
    swiping_ = false;
    // A movement of 20 pixels or less counts as a tap and cuts nothing.
    if (glm::length(Input::mousePosition() - swipeStart_) > 20.0f) CutAlongSwipe(swipeStart_, Input::mousePosition());
  }
}

// The rays through both ends of the swipe span the cutting plane: their cross product is its
// normal and the first ray's origin a point on it. Returns the number of objects cut, 0 without a
// main camera.
int SliceDemoController::CutAlongSwipe(const glm::vec2& from, const glm::vec2& to) {
  engine::render::Camera* camera = engine::render::Camera::Main(world());
  if (!camera) return 0;
  engine::render::Ray a = camera->ScreenPointToRay(from);
  engine::render::Ray b = camera->ScreenPointToRay(to);
  glm::vec3 normal = glm::cross(a.direction, b.direction);
  // Nearly equal directions span no plane and would make the normalisation below divide by almost
  // zero. This also stops a swipe with equal ends, for which dot(ab, ab) would be zero.
  if (glm::length(normal) < 1e-6f) return 0;
  // Like a blade: only what the swipe passed over on screen, not everything on the plane.
  int cut = 0;
  for (GameObject* object : world().FindGameObjectsWithTag(SliceDemo::kSlicableTag)) {
    glm::vec3 center = object->transform().position();
    glm::vec3 screen = camera->WorldToScreenPoint(center);
    // A centre that is not in front of the camera has no screen position that can be compared with
    // the swipe.
    if (screen.z <= 0.0f) continue;
    auto* filter = object->GetComponent<engine::render::MeshFilter>();
    // The length of the scaled extents serves as the radius of a rough sphere around the object.
    // The 0.5 only fills in when there is no mesh, and CutObject refuses such an object anyway.
    float radius = filter && filter->mesh ? glm::length(filter->mesh->bounds().extents * object->transform().lossyScale()) : 0.5f;
    // Projecting a point one radius to the camera's right gives the radius in pixels at that
    // depth.
    glm::vec3 edge = camera->WorldToScreenPoint(center + camera->transform().right() * radius);
    float screenRadius = glm::length(glm::vec2(edge) - glm::vec2(screen));
    glm::vec2 p(screen), ab = to - from;
    // Finds the nearest point of the swipe; the clamp keeps it between the two ends. For a swipe
    // from (0, 0) to (100, 0) and a centre at (130, 40), 1.3 becomes 1, the nearest point is (100,
    // 0) and the distance is 50.
    float along = glm::clamp(glm::dot(p - from, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    if (glm::length(p - (from + ab * along)) > screenRadius) continue;
    if (CutObject(*object, a.origin, glm::normalize(normal))) ++cut;
  }
  cuts_ += cut;
  return cut;
}

int SliceDemoController::CutAlong(const glm::vec3& through, const glm::vec3& normal, float reach) {
  int cut = 0;
  for (GameObject* object : world().FindGameObjectsWithTag(SliceDemo::kSlicableTag)) {
    // Measured to the object's position, not its surface: one whose position is 3 away is skipped
    // at a reach of 2.5, even if part of it is nearer.
    if (glm::length(object->transform().position() - through) > reach) continue;
    if (CutObject(*object, through, normal)) ++cut;
  }
  cuts_ += cut;
  return cut;
}

// Replaces the object by two halves, or returns false and leaves it as it was. The slicer gets a
// normalised direction, but the push on the halves uses normal as passed, so callers should give
// it length 1.
bool SliceDemoController::CutObject(GameObject& object, const glm::vec3& through, const glm::vec3& normal) {
  auto* filter = object.GetComponent<engine::render::MeshFilter>();
  auto* renderer = object.GetComponent<engine::render::MeshRenderer>();
  if (!filter || !filter->mesh || !renderer) return false;

  // The plane in the object's own space; normals go through the transposed matrix.
  engine::scene::Transform& t = object.transform();
  glm::vec3 localPoint = t.InverseTransformPoint(through);
  // Rotating the normal back would be wrong under uneven scale. With a scale of (2, 1, 1) and no
  // rotation, the world normal (1, 1, 0) becomes (2, 1, 0), which is normalised for the slicer.
  glm::vec3 localNormal = glm::mat3(glm::transpose(t.localToWorldMatrix())) * normal;
  if (glm::length(localNormal) < 1e-8f) return false;

  // Made at the first cut and then kept, because the loop below finds an existing cut face by
  // comparing this very pointer.
  if (!cutFace_) {
    cutFace_ = std::make_shared<engine::render::Material>();
    cutFace_->shader = "CutFace";
    cutFace_->SetColor("_Color", {1.0f, 0.92f, 0.75f, 1.0f});
  }
  std::vector<engine::render::MaterialPtr> materials = renderer->materials;
  engine::mesh::MeshSlicer::Options options;
  // A half that is cut again reuses its cut-face submesh instead of growing its material list.
  for (size_t i = 0; i < materials.size(); ++i) {
    if (materials[i] == cutFace_) options.capSubmesh = static_cast<int>(i);
  }
  auto hull = engine::mesh::MeshSlicer::Slice(*filter->mesh, localPoint, glm::normalize(localNormal), options);
  if (!hull) return false;
  // A first cut turns the list {red} into {red, cut face}. When such a half is cut again,
  // capSubmesh is 1 and the list stays at two entries.
  if (options.capSubmesh < 0) materials.push_back(cutFace_);

  glm::vec3 velocity{0.0f};
  // A kinematic object passes on no speed, so its halves start from rest; a moving piece hands its
  // velocity to both halves.
  if (auto* body = object.GetComponent<engine::physics::Rigidbody>(); body && !body->isKinematic()) velocity = body->velocity();
  for (int side = 0; side < 2; ++side) {
    engine::mesh::MeshPtr half = side == 0 ? hull->Lower() : hull->Upper();
    GameObject* piece = world().CreateGameObject(object.name() + (side == 0 ? "_L" : "_U"));
    piece->SetTag(SliceDemo::kSlicableTag);
    if (int layer = engine::scene::Layers::NameToLayer("SlicedPart"); layer >= 0) piece->SetLayer(layer);
    // The cut was made in the mesh's own space, so the object's transform puts both halves where
    // the whole one was. World scale goes into the local scale because the piece is not placed
    // under the object's parent.
    piece->transform().SetPosition(t.position());
    piece->transform().SetRotation(t.rotation());
    piece->transform().SetLocalScale(t.lossyScale());
    piece->AddComponent<engine::render::MeshFilter>()->mesh = half;
    auto* pieceRenderer = piece->AddComponent<engine::render::MeshRenderer>();
    pieceRenderer->materials = materials;
    auto* collider = piece->AddComponent<engine::physics::MeshCollider>();
    collider->SetConvex(true);
    collider->SetMesh(half);
    auto* body = piece->AddComponent<engine::physics::Rigidbody>();
    float away = side == 0 ? -1.0f : 1.0f;
    // The lower half is pushed against the normal and the upper one along it, both with a small
    // lift. For an object at rest and the normal (0, 1, 0), the vertical speeds are -0.5 and 3.5.
    body->SetVelocity(velocity + normal * (2.0f * away) + glm::vec3(0.0f, 1.5f, 0.0f));
    body->SetAngularVelocity(normal * (3.0f * away));
    pieces_.push_back({piece, t.position().y});
  }
  // Destroyed last, because t still refers to this object's transform while the pieces are built.
  world().Destroy(&object);
  return true;
}

// A piece that was cut again stays in the list but is marked as destroyed, so it is skipped.
// Cutting the crate and then one of its halves stores 4 entries, of which 3 count.
int SliceDemoController::pieceCount() const {
  int count = 0;
  for (const Piece& piece : pieces_) count += piece.object && !piece.object->destroyMarked() ? 1 : 0;
  return count;
}

int SliceDemoController::piecesThatFell() const {
  int count = 0;
  for (const Piece& piece : pieces_) {
    if (GameObject* object = piece.object.Get(); object && !object->destroyMarked()) {
      // The margin of 0.05 keeps a slight settling from counting as a fall.
      count += object->transform().position().y < piece.madeAtHeight - 0.05f ? 1 : 0;
    }
  }
  return count;
}

// Positions are fractions of the screen, so the swipes scale with its size: at 540 by 960 the
// first runs from about (11, 451) to (529, 432).
engine::input::InputScript SliceDemoController::DemoSwipes(int screenWidth, int screenHeight) {
  using engine::input::ScriptedEventType;
  auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  engine::input::InputScript script;
  auto swipe = [&](int64_t frame, glm::vec2 from, glm::vec2 to) {
    engine::input::ScriptedInputEvent e;
    e.type = ScriptedEventType::Drag;
    e.frame = frame;
    e.position = from;
    e.to = to;
    e.steps = 8;
    script.events.push_back(e);
  };
  swipe(30, {0.02f * w, 0.47f * h}, {0.98f * w, 0.45f * h});   // across all three
  swipe(90, {0.10f * w, 0.70f * h}, {0.22f * w, 0.25f * h});   // down through the left
  swipe(150, {0.92f * w, 0.70f * h}, {0.80f * w, 0.25f * h});  // down through the right
  return script;
}

}  // namespace app
