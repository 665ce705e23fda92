/*
 * Each call is logged in the records first, then changes the state in memory, then appends one
 * JSON line to the file. Events are accepted whether or not Activate came before, and Flush leaves
 * them in the list.
 */
#include "sdk/analytics/RecordingGameAnalytics.h"

namespace sdk::analytics {

void RecordingGameAnalytics::Activate() {
  records_->Record(kService, "Activate");
  active_ = true;
  file_.Append({{"call", "Activate"}});
}

void RecordingGameAnalytics::ReportEvent(const std::string& name, const Parameters& parameters) {
  records_->Record(kService, "ReportEvent(" + name + ")");
  events_.push_back({name, parameters});
  file_.Append({{"call", "ReportEvent"}, {"event", name}, {"parameters", JsonLinesFile::ParametersJson(parameters)}});
}

void RecordingGameAnalytics::Flush() {
  records_->Record(kService, "Flush");
  ++flushes_;
  file_.Append({{"call", "Flush"}, {"flush", true}});
}

}  // namespace sdk::analytics
