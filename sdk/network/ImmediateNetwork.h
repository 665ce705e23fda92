#pragma once
// A network that is always reachable and answers every request at once with success.
#include "sdk/network/INetwork.h"

namespace sdk::network {

class ImmediateNetwork final : public INetwork {
 public:
  Reachability reachability() const override { return Reachability::ReachableViaLocalAreaNetwork; }
  void SendHeadRequest(const std::string&, double, std::function<void(bool)> done) override {
    if (done) done(true);
  }
};

}  // namespace sdk::network
