/*
 * Each call passes through three places in the same order: the call log, the state in memory, then
 * one JSON line in the file. Both kinds of parameters are brought into the typed analytics form
 * first, so one JSON writer serves them all.
 */
#include "sdk/attribution/RecordingAttribution.h"

namespace sdk::attribution {

namespace {
// Each value becomes the string alternative of the variant, so a text "5" stays text and is not
// turned into a number. Order and repeated names are kept.
analytics::Parameters AsParameters(const StringParameters& parameters) {
  analytics::Parameters typed;
  for (const auto& [name, value] : parameters) typed.emplace_back(name, value);
  return typed;
}
}  // namespace

void RecordingAttribution::Start() {
  records_->Record(kService, "Start");
  started_ = true;
  file_.Append({{"call", "Start"}});
}

void RecordingAttribution::SendEvent(const std::string& name, const StringParameters& parameters) {
  records_->Record(kService, "SendEvent(" + name + ")");
  events_.emplace_back(name, parameters);
  file_.Append({{"call", "SendEvent"}, {"event", name}, {"parameters", JsonLinesFile::ParametersJson(AsParameters(parameters))}});
}

void RecordingAttribution::LogAdRevenue(const AdRevenue& revenue) {
  records_->Record(kService, "LogAdRevenue(" + revenue.monetizationNetwork + ")");
  revenues_.push_back(revenue);
  analytics::Parameters typed{{"monetizationNetwork", revenue.monetizationNetwork},
                              {"mediationNetwork", revenue.mediationNetwork},
                              {"revenue", revenue.revenue},
                              {"currency", revenue.currency}};
  // Appended without a check for repeated names: an additional "currency" would follow the fixed
  // one as a second entry.
  for (const auto& [name, value] : revenue.additionalParameters) typed.emplace_back(name, value);
  file_.Append({{"call", "LogAdRevenue"}, {"event", "ad_revenue"}, {"parameters", JsonLinesFile::ParametersJson(typed)}});
}

}  // namespace sdk::attribution
