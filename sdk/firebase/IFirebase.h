#pragma once
// The Firebase SDK's dependency check. Its completion may arrive on a worker thread.
#include <functional>
#include <string>

namespace sdk::firebase {

enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableMissing = 2, UnavailableOther = 3 };

std::string ToString(DependencyStatus status);

// The default app handle, kept by the game once the check succeeded.
struct FirebaseApp {
  std::string name = "[DEFAULT]";
};

class IFirebase {
 public:
  virtual ~IFirebase() = default;
  // Starts the check. Returns false with `error` when it cannot even start; otherwise `done` runs
  // later, on any thread.
  virtual bool CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done, std::string& error) = 0;
  virtual const FirebaseApp* DefaultInstance() const = 0;
};

}  // namespace sdk::firebase
