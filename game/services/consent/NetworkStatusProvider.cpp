#include "game/services/consent/NetworkStatusProvider.h"

#include <optional>

#include "engine/time/Time.h"

namespace game::services::consent {

namespace {
struct HeadRequest {
  std::optional<bool> success;
};
}  // namespace

engine::task::Task<bool> NetworkStatusProvider::CheckConnection() {
  if (!network_ || url_.empty()) {
    status_ = InternetConnectionStatus::NotConnected;
    co_return false;
  }
  auto request = std::make_shared<HeadRequest>();
  // The answer may come after this check gave up; it then only fills a request nobody reads.
  network_->SendHeadRequest(url_, kTimeoutSeconds, [request](bool success) {
    if (!request->success) request->success = success;
  });
  // The network is asked to give up after the time-out; a client that never answers is given up
  // on here as well.
  const double deadline = engine::time::Time::realtimeSinceStartup() + kTimeoutSeconds;
  engine::task::WaitCondition answered = engine::task::WaitUntil(
      [request, deadline] { return request->success.has_value() || engine::time::Time::realtimeSinceStartup() >= deadline; });
  if (!request->success) co_await answered;
  const bool connected = request->success.value_or(false);
  status_ = connected ? InternetConnectionStatus::Connected : InternetConnectionStatus::NotConnected;
  co_return connected;
}

}  // namespace game::services::consent
