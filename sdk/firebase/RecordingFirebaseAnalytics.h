#pragma once
// Firebase Analytics that keeps every event in memory and writes each as a JSON line to
// "sdk_firebase_analytics.jsonl" in the data folder: {"t", "call": "LogEvent", "event", "parameters"}.
#include <memory>
#include <vector>

#include "sdk/JsonLinesFile.h"
#include "sdk/SdkRecords.h"
#include "sdk/firebase/IFirebaseAnalytics.h"

namespace sdk::firebase {

class RecordingFirebaseAnalytics final : public IFirebaseAnalytics {
 public:
  static constexpr const char* kService = "RecordingFirebaseAnalytics";
  static constexpr const char* kFile = "sdk_firebase_analytics.jsonl";

  struct Event {
    std::string name;
    analytics::Parameters parameters;
  };

  explicit RecordingFirebaseAnalytics(std::shared_ptr<SdkRecords> records = nullptr)
      : records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {}

  void LogEvent(const std::string& name, const analytics::Parameters& parameters) override {
    records_->Record(kService, "LogEvent(" + name + ")");
    events_.push_back({name, parameters});
    file_.Append({{"call", "LogEvent"}, {"event", name}, {"parameters", JsonLinesFile::ParametersJson(parameters)}});
  }
  const std::vector<Event>& events() const { return events_; }
  const JsonLinesFile& file() const { return file_; }

 private:
  std::shared_ptr<SdkRecords> records_;
  JsonLinesFile file_{kFile};
  std::vector<Event> events_;
};

}  // namespace sdk::firebase
