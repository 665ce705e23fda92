#pragma once
// Game analytics that keeps every event in memory and writes each call as a JSON line to
// "sdk_game_analytics.jsonl" in the data folder: {"t", "call": "Activate"}, {"t", "call": "ReportEvent",
// "event", "parameters": [{"name", "type", "value"}]}, {"t", "call": "Flush", "flush": true}.
#include <memory>
#include <vector>

#include "sdk/JsonLinesFile.h"
#include "sdk/SdkRecords.h"
#include "sdk/analytics/IGameAnalytics.h"

namespace sdk::analytics {

class RecordingGameAnalytics final : public IGameAnalytics {
 public:
  static constexpr const char* kService = "RecordingGameAnalytics";
  static constexpr const char* kFile = "sdk_game_analytics.jsonl";

  struct Event {
    std::string name;
    Parameters parameters;
  };

  explicit RecordingGameAnalytics(std::shared_ptr<SdkRecords> records = nullptr)
      : records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {}

  void Activate() override;
  void ReportEvent(const std::string& name, const Parameters& parameters) override;
  void Flush() override;

  bool active() const { return active_; }
  int flushes() const { return flushes_; }
  const std::vector<Event>& events() const { return events_; }
  const JsonLinesFile& file() const { return file_; }

 private:
  std::shared_ptr<SdkRecords> records_;
  JsonLinesFile file_{kFile};
  bool active_ = false;
  int flushes_ = 0;
  std::vector<Event> events_;
};

}  // namespace sdk::analytics
