#pragma once
namespace game::tutorial {

// Lets level templates name "SliceTutorialTrigger".
void RegisterTutorialComponents();

}  // namespace game::tutorial
