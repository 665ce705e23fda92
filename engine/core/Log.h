#pragma once
// The engine's log: three levels, one line per message. Messages carry their own
// "Class: operation" prefix, written by the caller ("AppLovinManager: retry loading").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Messages below this level are not printed (they still reach the sinks and are counted).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  // Parses "info", "warning", "error" or "off"; false for anything else.
  static bool ParseLevel(std::string_view text, LogLevel& level);

  // Extra listeners, for the run summary and tests. Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Errors logged since start-up (or the last ClearErrors), for the run summary.
  static std::vector<std::string> Errors();
  static void ClearErrors();
};

// Collects every entry while alive; tests use it to assert that a warning or error was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;

 private:
  std::vector<LogEntry> entries_;
  int sinkId_;
};

}  // namespace engine::core
