#pragma once
// The attribution SDK: started once during start-up.
namespace sdk::attribution {

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void Start() = 0;
  virtual bool started() const = 0;
};

}  // namespace sdk::attribution
