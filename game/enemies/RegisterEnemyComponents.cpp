/*
 * Ties component type names to the code that builds them. The enemy types use the registry's
 * standard registration, while the animator gets its own factory, which reads plain fields, checks
 * the controller and hands the values over through setters.
 */
#include "game/enemies/RegisterEnemyComponents.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/EnemySwordAttack.h"
#include "game/enemies/EnemyTriggerCollider.h"

namespace game::enemies {

namespace {

// What a template says about an Animator: its controller, written inline, and how it plays.
struct AnimatorFields {
  engine::anim::AnimatorController controller;
  bool updateUnscaled = false;
  float speed = 1.0f;

  // Called with the JSON reader as the visitor, which fills the fields by these names.
  template <class V>
  void Reflect(V& v) {
    v("controller", controller);
    v("updateUnscaled", updateUnscaled);
    v("speed", speed);
  }
};

}  // namespace

void RegisterEnemyComponents() {
  using engine::content::ComponentRegistry;
  ComponentRegistry::Register<Enemy>("Enemy");
  ComponentRegistry::Register<EnemyMovement>("EnemyMovement");
  ComponentRegistry::Register<EnemySwordAttack>("EnemySwordAttack");
  ComponentRegistry::Register<EnemyTriggerCollider>("EnemyTriggerCollider");
  ComponentRegistry::Add(
      "Animator", [](engine::content::JsonReader& reader) -> std::unique_ptr<engine::scene::Component> {
        AnimatorFields fields;
        fields.Reflect(reader);
        // Errors are reported but do not stop the build, so an animator is returned even for a
        // faulty controller. The paths are joined: "/a" from the reader and "/b" from the check
        // give "/a/controller/b".
        for (const engine::content::ContentError& error : fields.controller.Validate(reader.file())) {
          reader.Error(reader.path() + "/controller" + error.path, error.message);
        }
        auto animator = std::make_unique<engine::anim::Animator>();
        // The controller is moved out here, so the check above has to come first.
        animator->SetController(std::move(fields.controller));
        animator->SetUpdateUnscaled(fields.updateUnscaled);
        animator->SetSpeed(fields.speed);
        return animator;
      });
}

}  // namespace game::enemies
