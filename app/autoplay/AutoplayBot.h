#pragma once
// Plays the game through the pointer, as a person with one finger would. It looks at what the screen
// shows: where the main camera projects the objects ahead and the blade. Object positions and the main
// camera are all it reads of the game; it never asks the level or the sword about their state.
//
//   - A new camera (a new level, so a new player): the finger lifts, waits a human reaction time,
//     presses in the lower middle of the screen and drags upwards far enough to start the level, and
//     keeps holding.
//   - Targets: the nearest object ahead, on screen, on the layers "Enemy", "EnemySword",
//     "Projectile_Enemy" or "Pickup", or carrying a component named "Slicable" (the props that can be
//     cut). While it is far the blade waits beside it; once it is within reach, strokes sweep the blade
//     through its place on the screen, from alternating sides, until it has passed.
//   - A projectile flying at the player ("Projectile_Enemy") is blocked rather than struck at: the
//     blade is held over its place on the screen, so it meets the blade on its way in.
//   - Shields (the layer "Protector") are never aimed at: a blade that meets one is knocked back. A
//     stroke at a target with a shield beside it on the screen runs across the line from the shield.
//   - Nothing ahead: idle sweeps, so the blade never rests (the sword hides and switches its colliders
//     off when it is idle).
//   - The finger stays on the screen; pinned at an edge it lifts and presses again nearer the middle.
//   - End screens: a shown, interactable button whose label reads "Continue", "Retry" or "No thanks"
//     (any case) is tapped after a human pause: the finger lifts, waits, presses on the button's
//     rectangle and lifts again. A label still fading in is not read yet. It sees the canvas as the
//     screen does: element rectangles and their texts.
//
// The finger has human limits (top speed, acceleration, reaction time to a new target), and each
// choice (where to press, stroke angles and lengths, which side to strike from, idle sweep shapes) is
// drawn from its own seeded generator, so one seed and one content give one game.
//
// The blade is followed in closed loop: the finger moves to bring the blade's projection where the
// plan wants it, so the sword's sensitivity and smoothing need not be known.
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/IInputSource.h"
#include "engine/scene/Ref.h"

namespace engine::scene {
class World;
class GameObject;
}  // namespace engine::scene
namespace engine::render {
class Camera;
}

namespace app::autoplay {

// How the finger may move. Lengths are in screen heights (so the bot plays alike at any window size),
// times in seconds.
struct AutoplayLimits {
  float strikeSpeed = 2.4f;    // top speed of a stroke, screen heights per second
  float idleSpeed = 0.9f;      // top speed while waiting or sweeping idly
  float acceleration = 30.0f;  // screen heights per second squared
  float followRate = 10.0f;    // 1/s: how quickly the finger closes the gap between blade and plan
  float reactionMin = 0.15f;   // to a new target
  float reactionMax = 0.30f;
  float startDelayMin = 0.40f;  // from a new level to the first press
  float startDelayMax = 0.90f;
  float startDragLength = 0.24f;  // the drag that starts a level
  float strikeDepth = 3.2f;       // world units in front of the camera within which strokes run
  float watchDepth = 30.0f;       // targets further away are not looked at yet
  float strokeLength = 0.17f;     // half a stroke, either side of the target
  float reach = 0.36f;            // strokes keep within this distance of the screen centre
  float edgeMargin = 0.04f;       // the finger keeps this far from the screen's edges
};

// Fight plays the level; Passive starts it with the drag and then lifts the finger for good, to show
// that a level's enemies win when nobody fights them.
enum class AutoplayStyle { Fight, Passive };

class AutoplayBot final : public engine::input::IInputSource {
 public:
  static const std::vector<std::string>& TargetLayers();

  AutoplayBot(engine::scene::World& world, uint64_t seed, AutoplayLimits limits = {},
              AutoplayStyle style = AutoplayStyle::Fight);

  void Poll(engine::input::InputState& state, int64_t frame, double seconds) override;

  enum class Phase { NoCamera, WaitingToPress, StartDrag, Play, Lifted, Watching };
  struct Stats {
    int presses = 0;
    int strokes = 0;
    int levelsSeen = 0;          // cameras that appeared
    double pointerTravel = 0.0;  // pixels moved while pressed
    int screenTaps = 0;          // end-screen buttons tapped
  };

  Phase phase() const { return phase_; }
  bool pressed() const { return pressed_; }
  const glm::vec2& pointer() const { return pointer_; }
  const Stats& stats() const { return stats_; }
  // Where the plan wants the blade this frame (screen pixels), and the blade as last seen there.
  const glm::vec2& goal() const { return goal_; }
  std::optional<glm::vec2> bladeOnScreen() const { return blade_; }
  // The object the strokes are aimed at; null when sweeping idly.
  engine::scene::GameObject* target() const { return target_.Get(); }

 private:
  struct Seen {
    engine::scene::Ref<engine::scene::GameObject> object;
    glm::vec2 screen{0.0f};
    float depth = 0.0f;
    bool incoming = false;  // a projectile thrown at the player
  };
  using Key = std::pair<uint32_t, uint32_t>;

  double Uniform(double lo, double hi);
  void Look(const engine::render::Camera& camera, double seconds);
  void PlanStart(double seconds);
  void PlanPlay(double seconds);
  void NewStroke(glm::vec2 target);
  void NewIdleSweep(double seconds);
  void Move(float dt, float speedLimit, bool followBlade);
  void Press(engine::input::InputState& state);
  void Release(engine::input::InputState& state);
  glm::vec2 ClampToReach(glm::vec2 point) const;
  // End screens: taps the button that leads on. True while it holds the finger this frame.
  bool TapEndScreenButton(engine::input::InputState& state, double seconds);

  engine::scene::World& world_;
  AutoplayLimits limits_;
  AutoplayStyle style_;
  uint64_t random_;
  Stats stats_;

  Phase phase_ = Phase::NoCamera;
  engine::scene::Ref<engine::render::Camera> camera_;
  glm::vec2 screen_{540.0f, 960.0f};
  double lastSeconds_ = -1.0;
  double phaseUntil_ = 0.0;  // end of a wait or of the start drag

  glm::vec2 pointer_{270.0f, 300.0f};
  glm::vec2 velocity_{0.0f};
  bool pressed_ = false;
  float pinnedFor_ = 0.0f;
  glm::vec2 goal_{0.0f};
  float speedLimit_ = 0.0f;  // screen heights per second, set by the plan
  std::optional<glm::vec2> blade_;

  // What is ahead, nearest first, and since when each target has been noticed.
  std::vector<Seen> ahead_;
  std::vector<glm::vec2> shields_;  // shields ahead, on the screen
  std::map<Key, double> noticedAt_;

  engine::scene::Ref<engine::scene::GameObject> target_;
  float strokeSide_ = 1.0f;
  glm::vec2 strokeAxis_{1.0f, 0.0f};
  float strokeHalf_ = 0.0f;
  double strokeStarted_ = -1.0;  // < 0: not striking

  // Idle sweep: an ellipse-like path around a centre, redrawn now and then.
  glm::vec2 idleCentre_{0.0f};
  glm::vec2 idleAmplitude_{0.0f};
  glm::vec2 idlePeriod_{1.0f};
  glm::vec2 idlePhase_{0.0f};
  double idleUntil_ = -1.0;

  // The end-screen button about to be tapped, when the press lands and when the finger lifts.
  struct ScreenTap {
    engine::scene::Ref<engine::scene::GameObject> button;
    double pressAt = 0.0;
    double releaseAt = -1.0;  // < 0: not pressed yet
  };
  ScreenTap screenTap_;
};

}  // namespace app::autoplay
