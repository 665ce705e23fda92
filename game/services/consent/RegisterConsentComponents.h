#pragma once
// Registers the privacy notice's component types with the template registry.
namespace game::services::consent {
void RegisterConsentComponents();
}
