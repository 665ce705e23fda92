/*
 * Replays a prepared list of pointer and key events into an InputState. LoadFile parses a file for
 * LoadJson, which checks the events and hands them to Load and Add; Add appends them to events_,
 * unrolling drags. Poll then walks the list with next_, which only moves forward, so events added
 * later play after those still pending.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine::input {

void ScriptedInputSource::Load(const InputScript& script) {
  for (const ScriptedInputEvent& e : script.events) Add(e);
}

void ScriptedInputSource::Add(const ScriptedInputEvent& event) {
  if (event.type != ScriptedEventType::Drag) {
    events_.push_back(event);
    return;
  }
  // A drag unrolls into plain events so Poll only ever sees one kind of step.
  int steps = std::max(event.steps, 1);
  // The same test as in Due, so the unrolled steps are scheduled through the field that Due will
  // read.
  bool timed = event.frame < 0;
  ScriptedInputEvent step = event;
  step.type = ScriptedEventType::PointerDown;
  events_.push_back(step);
  // For a drag at frame 11 from (270, 300) to (400, 500) in 20 steps, move 10 is at (335, 400) on
  // frame 21, the last move on frame 31 and the release on frame 32.
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    step.type = ScriptedEventType::PointerMove;
    step.position = event.position + (event.to - event.position) * t;
    if (timed) {
      step.time = event.time + event.seconds * t;
    } else {
      step.frame = event.frame + i;
    }
    events_.push_back(step);
  }
  step.type = ScriptedEventType::PointerUp;
  step.position = event.to;
  if (timed) {
    // Equal to the last move's time, so both can fire in one Poll; list order keeps the release
    // second.
    step.time = event.time + event.seconds;
  } else {
    step.frame = event.frame + steps + 1;
  }
  events_.push_back(step);
}

bool ScriptedInputSource::LoadJson(const content::Json& json, const std::string& file, content::ContentErrors& errors) {
  InputScript script;
  // The caller's list may already hold errors, so failure is judged by growth, not by whether it
  // is empty.
  size_t before = errors.size();
  content::JsonReader::ReadRecord(json, file, "", script, errors);
  for (size_t i = 0; i < script.events.size(); ++i) {
    const ScriptedInputEvent& e = script.events[i];
    // Zero is a valid frame or time. With both negative, Due would compare against a negative time
    // and fire the event at once.
    if (e.frame < 0 && e.time < 0.0) {
      errors.push_back({file, "/events/" + std::to_string(i), "an event needs a \"frame\" or a \"time\""});
    }
  }
  if (errors.size() != before) return false;
  Load(script);
  return true;
}

bool ScriptedInputSource::LoadFile(const std::string& path, content::ContentErrors& errors) {
  std::ifstream in(path);
  if (!in) {
    errors.push_back({path, "", "cannot open the input script"});
    return false;
  }
  // The last argument turns exceptions off, so bad input comes back as a discarded value.
  content::Json json = content::Json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    errors.push_back({path, "", "not valid JSON"});
    return false;
  }
  return LoadJson(json, path, errors);
}

bool ScriptedInputSource::Due(const ScriptedInputEvent& event, int64_t frame, double seconds) {
  // A frame that has already passed still counts, so a late event fires rather than blocking the
  // list.
  if (event.frame >= 0) return frame >= event.frame;
  // A small tolerance so that an event at 0.5 s fires on the frame the 60 Hz clock reaches it.
  return seconds + 1e-6 >= event.time;
}

void ScriptedInputSource::Poll(InputState& state, int64_t frame, double seconds) {
  // Everything due fires in one call. After a long frame several moves may run together, and only
  // the last position remains visible.
  while (next_ < events_.size() && Due(events_[next_], frame, seconds)) {
    const ScriptedInputEvent& e = events_[next_++];
    switch (e.type) {
      case ScriptedEventType::PointerMove:
        state.SetPointerPosition(e.position);
        break;
      case ScriptedEventType::PointerDown:
        state.SetPointerPosition(e.position);
        state.SetPointerButton(e.button, true);
        break;
      case ScriptedEventType::PointerUp:
        state.SetPointerPosition(e.position);
        state.SetPointerButton(e.button, false);
        break;
      case ScriptedEventType::KeyDown:
        state.SetKey(e.key, true);
        break;
      case ScriptedEventType::KeyUp:
        state.SetKey(e.key, false);
        break;
      case ScriptedEventType::Drag:
        break;  // unrolled by Add
    }
  }
}

}  // namespace engine::input
