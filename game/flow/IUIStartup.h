#pragma once
// What the game manager's start-up needs of the UI: start it (which opens the consent notice), and
// learn when the privacy step is done and whether the user consented.
namespace game::flow {

class IUIStartup {
 public:
  virtual ~IUIStartup() = default;
  virtual void Init(int messageBoxLayer, int popupWindowLayer, int debugUILayer) = 0;
  virtual bool IsPrivacyPolicyDone() const = 0;
  virtual bool HasUserConsent() const = 0;
};

}  // namespace game::flow
