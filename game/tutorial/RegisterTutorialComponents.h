#pragma once
namespace game::tutorial {

// Lets level templates name "SliceTutorialTrigger" and its reloaders, and UI templates the hint's
// "SliceTutorial" and "SliceTutorialView".
void RegisterTutorialComponents();

}  // namespace game::tutorial
