#include "app/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app::autoplay {

using engine::scene::GameObject;

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kDegToRad = 0.01745329252f;
// A stroke that has not reached its end by then is over anyway (the target moved, or it is out of
// the blade's reach).
constexpr double kStrokeSeconds = 0.4;
// A shield nearer than this to the target on the screen (in screen heights) bends the strokes.
constexpr float kShieldNear = 0.15f;
// The finger lifts after pressing against the edge this long.
constexpr float kPinnedSeconds = 0.1f;
// The start drag gives up after this long (the level keeps waiting; the sweeps that follow drag on).
constexpr double kStartDragSeconds = 0.6;

// A person reads a fading label only once it is plainly there.
constexpr float kReadableAlpha = 0.9f;
// From seeing an end-screen button to pressing it, and how long the press lasts.
constexpr double kScreenTapPauseMin = 0.6;
constexpr double kScreenTapPauseMax = 1.2;
constexpr double kScreenTapHoldMin = 0.06;
constexpr double kScreenTapHoldMax = 0.12;

// A label as a person reads it: lower case, without punctuation ("NO, THANKS" says "no thanks").
std::string Lowered(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == ' ') out.push_back(static_cast<char>(std::tolower(c)));
  }
  return out;
}

// Whether `label` names `button` rather than a button inside it (a test ad's panel is itself a button
// that holds its close button).
bool LabelOf(const engine::ui::Text& label, const GameObject& button) {
  for (engine::scene::Transform* t = &label.gameObject().transform(); t; t = t->parent()) {
    if (&t->gameObject() == &button) return true;
    if (t->gameObject().GetComponent<engine::ui::Button>()) return false;
  }
  return false;
}

// The shown, interactable button whose readable label says it leads on from an end screen.
GameObject* FindLeadOnButton(engine::scene::World& world) {
  // "x" closes a test ad's panel.
  static const std::set<std::string> kLeadOn{"continue", "retry", "no thanks", "x"};
  GameObject* found = nullptr;
  for (GameObject* root : world.rootObjects()) {
    root->VisitDepthFirst(false, [&](GameObject& object) {
      if (found) return false;
      auto* button = object.GetComponent<engine::ui::Button>();
      if (!button || !button->IsInteractable() || !object.GetComponent<engine::ui::RectTransform>()) return true;
      for (engine::ui::Text* label : object.GetComponentsInChildren<engine::ui::Text>()) {
        if (!LabelOf(*label, object)) continue;
        if (label->color.a >= kReadableAlpha && kLeadOn.count(Lowered(label->text))) {
          found = &object;
          return false;
        }
      }
      return true;
    });
    if (found) break;
  }
  return found;
}

bool CarriesSlicable(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (component->typeName() == "Slicable") return true;
  }
  return false;
}
}  // namespace

const std::vector<std::string>& AutoplayBot::TargetLayers() {
  // Shields are not among them: a blade that meets one is knocked back.
  static const std::vector<std::string> layers{"Enemy", "EnemySword", "Projectile_Enemy", "Pickup"};
  return layers;
}

AutoplayBot::AutoplayBot(engine::scene::World& world, uint64_t seed, AutoplayLimits limits, AutoplayStyle style)
    : world_(world), limits_(limits), style_(style), random_(seed ^ 0x6A09E667F3BCC909ull) {}

double AutoplayBot::Uniform(double lo, double hi) {
  // splitmix64: small, fast, and the same sequence on every platform.
  uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return lo + (hi - lo) * static_cast<double>(z >> 11) * 0x1.0p-53;
}

void AutoplayBot::Poll(engine::input::InputState& state, int64_t, double seconds) {
  const float dt = lastSeconds_ < 0.0 ? 0.0f : static_cast<float>(std::clamp(seconds - lastSeconds_, 0.0, 0.1));
  lastSeconds_ = seconds;
  if (TapEndScreenButton(state, seconds)) return;

  engine::render::Camera* camera = engine::render::Camera::Main(world_);
  if (!camera) {
    if (pressed_) Release(state);
    phase_ = Phase::NoCamera;
    camera_ = nullptr;
    return;
  }
  if (camera != camera_.Get()) {
    // A new camera comes with a new player: a new level, or the same one again.
    camera_ = camera;
    ++stats_.levelsSeen;
    if (pressed_) Release(state);
    phase_ = Phase::WaitingToPress;
    phaseUntil_ = seconds + Uniform(limits_.startDelayMin, limits_.startDelayMax);
    target_ = nullptr;
    strokeStarted_ = -1.0;
    noticedAt_.clear();
  }
  screen_ = {static_cast<float>(std::max(camera->pixelWidth, 1)), static_cast<float>(std::max(camera->pixelHeight, 1))};
  Look(*camera, seconds);

  const float height = screen_.y;
  switch (phase_) {
    case Phase::NoCamera:
      break;
    case Phase::WaitingToPress:
      if (seconds >= phaseUntil_) {
        pointer_ = {screen_.x * 0.5f + static_cast<float>(Uniform(-0.08, 0.08)) * height,
                    height * (0.3f + static_cast<float>(Uniform(-0.04, 0.04)))};
        velocity_ = glm::vec2(0.0f);
        Press(state);
        goal_ = pointer_ + glm::vec2(static_cast<float>(Uniform(-0.05, 0.05)),
                                     limits_.startDragLength * static_cast<float>(Uniform(0.9, 1.1))) *
                               height;
        phase_ = Phase::StartDrag;
        phaseUntil_ = seconds + kStartDragSeconds;
      }
      break;
    case Phase::StartDrag:
      // Open loop: the blade does not follow before the level has started.
      Move(dt, limits_.strikeSpeed * 0.5f, false);
      if (glm::distance(goal_, pointer_) < 2.0f || seconds >= phaseUntil_) {
        if (style_ == AutoplayStyle::Passive) {
          Release(state);
          phase_ = Phase::Watching;
          break;
        }
        phase_ = Phase::Play;
        NewIdleSweep(seconds);
      }
      break;
    case Phase::Watching:
      break;
    case Phase::Play: {
      PlanPlay(seconds);
      Move(dt, speedLimit_, true);
      if (pinnedFor_ >= kPinnedSeconds) {
        Release(state);
        phase_ = Phase::Lifted;
      }
      break;
    }
    case Phase::Lifted: {
      // Press again on the side away from where the blade has to go, so the finger has room.
      glm::vec2 away = goal_ - (blade_ ? *blade_ : pointer_);
      float length = glm::length(away);
      glm::vec2 centre = screen_ * 0.5f;
      pointer_ = length > 1.0f ? centre - away / length * (0.22f * height) : centre;
      pointer_ +=
          glm::vec2(static_cast<float>(Uniform(-0.03, 0.03)), static_cast<float>(Uniform(-0.03, 0.03))) * height;
      float margin = limits_.edgeMargin * height;
      pointer_ = glm::clamp(pointer_, glm::vec2(margin), screen_ - glm::vec2(margin));
      velocity_ = glm::vec2(0.0f);
      pinnedFor_ = 0.0f;
      Press(state);
      phase_ = Phase::Play;
      break;
    }
  }
  state.SetPointerPosition(pointer_);
  if (pressed_) state.SetPointerButton(0, true);
}

void AutoplayBot::Look(const engine::render::Camera& camera, double seconds) {
  ahead_.clear();
  blade_.reset();
  std::set<int> targetLayers;
  for (const std::string& name : TargetLayers()) {
    if (int layer = engine::scene::Layers::NameToLayer(name); layer >= 0) targetLayers.insert(layer);
  }
  const int swordLayer = engine::scene::Layers::NameToLayer("Sword");
  const int shieldLayer = engine::scene::Layers::NameToLayer("Protector");
  const int incomingLayer = engine::scene::Layers::NameToLayer("Projectile_Enemy");
  shields_.clear();
  GameObject* sword = nullptr;
  for (GameObject* root : world_.rootObjects()) {
    root->VisitDepthFirst(false, [&](GameObject& object) {
      if (!sword && swordLayer >= 0 && object.layer() == swordLayer) sword = &object;
      if (shieldLayer >= 0 && object.layer() == shieldLayer) {
        glm::vec3 p = camera.WorldToScreenPoint(object.transform().position());
        if (p.z > camera.nearClipPlane && p.z <= limits_.watchDepth) shields_.push_back({p.x, p.y});
        return true;
      }
      if (!targetLayers.count(object.layer()) && !CarriesSlicable(object)) return true;
      glm::vec3 p = camera.WorldToScreenPoint(object.transform().position());
      bool onScreen = p.x >= 0.0f && p.x < screen_.x && p.y >= 0.0f && p.y < screen_.y;
      if (onScreen && p.z > camera.nearClipPlane && p.z <= limits_.watchDepth) {
        ahead_.push_back({&object, {p.x, p.y}, p.z, incomingLayer >= 0 && object.layer() == incomingLayer});
      }
      return true;
    });
  }
  std::stable_sort(ahead_.begin(), ahead_.end(), [](const Seen& a, const Seen& b) { return a.depth < b.depth; });

  // Each target is noticed a reaction time after it first showed; ones that went are forgotten.
  std::map<Key, double> noticed;
  for (const Seen& seen : ahead_) {
    GameObject* object = seen.object.Get();
    Key key{object->RefSlot(), object->RefGeneration()};
    auto it = noticedAt_.find(key);
    noticed[key] = it != noticedAt_.end() ? it->second : seconds + Uniform(limits_.reactionMin, limits_.reactionMax);
  }
  noticedAt_ = std::move(noticed);

  if (sword) {
    // The blade's far end as the screen shows it: the part of the sword furthest from its grip.
    glm::vec3 grip = sword->transform().position();
    glm::vec3 tip = grip;
    float furthest = 0.0f;
    sword->VisitDepthFirst(false, [&](GameObject& part) {
      glm::vec3 offset = part.transform().position() - grip;
      float d2 = glm::dot(offset, offset);
      if (d2 > furthest) {
        furthest = d2;
        tip = part.transform().position();
      }
      return true;
    });
    glm::vec3 p = camera.WorldToScreenPoint(tip);
    if (p.z > 0.0f) blade_ = glm::vec2(p.x, p.y);
  }
}

void AutoplayBot::PlanPlay(double seconds) {
  const float height = screen_.y;
  const Seen* aim = nullptr;
  for (const Seen& seen : ahead_) {
    GameObject* object = seen.object.Get();
    auto it = noticedAt_.find({object->RefSlot(), object->RefGeneration()});
    if (it != noticedAt_.end() && seconds >= it->second) {
      aim = &seen;
      break;
    }
  }
  if (!aim) {
    target_ = nullptr;
    strokeStarted_ = -1.0;
    if (seconds >= idleUntil_) NewIdleSweep(seconds);
    const float t = static_cast<float>(seconds);
    goal_ = idleCentre_ + idleAmplitude_ * glm::vec2(std::sin(kTwoPi * t / idlePeriod_.x + idlePhase_.x),
                                                     std::sin(kTwoPi * t / idlePeriod_.y + idlePhase_.y));
    speedLimit_ = limits_.idleSpeed;
    return;
  }

  if (aim->incoming) {
    // It comes straight at the camera, so its place on the screen barely moves: a blade held there,
    // circling a little, is in its way when it arrives.
    target_ = aim->object;
    strokeStarted_ = -1.0;
    const float t = static_cast<float>(seconds) * kTwoPi * 2.3f;
    goal_ = ClampToReach(aim->screen + glm::vec2(std::cos(t), std::sin(t)) * (0.02f * height));
    speedLimit_ = limits_.strikeSpeed;
    return;
  }
  if (aim->object.Get() != target_.Get()) {
    target_ = aim->object;
    strokeSide_ = Uniform(0.0, 1.0) < 0.5 ? -1.0f : 1.0f;
    strokeStarted_ = -1.0;
    NewStroke(aim->screen);
  }
  const glm::vec2 from = ClampToReach(aim->screen - strokeSide_ * strokeHalf_ * strokeAxis_);
  const glm::vec2 to = ClampToReach(aim->screen + strokeSide_ * strokeHalf_ * strokeAxis_);
  if (strokeStarted_ < 0.0 && aim->depth > limits_.strikeDepth) {
    // Ready beside it, never quite still.
    const float t = static_cast<float>(seconds) * kTwoPi * 1.7f;
    goal_ = from + glm::vec2(std::cos(t), std::sin(t)) * (0.02f * height);
    speedLimit_ = limits_.idleSpeed;
    return;
  }
  if (strokeStarted_ < 0.0) {
    strokeStarted_ = seconds;
    ++stats_.strokes;
  }
  goal_ = to;
  speedLimit_ = limits_.strikeSpeed;
  const bool arrived = blade_ && glm::distance(*blade_, to) < 0.03f * height;
  if (arrived || seconds - strokeStarted_ > kStrokeSeconds) {
    // Back the other way; still within reach, the next stroke starts at once.
    strokeSide_ = -strokeSide_;
    NewStroke(aim->screen);
    strokeStarted_ = -1.0;
    if (aim->depth <= limits_.strikeDepth) {
      strokeStarted_ = seconds;
      ++stats_.strokes;
    }
  }
}

void AutoplayBot::NewStroke(glm::vec2 target) {
  // Mostly flat slashes, now and then a steep one.
  double degrees =
      Uniform(0.0, 1.0) < 0.75 ? Uniform(-35.0, 35.0) : Uniform(50.0, 70.0) * (Uniform(0.0, 1.0) < 0.5 ? -1.0 : 1.0);
  float angle = static_cast<float>(degrees) * kDegToRad;
  strokeAxis_ = {std::cos(angle), std::sin(angle)};
  strokeHalf_ = limits_.strokeLength * screen_.y * static_cast<float>(Uniform(0.8, 1.25));

  // A shield beside the target: strike across the line from the shield to the target, so the whole
  // stroke stays at least as far from the shield as the target is.
  const glm::vec2* nearest = nullptr;
  float nearestDistance = kShieldNear * screen_.y;
  for (const glm::vec2& shield : shields_) {
    float d = glm::distance(shield, target);
    if (d > 1.0f && d < nearestDistance) {
      nearest = &shield;
      nearestDistance = d;
    }
  }
  if (nearest) {
    glm::vec2 away = (target - *nearest) / nearestDistance;
    strokeAxis_ = {-away.y, away.x};
  }
}

void AutoplayBot::NewIdleSweep(double seconds) {
  const float height = screen_.y;
  idleCentre_ = {screen_.x * 0.5f + static_cast<float>(Uniform(-0.06, 0.06)) * height,
                 height * (0.45f + static_cast<float>(Uniform(-0.05, 0.05)))};
  idleAmplitude_ = glm::vec2(static_cast<float>(Uniform(0.10, 0.20)), static_cast<float>(Uniform(0.03, 0.08))) * height;
  idlePeriod_ = {static_cast<float>(Uniform(1.0, 1.7)), static_cast<float>(Uniform(0.6, 1.2))};
  idlePhase_ = {static_cast<float>(Uniform(0.0, kTwoPi)), static_cast<float>(Uniform(0.0, kTwoPi))};
  idleUntil_ = seconds + Uniform(2.0, 4.0);
}

glm::vec2 AutoplayBot::ClampToReach(glm::vec2 point) const {
  const glm::vec2 centre = screen_ * 0.5f;
  const float reach = limits_.reach * screen_.y;
  glm::vec2 offset = point - centre;
  float length = glm::length(offset);
  if (length > reach) point = centre + offset * (reach / length);
  const float margin = limits_.edgeMargin * screen_.y;
  return glm::clamp(point, glm::vec2(margin), screen_ - glm::vec2(margin));
}

void AutoplayBot::Move(float dt, float speedLimit, bool followBlade) {
  if (dt <= 0.0f) return;
  const float height = screen_.y;
  // Close the gap between where the blade is (or the finger, without a blade) and the plan.
  glm::vec2 error = goal_ - (followBlade && blade_ ? *blade_ : pointer_);
  glm::vec2 wanted = error * limits_.followRate;
  const float top = speedLimit * height;
  if (float speed = glm::length(wanted); speed > top) wanted *= top / speed;
  glm::vec2 change = wanted - velocity_;
  const float maxChange = limits_.acceleration * height * dt;
  if (float length = glm::length(change); length > maxChange) change *= maxChange / length;
  velocity_ += change;

  glm::vec2 next = pointer_ + velocity_ * dt;
  const float margin = limits_.edgeMargin * height;
  const glm::vec2 lo(margin), hi = screen_ - glm::vec2(margin);
  bool pinned = false;
  for (int axis = 0; axis < 2; ++axis) {
    if (next[axis] < lo[axis] || next[axis] > hi[axis]) {
      next[axis] = std::clamp(next[axis], lo[axis], hi[axis]);
      velocity_[axis] = 0.0f;
      pinned = true;
    }
  }
  if (pressed_) stats_.pointerTravel += glm::distance(next, pointer_);
  pointer_ = next;
  pinnedFor_ = pinned ? pinnedFor_ + dt : 0.0f;
}

bool AutoplayBot::TapEndScreenButton(engine::input::InputState& state, double seconds) {
  GameObject* button = screenTap_.button.Get();
  if (!button || !button->activeInHierarchy()) {
    if (screenTap_.releaseAt >= 0.0 && pressed_) Release(state);
    screenTap_ = {};
    button = FindLeadOnButton(world_);
    if (!button) return false;
    // A new screen: the finger comes off whatever it was doing and a person takes a moment to read.
    if (pressed_) Release(state);
    screenTap_.button = button;
    screenTap_.pressAt = seconds + Uniform(kScreenTapPauseMin, kScreenTapPauseMax);
  }
  if (screenTap_.releaseAt < 0.0) {
    if (seconds >= screenTap_.pressAt) {
      auto corners = button->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
      const glm::vec2 low(corners[0]), high(corners[2]);
      const glm::vec2 size = high - low;
      pointer_ = (low + high) * 0.5f +
                 glm::vec2(static_cast<float>(Uniform(-0.2, 0.2)) * size.x, static_cast<float>(Uniform(-0.2, 0.2)) * size.y);
      velocity_ = glm::vec2(0.0f);
      Press(state);
      screenTap_.releaseAt = seconds + Uniform(kScreenTapHoldMin, kScreenTapHoldMax);
    }
  } else if (seconds >= screenTap_.releaseAt) {
    Release(state);
    ++stats_.screenTaps;
    screenTap_ = {};
    // What comes next is a new start: the next level, the same again, or the level behind a closed ad.
    phase_ = Phase::WaitingToPress;
    phaseUntil_ = seconds + Uniform(limits_.startDelayMin, limits_.startDelayMax);
    state.SetPointerPosition(pointer_);
    return true;
  }
  state.SetPointerPosition(pointer_);
  if (pressed_) state.SetPointerButton(0, true);
  return true;
}

void AutoplayBot::Press(engine::input::InputState& state) {
  state.SetPointerPosition(pointer_);
  state.SetPointerButton(0, true);
  pressed_ = true;
  ++stats_.presses;
}

void AutoplayBot::Release(engine::input::InputState& state) {
  state.SetPointerButton(0, false);
  pressed_ = false;
  pinnedFor_ = 0.0f;
}

}  // namespace app::autoplay
