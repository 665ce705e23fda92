#pragma once
// What the ad manager needs of Firebase: the app, or null while Firebase is not ready (the game
// manager answers once its dependency check succeeded).
#include "sdk/firebase/IFirebase.h"

namespace game::ads {

class IFirebase {
 public:
  virtual ~IFirebase() = default;
  virtual const sdk::firebase::FirebaseApp* GetFirebaseApp() const = 0;
};

}  // namespace game::ads
