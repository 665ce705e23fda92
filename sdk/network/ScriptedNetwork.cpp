/*
 * Answers a HEAD request from the script by queueing its callback, never by calling it directly.
 */
#include "sdk/network/ScriptedNetwork.h"

#include "engine/core/Format.h"

namespace sdk::network {

void ScriptedNetwork::SendHeadRequest(const std::string& url, double timeoutSeconds, std::function<void(bool)> done) {
  records_->Record(kService, "SendHeadRequest(" + url + ", " + engine::core::Format("{0}", timeoutSeconds) + ")");
  bool timesOut = script_.headSeconds > timeoutSeconds;
  bool success = script_.headSucceeds && !timesOut;
  // With a scripted 5 s and a time-out of 3 s the callback gets false after 3 s.
  double seconds = timesOut ? std::max(0.0, timeoutSeconds) : script_.headSeconds;
  queue_.After(seconds, [done = std::move(done), success] {
    if (done) done(success);
  });
}

}  // namespace sdk::network
