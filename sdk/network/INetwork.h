#pragma once
// What the device says about its network, and a real request to find out: the reachability the
// operating system reports, and a HEAD request with a time-out. The two answer independently (a phone
// may report a network that reaches nothing).
#include <functional>
#include <string>

namespace sdk::network {

enum class Reachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class INetwork {
 public:
  virtual ~INetwork() = default;
  virtual Reachability reachability() const = 0;
  // Sends a HEAD request to `url`; `done(true)` on a success status, `done(false)` on any other
  // status, an error or when `timeoutSeconds` pass first. `done` runs on the main thread.
  virtual void SendHeadRequest(const std::string& url, double timeoutSeconds, std::function<void(bool success)> done) = 0;
};

}  // namespace sdk::network
