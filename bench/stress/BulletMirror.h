#pragma once
// Raw Bullet stepping the same bodies as a game's physics world, with no game code around it: a
// separate btDiscreteDynamicsWorld set up as ours sets Bullet up (gravity, solver and dispatcher
// settings, boxes refreshed only for moving bodies, and the same pair rule: a body on at least one
// side, never two colliders of one body), into which Sync copies, after each game frame, what the
// game's world holds: every collision object with a copy of its shape, its mass, inertia, damping,
// friction, flags, layer filter and pose. New objects join with the state they have in the game;
// objects the game removed leave; static, kinematic and trigger objects follow the poses the game
// gives them (that is the game's logic), dynamic ones simulate on their own from where they joined.
// Step then advances the copy by the same steps the game took. Only Step is the peer's cost.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hewn_stress {

class BulletMirror {
 public:
  BulletMirror();
  ~BulletMirror();
  BulletMirror(const BulletMirror&) = delete;
  BulletMirror& operator=(const BulletMirror&) = delete;

  // Brings the copy in line with `game` (call between steps of neither world).
  void Sync(btDiscreteDynamicsWorld& game);
  void Step(float seconds);

  int objectCount() const { return world_.getNumCollisionObjects(); }
  // Objects whose shape could not be copied as it is (a box of their bounds stands in).
  int approximatedShapes() const { return approximated_; }

 private:
  struct Entry {
    const btCollisionShape* sourceShape = nullptr;
    int sourceRevision = 0;
    btVector3 sourceScaling{1, 1, 1};
    int group = 0, mask = 0, flags = 0;
    bool rigid = false;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the copy's shape and its children
    std::unique_ptr<btCollisionObject> object;
    bool seen = false;
  };

  btCollisionShape* CopyShape(const btCollisionShape& source, Entry& entry);
  void Add(const btCollisionObject& source, Entry& entry);
  void Remove(Entry& entry);

  struct PairRule : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  PairRule pairRule_;
  std::unordered_map<const btCollisionObject*, Entry> entries_;
  int approximated_ = 0;
};

}  // namespace hewn_stress
