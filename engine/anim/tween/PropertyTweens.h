#pragma once
// Tweens of any value reached through a getter and a setter, and the fades, fills, size changes
// and colour changes built on them for UI elements. A property tween has no target unless given
// one (SetTarget / SetLink); the interface overloads tie the tween to the implementer when it is a
// scene object or component.
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/tween/IAlphaTarget.h"
#include "engine/anim/tween/IColorTarget.h"
#include "engine/anim/tween/IFillTarget.h"
#include "engine/anim/tween/ISizeTarget.h"
#include "engine/anim/tween/Tweener.h"

namespace engine::anim::tween {

FloatTweenerPtr DoFloat(std::function<float()> getter, std::function<void(const float&)> setter, float to,
                        float duration);
Vector2TweenerPtr DoVector2(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                            const glm::vec2& to, float duration);
Vector3TweenerPtr DoVector3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                            const glm::vec3& to, float duration);
ColorTweenerPtr DoColor(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                        const glm::vec4& to, float duration);

FloatTweenerPtr DoFade(IAlphaTarget& target, float toAlpha, float duration);
FloatTweenerPtr DoFillAmount(IFillTarget& target, float toAmount, float duration);
Vector2TweenerPtr DoSize(ISizeTarget& target, const glm::vec2& toSize, float duration);
ColorTweenerPtr DoColor(IColorTarget& target, const glm::vec4& toColor, float duration);

}  // namespace engine::anim::tween
