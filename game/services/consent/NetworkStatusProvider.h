#pragma once
// Whether the internet is really reached: one HEAD request to a public home page, answered within
// five seconds. The operating system's reachability is not asked; a network that reaches nothing
// counts as no connection.
#include <memory>
#include <string>

#include "engine/task/Task.h"
#include "sdk/network/INetwork.h"

namespace game::services::consent {

enum class InternetConnectionStatus { Unknown = 0, Connected = 1, NotConnected = 2 };

class NetworkStatusProvider {
 public:
  static constexpr double kTimeoutSeconds = 5.0;

  NetworkStatusProvider(sdk::network::INetwork* network, std::string url) : network_(network), url_(std::move(url)) {}

  // Sends the request and waits for its answer (or the time-out) on the main thread; true only
  // when connected.
  engine::task::Task<bool> CheckConnection();
  InternetConnectionStatus ConnectionStatus() const { return status_; }
  const std::string& url() const { return url_; }

 private:
  sdk::network::INetwork* network_;
  std::string url_;
  InternetConnectionStatus status_ = InternetConnectionStatus::Unknown;
};

}  // namespace game::services::consent
