/*
 * Drives a scripted input source frame by frame and checks what the input state reports after each
 * poll. Each test queues events directly or from JSON, and those that play them back go through
 * one helper that records a row per frame for the assertions to read. Frames count from 1 but rows
 * from 0, so frame N is found at index N - 1.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::input::InputState;
using engine::input::KeyCode;
using engine::input::ScriptedEventType;
using engine::input::ScriptedInputEvent;
using engine::input::ScriptedInputSource;

// Runs `frames` frames at 60 per second; returns, per frame, whether the pointer was down and where.
struct Trace {
  std::vector<bool> down;
  std::vector<bool> pressed;
  std::vector<glm::vec2> position;
  std::vector<bool> back;
};

Trace RunFrames(ScriptedInputSource& source, int frames) {
  // One state lives through the whole run, so a press made in one frame still reads as held in
  // later frames until its release arrives.
  InputState state;
  Trace trace;
  for (int f = 1; f <= frames; ++f) {
    state.BeginFrame();
    source.Poll(state, f, f / 60.0);
    trace.down.push_back(state.GetMouseButton(0));
    trace.pressed.push_back(state.GetMouseButtonDown(0));
    trace.position.push_back(state.mousePosition());
    trace.back.push_back(state.BackPressed());
  }
  return trace;
}

TEST(InputScripted, FrameAndTimeEventsFireOnTheirFrame) {
  struct Case {
    const char* name;
    int64_t frame;
    double time;
    // An event fires on the first frame whose time has reached it: 0.5 s is exactly frame 30 (30 /
    // 60), while 0.51 s falls between frames 30 and 31 (about 0.517 s) and waits for 31. Frame 0
    // is already past when the run starts, so it fires on frame 1.
    int expectedFrame;  // 1-based frame on which the press shows
  } cases[] = {{"by frame", 3, -1.0, 3}, {"by time on a frame boundary", -1, 0.5, 30}, {"by time between frames", -1, 0.51, 31},
               {"already due", 0, -1.0, 1}};
  for (const Case& c : cases) {
    ScriptedInputSource source;
    ScriptedInputEvent e;
    e.type = ScriptedEventType::PointerDown;
    e.frame = c.frame;
    e.time = c.time;
    e.position = {10, 20};
    source.Add(e);
    Trace t = RunFrames(source, 40);
    // Stays -1 if no press shows, which matches no expected frame and so fails the case.
    int first = -1;
    for (size_t i = 0; i < t.pressed.size(); ++i) {
      if (t.pressed[i]) {
        first = static_cast<int>(i) + 1;
        break;
      }
    }
    EXPECT_EQ(first, c.expectedFrame) << c.name;
    EXPECT_TRUE(source.finished()) << c.name;
  }
}

TEST(InputScripted, DragUnrollsIntoPressMovesAndRelease) {
  ScriptedInputSource source;
  ScriptedInputEvent drag;
  drag.type = ScriptedEventType::Drag;
  drag.frame = 2;
  drag.position = {0, 0};
  drag.to = {100, 50};
  drag.steps = 4;
  source.Add(drag);
  // One press, four moves and one release.
  EXPECT_EQ(source.pendingCount(), 6u);
  Trace t = RunFrames(source, 9);
  // Press on frame 2, moves on frames 3 to 6, release on frame 7. Each move covers a quarter of
  // the way, so frame 3 is at (25, 12.5) and frame 6 at the end point.
  EXPECT_EQ(t.down, (std::vector<bool>{false, true, true, true, true, true, false, false, false}));
  EXPECT_EQ(t.position[1], glm::vec2(0, 0));
  EXPECT_EQ(t.position[2], glm::vec2(25, 12.5f));
  EXPECT_EQ(t.position[5], glm::vec2(100, 50));
}

TEST(InputScripted, LoadsFromJsonAndRefusesBadScriptsWhole) {
  ScriptedInputSource source;
  engine::content::ContentErrors errors;
  auto json = engine::content::Json::parse(R"({"events": [
      {"frame": 1, "type": "PointerDown", "position": [5, 6]},
      {"frame": 2, "type": "PointerUp", "position": [5, 6]},
      {"time": 0.05, "type": "KeyDown", "key": "Escape"}]})");
  ASSERT_TRUE(source.LoadJson(json, "script.json", errors)) << engine::content::JoinErrors(errors);
  Trace t = RunFrames(source, 5);
  EXPECT_TRUE(t.pressed[0]);
  // Escape shows up as back, for one frame only: 0.05 s is frame 3 (3 / 60), index 2.
  EXPECT_EQ(t.back, (std::vector<bool>{false, false, true, false, false}));

  struct Bad {
    const char* json;
    // Where the first reported problem must point. An event with neither frame nor time has no
    // single field to blame, so the path names the event itself.
    const char* path;
  } bad[] = {{R"({"events": [{"frame": 1, "type": "Pinch"}]})", "/events/0/type"},
             {R"({"events": [{"frame": 1, "type": "KeyDown", "key": "Hyper"}]})", "/events/0/key"},
             {R"({"events": [{"type": "PointerDown"}]})", "/events/0"},
             {R"({"events": [{"frame": 1, "typo": "PointerDown"}]})", "/events/0/typo"}};
  for (const Bad& b : bad) {
    ScriptedInputSource rejected;
    engine::content::ContentErrors problems;
    EXPECT_FALSE(rejected.LoadJson(engine::content::Json::parse(b.json), "bad.json", problems)) << b.json;
    ASSERT_FALSE(problems.empty()) << b.json;
    EXPECT_EQ(problems[0].path, b.path) << problems[0].ToString();
    EXPECT_EQ(rejected.pendingCount(), 0u) << "nothing of a bad script is kept";
  }
  engine::content::ContentErrors missing;
  EXPECT_FALSE(source.LoadFile("/nonexistent/script.json", missing));
  EXPECT_FALSE(missing.empty());
}

TEST(InputScripted, EventsWaitForEarlierOnesSoTheListOrderHolds) {
  ScriptedInputSource source;
  ScriptedInputEvent late, early;
  late.type = ScriptedEventType::PointerDown;
  late.frame = 5;
  early.type = ScriptedEventType::KeyDown;
  early.key = KeyCode::Escape;
  early.frame = 1;
  // The order of these calls matters: the key is due on frame 1 but queued behind the frame-5
  // press, so it is held back until then.
  source.Add(late);
  source.Add(early);
  Trace t = RunFrames(source, 6);
  EXPECT_FALSE(t.back[0]);
  EXPECT_TRUE(t.back[4]) << "the key listed after the frame-5 press fires with it";
  EXPECT_TRUE(t.pressed[4]);
}

}  // namespace
