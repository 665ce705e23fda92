#pragma once

namespace game::ui::screens::end {

// The win, bonus-win and lose windows and their parts, by the names their templates use.
void RegisterEndScreenComponents();

}  // namespace game::ui::screens::end
