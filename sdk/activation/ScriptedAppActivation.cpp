/*
 * Plays the scripted activation: Init starts one timed answer, and ActivateApp counts only after
 * that answer has arrived. Each call is recorded and written to file before it is judged, so
 * refused calls show up too.
 */
#include "sdk/activation/ScriptedAppActivation.h"

#include "engine/core/Log.h"

namespace sdk::activation {

void ScriptedAppActivation::Init(std::function<void()> initialized) {
  records_->Record(kService, "Init");
  file_.Append({{"call", "Init"}});
  if (initStarted_) {
    engine::core::Log::Warning("ScriptedAppActivation: Init: already started; the first answers");
    return;
  }
  initStarted_ = true;
  records_->activationState = "initialising";
  // The state stays "initialising" and `initialized` is dropped without being run.
  if (script_.neverInitializes) return;
  queue_.After(script_.initSeconds, [this, initialized = std::move(initialized)] {
    // Set before the callback, so that `initialized` may call ActivateApp itself.
    initialized_ = true;
    records_->activationState = "initialised";
    file_.Append({{"call", "Initialized"}});
    if (initialized) initialized();
  });
}

void ScriptedAppActivation::ActivateApp() {
  records_->Record(kService, "ActivateApp");
  file_.Append({{"call", "ActivateApp"}, {"accepted", initialized_}});
  if (!initialized_) {
    engine::core::Log::Warning("ScriptedAppActivation: ActivateApp: not initialised; ignored");
    return;
  }
  ++activations_;
  records_->activationState = "activated";
}

}  // namespace sdk::activation
