#pragma once
// Input from a timed list of events, in place of the device in headless runs and tests. Each event
// fires at a frame (Time::frameCount) or at a time (Time::unscaledTime on the virtual clock); events
// fire in list order, each once (an event waits for every earlier one), so list them in time order.
// From JSON:
//
//   { "events": [
//       { "frame": 10, "type": "PointerDown", "position": [270, 300] },
//       { "frame": 11, "type": "Drag", "position": [270, 300], "to": [400, 500], "steps": 20 },
//       { "time": 2.5, "type": "KeyDown", "key": "Escape" } ] }
//
// "Drag" is shorthand for a press at `position`, `steps` moves towards `to` (one per frame, or spread
// over `seconds` when timed) and a release at `to`.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/input/IInputSource.h"
#include "engine/input/KeyCode.h"

namespace engine::input {

enum class ScriptedEventType { PointerMove = 0, PointerDown = 1, PointerUp = 2, KeyDown = 3, KeyUp = 4, Drag = 5 };

struct ScriptedInputEvent {
  ScriptedEventType type = ScriptedEventType::PointerMove;
  int64_t frame = -1;    // fire at this frame; -1: use `time`
  double time = -1.0;    // fire once this many unscaled seconds have passed; -1: use `frame`
  glm::vec2 position{0.0f};  // pixels, origin bottom-left
  KeyCode key = KeyCode::None;
  int button = 0;
  // Drag only.
  glm::vec2 to{0.0f};
  int steps = 10;
  double seconds = 0.5;

  template <class V>
  void Reflect(V& v) {
    v("type", type);
    v("frame", frame);
    v("time", time);
    v("position", position);
    v("key", key);
    v("button", button);
    v("to", to);
    v("steps", steps);
    v("seconds", seconds);
  }
};

struct InputScript {
  std::vector<ScriptedInputEvent> events;
  template <class V>
  void Reflect(V& v) {
    v("events", events);
  }
};

class ScriptedInputSource final : public IInputSource {
 public:
  ScriptedInputSource() = default;
  explicit ScriptedInputSource(const InputScript& script) { Load(script); }

  // Appends the events (a Drag becomes its press, moves and release).
  void Load(const InputScript& script);
  void Add(const ScriptedInputEvent& event);
  // Reads a script from JSON; problems go to `errors` with the file and path, and nothing is added.
  bool LoadJson(const content::Json& json, const std::string& file, content::ContentErrors& errors);
  bool LoadFile(const std::string& path, content::ContentErrors& errors);

  void Poll(InputState& state, int64_t frame, double seconds) override;

  bool finished() const { return next_ >= events_.size(); }
  size_t pendingCount() const { return events_.size() - next_; }

 private:
  static bool Due(const ScriptedInputEvent& event, int64_t frame, double seconds);
  std::vector<ScriptedInputEvent> events_;
  size_t next_ = 0;
};

}  // namespace engine::input

namespace engine::content {
template <>
struct EnumNames<input::ScriptedEventType> {
  using T = input::ScriptedEventType;
  static constexpr std::pair<const char*, T> names[] = {{"PointerMove", T::PointerMove}, {"PointerDown", T::PointerDown},
                                                        {"PointerUp", T::PointerUp},     {"KeyDown", T::KeyDown},
                                                        {"KeyUp", T::KeyUp},             {"Drag", T::Drag}};
};
}  // namespace engine::content
