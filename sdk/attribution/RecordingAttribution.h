#pragma once
// Attribution that keeps what it receives and writes each call as a JSON line to
// "sdk_attribution.jsonl" in the data folder: {"t", "call": "Start"}, {"t", "call": "SendEvent",
// "event", "parameters"} and {"t", "call": "LogAdRevenue", "event": "ad_revenue", "parameters"} with
// the revenue record's fields first, then its additional parameters, in order.
#include <memory>
#include <vector>

#include "sdk/JsonLinesFile.h"
#include "sdk/SdkRecords.h"
#include "sdk/attribution/IAttribution.h"

namespace sdk::attribution {

class RecordingAttribution final : public IAttribution {
 public:
  static constexpr const char* kService = "RecordingAttribution";
  static constexpr const char* kFile = "sdk_attribution.jsonl";

  explicit RecordingAttribution(std::shared_ptr<SdkRecords> records = nullptr)
      : records_(records ? std::move(records) : std::make_shared<SdkRecords>()) {}

  void Start() override;
  bool started() const override { return started_; }
  void SendEvent(const std::string& name, const StringParameters& parameters) override;
  void LogAdRevenue(const AdRevenue& revenue) override;

  const std::vector<std::pair<std::string, StringParameters>>& events() const { return events_; }
  const std::vector<AdRevenue>& revenues() const { return revenues_; }
  const JsonLinesFile& file() const { return file_; }

 private:
  std::shared_ptr<SdkRecords> records_;
  JsonLinesFile file_{kFile};
  bool started_ = false;
  std::vector<std::pair<std::string, StringParameters>> events_;
  std::vector<AdRevenue> revenues_;
};

}  // namespace sdk::attribution
