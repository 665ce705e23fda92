// The stress level (bench/stress/StressLevel.h: 60 enemies, 200 props, shooters throwing) played by
// the real game headless on the virtual clock at 60 frames per second, with a scripted finger
// swinging the blade every 0.4 s, and the wall time of each frame measured: the whole frame (the
// game's logic and its physics world; headless there is no drawing), and within it our physics step.
// After every frame, outside the measured time, raw Bullet (BulletMirror) takes over the bodies the
// game's world holds and steps them by the same steps, timed on its own: the cost of the physics alone.
//
//   (a) normal play: the swings cut props and enemies and send projectiles back;
//   (b) the same level and the same swings with the blade's collision handler switched off: nothing
//       is cut, worn down or deflected;
//   (c) raw Bullet beside each of them.
//
// A table of medians, 99th percentiles and means follows, in milliseconds beside their ratios, with
// the frames in which a cut happened (and the frames after them, where the halves' bodies are built)
// apart from the others, and the goals: a frame with a cut under twice a normal frame, the game's
// logic under half the cost of the physics alone, the 99th percentile under twice the median; and
// the phone's share of a frame for logic and physics, about 8 ms of 16.7.
//
//   hewn_bench_stress [--frames N] [--rounds N] [--content DIR]    (1500 frames, 2 rounds of both plays)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RunOptions.h"
#include "bench/stress/BulletMirror.h"
#include "bench/stress/StressLevel.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/FrameSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/task/BackgroundWork.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/combat/Slicable.h"
#include "game/combat/SwordCollisionHandler.h"
#include "game/data/SaveData.h"
#include "game/data/SaveDataFunctions.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/player/Player.h"
#include "game/projectiles/Projectile.h"

#ifndef HEWN_DEFAULT_CONTENT_DIR
#define HEWN_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kLoadFrameLimit = 1200;   // 20 s for the start-up and the level load
constexpr int kStartFrameLimit = 120;   // 2 s for the first drag to start the ride
constexpr int kSwingEvery = 24;         // frames between the starts of two swings
constexpr int kSwingFrames = 6;         // frames a swing takes from press to release
constexpr double kPhoneBudgetMs = 8.0;  // of a 16.7 ms frame, for logic and physics

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Our physics world, stepped as the frame loop steps it, with the time of each step kept.
class TimedPhysics : public engine::loop::FrameSystem {
 public:
  explicit TimedPhysics(engine::physics::PhysicsWorld& physics) : physics_(physics) {}
  void PhysicsStep(float stepSeconds) override {
    const auto start = Clock::now();
    physics_.PhysicsStep(stepSeconds);
    seconds += Seconds(Clock::now() - start);
    steps.push_back(stepSeconds);
  }
  double seconds = 0.0;
  std::vector<float> steps;

 private:
  engine::physics::PhysicsWorld& physics_;
};

// Screen points (pixels from the bottom-left of the 540 x 960 screen) of the swings, in turn: across,
// back, down to the right, up to the left, across lower, and a steep one; each followed by its way back.
struct Swing {
  float fromX, fromY, toX, toY;
};
constexpr Swing kSwings[] = {{60, 480, 480, 480}, {480, 420, 60, 420}, {90, 720, 450, 260},  {450, 260, 90, 720},
                             {60, 330, 480, 330}, {480, 330, 60, 330}, {200, 760, 340, 200}, {340, 200, 200, 760}};

// The first drag starts the ride; then a swing every kSwingEvery frames for `frames` frames.
void ScheduleSwings(engine::input::ScriptedInputSource& script, int64_t firstFrame, int frames) {
  using engine::input::ScriptedEventType;
  using engine::input::ScriptedInputEvent;
  ScriptedInputEvent start;
  start.type = ScriptedEventType::Drag;
  start.frame = firstFrame;
  start.position = {270, 300};
  start.to = {270, 600};
  start.steps = 12;
  script.Add(start);
  int index = 0;
  for (int64_t frame = firstFrame + 30; frame < firstFrame + 30 + frames; frame += kSwingEvery) {
    const Swing& s = kSwings[static_cast<size_t>(index++) % std::size(kSwings)];
    ScriptedInputEvent swing;
    swing.type = ScriptedEventType::Drag;
    swing.frame = frame;
    swing.position = {s.fromX, s.fromY};
    swing.to = {s.toX, s.toY};
    swing.steps = kSwingFrames;
    script.Add(swing);
  }
}

struct Frame {
  double frame = 0.0;    // the whole frame of the game, s
  double physics = 0.0;  // our physics steps within it, s
  double raw = 0.0;      // raw Bullet's steps of the same bodies, s
  int steps = 0;
  int cuts = 0;
};

struct Played {
  std::vector<Frame> frames;
  int enemiesAtStart = 0, enemiesAtEnd = 0;
  int slicablesAtStart = 0;
  int cuts = 0, kills = 0;
  int projectilesMax = 0;
  double projectilesMean = 0.0;
  int objectsMax = 0;  // collision objects in the physics world
  double dynamicMean = 0.0;
  int errors = 0;
  bool ok = false;
};

int CountDynamic(btDiscreteDynamicsWorld& world) {
  int count = 0;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) count += objects[i]->isStaticOrKinematicObject() ? 0 : 1;
  return count;
}

game::flow::LevelManager* StressLevelOrNull() {
  game::flow::LevelManager* level = game::flow::LevelManager::Instance();
  if (!level) return nullptr;
  const std::string name = game::flow::LevelPrefabLoader::StripCloneSuffix(level->gameObject().name());
  return name == hewn_stress::kStressLevelName ? level : nullptr;
}

// A save that has finished the first level, so the stress level (second in the list) is played,
// outside the first level's tutorial rules.
bool WriteSave(const fs::path& dataDir) {
  engine::platform::Application::SetPersistentDataPath(dataDir);
  fs::path folder, file;
  game::data::SaveDataFunctions::MakePaths(engine::platform::Application::productName(), folder, file);
  game::data::SaveData save;
  save.m_levelCount = 1;
  return game::data::SaveDataFunctions::Save(save, folder, file);
}

Played Play(const fs::path& content, const fs::path& dataDir, bool slicing, int frames) {
  Played played;
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  if (!WriteSave(dataDir)) {
    std::fprintf(stderr, "stress: cannot write the save file in %s\n", dataDir.c_str());
    return played;
  }
  app::RunOptions options;
  options.headless = true;
  options.contentDir = content.string();
  options.dataDir = dataDir.string();
  options.logLevel = "error";
  app::GameSession session(options);
  engine::time::VirtualClock clock;
  std::string error;
  if (!session.Start(clock, error)) {
    std::fprintf(stderr, "stress: the game did not start: %s\n", error.c_str());
    return played;
  }
  const size_t errorsBefore = engine::core::Log::Errors().size();
  TimedPhysics physics(session.physics());
  session.loop().RemoveSystem(&session.physics());
  session.loop().AddSystem(&physics);
  engine::input::ScriptedInputSource script;
  session.input().AddSource(&script);
  auto tick = [&] {
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    clock.Advance(kFrameSeconds);
    session.Tick();
  };

  game::player::Player* player = nullptr;
  for (int i = 0; i < kLoadFrameLimit; ++i) {
    tick();
    game::flow::GameManager* manager = game::flow::GameManager::Instance();
    player = manager ? manager->Player() : nullptr;
    game::flow::LevelManager* level = StressLevelOrNull();
    if (level && player && level->State() == game::flow::LevelState::WaitingToStart) break;
    player = nullptr;
  }
  if (!player) {
    std::fprintf(stderr, "stress: the stress level did not load\n");
    return played;
  }
  if (!slicing) {
    if (auto* handler = player->gameObject().GetComponentInChildren<game::combat::SwordCollisionHandler>(true)) {
      handler->SetEnabled(false);
    } else {
      std::fprintf(stderr, "stress: the player has no blade\n");
      return played;
    }
  }
  ScheduleSwings(script, engine::time::Time::frameCount() + 1, frames + kStartFrameLimit);
  for (int i = 0; i < kStartFrameLimit; ++i) {
    tick();
    game::flow::LevelManager* level = StressLevelOrNull();
    if (level && level->State() == game::flow::LevelState::UserInput) break;
  }
  if (!StressLevelOrNull() || StressLevelOrNull()->State() != game::flow::LevelState::UserInput) {
    std::fprintf(stderr, "stress: the ride did not start\n");
    return played;
  }

  engine::scene::World& world = session.world();
  played.enemiesAtStart = static_cast<int>(world.FindObjectsOfType<game::enemies::Enemy>().size());
  played.slicablesAtStart = static_cast<int>(world.FindObjectsOfType<game::combat::Slicable>().size());
  int cutsThisFrame = 0;
  const int slicedListener =
      game::combat::Slicable::OnAnyObjectSliced().Add([&](game::combat::Slicable&) { ++cutsThisFrame; });
  const int diedListener = game::enemies::Enemy::OnEnemyDied().Add([&](game::enemies::Enemy&) { ++played.kills; });
  hewn_stress::BulletMirror mirror;
  btDiscreteDynamicsWorld& bullet = session.physics().bulletWorld();
  mirror.Sync(bullet);
  double projectiles = 0.0, dynamic = 0.0;
  int looks = 0;
  played.frames.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames && StressLevelOrNull(); ++i) {
    engine::task::BackgroundWork::WaitIdle(std::chrono::seconds(5));
    clock.Advance(kFrameSeconds);
    physics.seconds = 0.0;
    physics.steps.clear();
    cutsThisFrame = 0;
    const auto start = Clock::now();
    session.Tick();
    Frame frame;
    frame.frame = Seconds(Clock::now() - start);
    frame.physics = physics.seconds;
    frame.steps = static_cast<int>(physics.steps.size());
    frame.cuts = cutsThisFrame;
    mirror.Sync(bullet);
    const auto rawStart = Clock::now();
    for (float step : physics.steps) mirror.Step(step);
    frame.raw = Seconds(Clock::now() - rawStart);
    played.frames.push_back(frame);
    played.cuts += frame.cuts;
    // What the level holds, looked at every tenth frame (a search of the whole scene).
    if (i % 10 == 0) {
      const int inFlight = static_cast<int>(world.FindObjectsOfType<game::projectiles::Projectile>().size());
      projectiles += inFlight;
      played.projectilesMax = std::max(played.projectilesMax, inFlight);
      dynamic += CountDynamic(bullet);
      ++looks;
    }
    played.objectsMax = std::max(played.objectsMax, bullet.getNumCollisionObjects());
  }
  game::combat::Slicable::OnAnyObjectSliced().Remove(slicedListener);
  game::enemies::Enemy::OnEnemyDied().Remove(diedListener);
  played.projectilesMean = projectiles / std::max(1, looks);
  played.dynamicMean = dynamic / std::max(1, looks);
  played.enemiesAtEnd = static_cast<int>(world.FindObjectsOfType<game::enemies::Enemy>().size());
  played.errors = static_cast<int>(engine::core::Log::Errors().size() - errorsBefore);
  played.ok = static_cast<int>(played.frames.size()) == frames;
  if (!played.ok) std::fprintf(stderr, "stress: the level ended after %zu frames\n", played.frames.size());
  return played;
}

// --- statistics ---------------------------------------------------------------------------------

struct Summary {
  size_t count = 0;
  double median = 0.0, p99 = 0.0, mean = 0.0, max = 0.0;  // ms
};

Summary Summarise(std::vector<double> values) {
  Summary s;
  s.count = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  auto rank = [&](double q) {
    const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size()))) - 1;
    return values[std::min(i, values.size() - 1)] * 1e3;
  };
  s.median = rank(0.5);
  s.p99 = rank(0.99);
  s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size()) * 1e3;
  s.max = values.back() * 1e3;
  return s;
}

template <class Pick, class Keep>
Summary Of(const Played& played, Pick pick, Keep keep) {
  std::vector<double> values;
  for (size_t i = 0; i < played.frames.size(); ++i) {
    if (keep(i)) values.push_back(pick(played.frames[i]));
  }
  return Summarise(std::move(values));
}

void Row(const char* what, const Summary& s) {
  std::printf("  %-44s %5zu %9.3f %9.3f %9.3f %9.3f %8.2f\n", what, s.count, s.median, s.p99, s.mean, s.max,
              s.median > 0.0 ? s.p99 / s.median : 0.0);
}

const char* Verdict(bool holds) { return holds ? "holds" : "DOES NOT HOLD"; }

// Which frames of normal play had a cut, which came right after one (the first frame with a physics
// step after it, where the halves' bodies are built), and which are normal.
struct Kinds {
  std::vector<bool> cut, after;
};

Kinds Classify(const Played& played) {
  Kinds kinds;
  const size_t n = played.frames.size();
  kinds.cut.assign(n, false);
  kinds.after.assign(n, false);
  bool pending = false;
  for (size_t i = 0; i < n; ++i) {
    const Frame& f = played.frames[i];
    kinds.cut[i] = f.cuts > 0;
    if (!kinds.cut[i] && pending && f.steps > 0) {
      kinds.after[i] = true;
      pending = false;
    }
    if (kinds.cut[i]) pending = true;
  }
  return kinds;
}

void Report(const Played& normal, const Played& noSlicing, int round) {
  auto frameTime = [](const Frame& f) { return f.frame; };
  auto physicsTime = [](const Frame& f) { return f.physics; };
  auto logicTime = [](const Frame& f) { return f.frame - f.physics; };
  auto rawTime = [](const Frame& f) { return f.raw; };
  auto all = [](size_t) { return true; };
  const Kinds kinds = Classify(normal);
  auto cutFrames = [&](size_t i) { return kinds.cut[i]; };
  auto afterFrames = [&](size_t i) { return kinds.after[i]; };
  auto plainFrames = [&](size_t i) { return !kinds.cut[i] && !kinds.after[i] && normal.frames[i].steps > 0; };

  std::printf("\nRound %d: %zu frames of the ride at 60 frames per second, one swing every %d frames.\n", round,
              normal.frames.size(), kSwingEvery);
  for (const auto* p : {&normal, &noSlicing}) {
    std::printf(
        "  %-22s enemies %d -> %d, slicables at the start %d, cuts %d, kills %d, projectiles in flight "
        "%.1f (at most %d), physics objects at most %d, moving bodies %.0f, errors logged %d\n",
        p == &normal ? "(a) normal play:" : "(b) slicing off:", p->enemiesAtStart, p->enemiesAtEnd, p->slicablesAtStart,
        p->cuts, p->kills, p->projectilesMean, p->projectilesMax, p->objectsMax, p->dynamicMean, p->errors);
  }
  std::printf("\n  %-44s %5s %9s %9s %9s %9s %8s\n", "ms per frame", "n", "median", "p99", "mean", "max", "p99/med");
  const Summary aFrame = Of(normal, frameTime, all);
  const Summary bFrame = Of(noSlicing, frameTime, all);
  const Summary aRaw = Of(normal, rawTime, all);
  const Summary bRaw = Of(noSlicing, rawTime, all);
  Row("(a) normal play: whole frame", aFrame);
  Row("    of it our physics step", Of(normal, physicsTime, all));
  Row("    of it the rest (logic)", Of(normal, logicTime, all));
  Row("(c) raw Bullet, the same bodies and steps", aRaw);
  Row("(b) slicing off: whole frame", bFrame);
  Row("    of it our physics step", Of(noSlicing, physicsTime, all));
  Row("    of it the rest (logic)", Of(noSlicing, logicTime, all));
  Row("(c) raw Bullet, the same bodies and steps", bRaw);
  const Summary cut = Of(normal, frameTime, cutFrames);
  const Summary after = Of(normal, frameTime, afterFrames);
  const Summary plain = Of(normal, frameTime, plainFrames);
  Row("(a) frames with a cut", cut);
  Row("(a) frames right after a cut (halves built)", after);
  Row("(a) other frames with a physics step", plain);

  std::printf("\n  Ratios:\n");
  auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
  std::printf("    (a) / (b) whole frame:             median %.2f  mean %.2f\n", ratio(aFrame.median, bFrame.median),
              ratio(aFrame.mean, bFrame.mean));
  std::printf("    (a) / its raw Bullet:              median %.2f  mean %.2f\n", ratio(aFrame.median, aRaw.median),
              ratio(aFrame.mean, aRaw.mean));
  std::printf("    (b) / its raw Bullet:              median %.2f  mean %.2f\n", ratio(bFrame.median, bRaw.median),
              ratio(bFrame.mean, bRaw.mean));
  std::printf("    cut frame / other frame:           median %.2f  p99 %.2f  (after a cut: median %.2f)\n",
              ratio(cut.median, plain.median), ratio(cut.p99, plain.p99), ratio(after.median, plain.median));

  std::printf("\n  Goals:\n");
  const double cutRatio = ratio(cut.median, plain.median);
  const double afterRatio = ratio(after.median, plain.median);
  std::printf("    a frame with a cut under 2 x a normal frame (medians): cut %.2f, after a cut %.2f  -> %s\n",
              cutRatio, afterRatio, cut.count > 0 ? Verdict(cutRatio < 2.0 && afterRatio < 2.0) : "no cuts");
  const double logicA = ratio(aFrame.mean, aRaw.mean) - 1.0, logicB = ratio(bFrame.mean, bRaw.mean) - 1.0;
  std::printf("    the game's logic adds under 50%% to physics alone (means): (a) %+.0f%%, (b) %+.0f%%  -> %s\n",
              logicA * 100.0, logicB * 100.0, Verdict(logicA < 0.5 && logicB < 0.5));
  const double spreadA = ratio(aFrame.p99, aFrame.median), spreadB = ratio(bFrame.p99, bFrame.median);
  std::printf("    99th percentile under 2 x the median: (a) %.2f, (b) %.2f  -> %s\n", spreadA, spreadB,
              Verdict(spreadA < 2.0 && spreadB < 2.0));
  std::printf(
      "    phone budget %.0f ms of a 16.7 ms frame (measured here, on this machine): (a) median %.2f ms = %.0f%%, "
      "p99 %.2f ms = %.0f%%, slowest cut frame %.2f ms = %.0f%%\n",
      kPhoneBudgetMs, aFrame.median, aFrame.median / kPhoneBudgetMs * 100.0, aFrame.p99,
      aFrame.p99 / kPhoneBudgetMs * 100.0, cut.max, cut.max / kPhoneBudgetMs * 100.0);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1500;
  int rounds = 2;
  fs::path shipped = HEWN_DEFAULT_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--content" && i + 1 < argc) {
      shipped = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--rounds N] [--content DIR]\n", argv[0]);
      return 2;
    }
  }
  const fs::path folder = fs::temp_directory_path() / ("hewn-stress-" + std::to_string(getpid()));
  const fs::path content = hewn_stress::WriteStressContent(shipped, folder, true);
  std::printf(
      "Stress level: %d enemies (%zu kinds), %d props (%zu kinds), a path of %.0f m; the player takes no hits.\n",
      hewn_stress::kStressEnemies, hewn_stress::kStressEnemyKinds.size(), hewn_stress::kStressProps,
      hewn_stress::kStressPropKinds.size(), hewn_stress::kStressPathLength);
  int failed = 0;
  for (int round = 1; round <= rounds; ++round) {
    const Played normal = Play(content, folder / "data-a", true, frames);
    const Played noSlicing = Play(content, folder / "data-b", false, frames);
    if (!normal.ok || !noSlicing.ok) {
      ++failed;
      continue;
    }
    Report(normal, noSlicing, round);
  }
  fs::remove_all(folder);
  return failed ? 1 : 0;
}
