#pragma once
// Desktop stand-in for the store's review page: opens the address in the browser (plain https
// addresses only; a headless run only logs it) and remembers every address it was asked to open.
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "sdk/review/IStoreReview.h"

namespace sdk::review {

class BrowserStoreReview final : public IStoreReview {
 public:
  bool OpenStorePage(const std::string& url) override {
    requested_.push_back(url);
    return engine::platform::Application::OpenURL(url);
  }
  const std::vector<std::string>& requested() const { return requested_; }

 private:
  std::vector<std::string> requested_;
};

}  // namespace sdk::review
