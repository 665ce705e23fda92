/*
 * Flies a UI element from a start point to a target object. Create has to come first: it stores
 * the target, fixes the start point and sets the timer to 0, which lets Update run. Update tests
 * for arrival before it moves, and works the position out from the target's present place, so a
 * moving target is followed.
 */
#include "game/ui/currency/UIMoveToTarget.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/ui/UIManager.h"

namespace game::ui::currency {

void UIMoveToTarget::PlaceAt(engine::ui::RectTransform& rect, const glm::vec3& worldPosition) {
  engine::scene::Transform& t = rect.transform();
  const engine::scene::Transform* parent = t.parent();
  const glm::vec3 local = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
  const engine::ui::Rect area = rect.parentRect();
  // The anchored position counts from the pivot's share of the anchor rectangle. With a parent
  // area from 0 to 100 and anchors and pivot at 0.5, lo and hi are both 50, so a local x of 70 is
  // stored as 20.
  const glm::vec2 lo = area.min() + rect.anchorMin * area.size();
  const glm::vec2 hi = area.min() + rect.anchorMax * area.size();
  rect.anchoredPosition = glm::vec2(local) - glm::mix(lo, hi, rect.pivot);
  t.SetLocalPosition(local);
}

glm::vec3 UIMoveToTarget::Position() const { return transform().position(); }

void UIMoveToTarget::MoveTo(const glm::vec3& worldPosition) {
  if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
    PlaceAt(*rect, worldPosition);
  } else {
    transform().SetPosition(worldPosition);
  }
}

void UIMoveToTarget::Create(engine::scene::GameObject* target) {
  m_target = target;
  using engine::core::Random;
  const glm::vec3 offset(Random::Range(-m_spawnDeviation.x, m_spawnDeviation.x),
                         Random::Range(-m_spawnDeviation.y, m_spawnDeviation.y), 0.0f);
  m_startPosition = Position() + offset;
  MoveTo(m_startPosition);
  transform().SetLocalScale(glm::vec3(m_curveImageScale.Evaluate(0.0f) * m_imgScaleMultiplier));
  m_timer = 0.0f;
  if (m_randomSign) m_sign = Random::Value() < 0.5f ? -1.0f : 1.0f;
}

bool UIMoveToTarget::HasReachedTarget() const {
  engine::scene::GameObject* target = m_target.Get();
  // A lost target counts as reached, so that Update removes the flyer instead of leaving it
  // hanging.
  if (!target) return true;
  const glm::vec3 d = target->transform().position() - Position();
  return glm::dot(d, d) < kReachedDistanceSquared;
}

void UIMoveToTarget::Update() {
  if (!Started()) return;
  if (m_destroyIfReachedTarget && HasReachedTarget()) {
    // Below 0 again, Started() is false, so another Update before the removal takes effect does
    // nothing.
    m_timer = -1.0f;
    if (UIManager* manager = UIManager::Instance()) {
      manager->RemoveUIElement(this);
    } else {
      world().Destroy(&gameObject());
    }
    return;
  }
  engine::scene::GameObject* target = m_target.Get();
  if (!target) return;  // kept: it was told not to go at its target
  m_timer += engine::time::Time::unscaledDeltaTime();
  // A duration of 0 or less goes straight to the end and avoids the division.
  const float t = m_duration > 0.0f ? std::clamp(m_timer / m_duration, 0.0f, 1.0f) : 1.0f;
  const float b = std::clamp(m_curveInterpolate.Evaluate(t), 0.0f, 1.0f);
  // Worked out from the fixed start point, so the swerve does not add up over frames. From x 0 to
  // 200 with b 0.5, swerve curve 0.2, scale 300 and sign -1: 100 - 60 = 40.
  glm::vec3 position = m_startPosition + (target->transform().position() - m_startPosition) * b;
  position.x += m_curveHorizontal.Evaluate(t) * m_curveHorizontalScale * m_sign;
  MoveTo(position);
  transform().SetLocalScale(glm::vec3(m_curveImageScale.Evaluate(t) * m_imgScaleMultiplier));
}

}  // namespace game::ui::currency
