#pragma once
// The app store's review page: where a user who rates the game well is sent to rate it for real.
#include <string>

namespace sdk::review {

class IStoreReview {
 public:
  virtual ~IStoreReview() = default;
  // Opens the store page at `url`; false when it was not opened.
  virtual bool OpenStorePage(const std::string& url) = 0;
};

}  // namespace sdk::review
