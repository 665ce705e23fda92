/*
 * Sends each message to up to three places: the stored error list, stderr and the registered
 * sinks. All of them live in one LogState behind one mutex, and Write holds it for the whole
 * delivery, so messages from different threads don't interleave. LogCapture is a sink that keeps
 * what it receives until it is destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine::core {
namespace {

struct LogState {
  // Recursive because sinks run with the lock held and may call back into Log, for example to
  // remove themselves. A plain mutex would deadlock there.
  std::recursive_mutex mutex;
  LogLevel minimum = LogLevel::Info;
  std::map<int, Log::Sink> sinks;
  int nextSinkId = 1;
  std::vector<std::string> errors;
};

LogState& State() {
  // Created on first use, so logging also works during static initialisation.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: break;
  }
  return "off";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Stored whatever the minimum level is, but capped at 1000 entries so that a repeating error
  // can't grow the list without end.
  if (level == LogLevel::Error && state.errors.size() < 1000) state.errors.emplace_back(message);
  if (level >= state.minimum && level != LogLevel::Off) {
    // The precision argument is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  if (!state.sinks.empty()) {
    LogEntry entry{level, std::string(message)};
    auto sinks = state.sinks;  // a sink may remove itself
    for (auto& [id, sink] : sinks) sink(entry);
  }
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}

LogLevel Log::MinimumLevel() {
  std::lock_guard lock(State().mutex);
  return State().minimum;
}

bool Log::ParseLevel(std::string_view text, LogLevel& level) {
  // Compares with the names LevelName prints, exactly and in lower case. `level` is left untouched
  // when nothing matches.
  for (LogLevel candidate : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
    if (text == LevelName(candidate)) {
      level = candidate;
      return true;
    }
  }
  return false;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Ids only count up, so a removed sink's id is not handed out again.
  int id = State().nextSinkId++;
  State().sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

std::vector<std::string> Log::Errors() {
  std::lock_guard lock(State().mutex);
  return State().errors;
}

void Log::ClearErrors() {
  std::lock_guard lock(State().mutex);
  State().errors.clear();
}

// The sink holds `this`, so the object must not be copied or moved. `entries_` is declared before
// `sinkId_` and therefore exists before the first message can arrive.
LogCapture::LogCapture() : sinkId_(Log::AddSink([this](const LogEntry& entry) { entries_.push_back(entry); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogEntry& entry : entries_) {
    if (entry.level == level && entry.message.find(fragment) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int count = 0;
  for (const LogEntry& entry : entries_) count += entry.level == level ? 1 : 0;
  return count;
}

}  // namespace engine::core
