#pragma once
// `hewn validate`: checks the content tree (addresses, the game configuration, the level list and its
// levels) and prints every problem with its file and JSON path.
//
// Each listed level is built the way the game builds it (so unknown components and fields, wrong
// types and broken template references are found) and checked against the level rules:
//   - the level list names only levels that exist;
//   - the level object bears its listed name and carries a LevelManager whose path has curves;
//   - its name is "Level_<number>_", then its tags, then the list's platform postfix, with exactly the
//     tags its contents call for, in this order: "Key_" (the first Collectable in the hierarchy is a
//     key), "TrySkin_" (an EquipSkinTrigger), "Ability_" (the LevelManager offers weapon options),
//     "Boss_" (an Enemy of type Boss), "Bonus_" (a BonusLevel marker), "T_" (a SliceTutorialTrigger).
//     Only objects active in the hierarchy count, as in the game.
#include <string>

#include "app/RunOptions.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentStore.h"

namespace app {

// 0 when the content is sound, 1 when problems were found.
int ValidateContent(const RunOptions& options);

// Every problem in the content tree at `dir`, each once, in the order found.
engine::content::ContentErrors CollectContentProblems(const std::string& dir);

// The level list in `levelsOrderFile` (relative to the store's root) and the levels it names.
void ValidateLevels(engine::content::ContentStore& store, const std::string& levelsOrderFile,
                    engine::content::ContentErrors& errors);

}  // namespace app
