#pragma once
// `hewn save`: tools for the save file outside the game.
//   hewn save dump FILE   prints the record as JSON on stdout (status 0), or says on stderr why the
//                         file cannot be read: which record, at which byte (status 1)
//   hewn save new FILE    writes a fresh record, atomically, the way the game saves (status 0 or 1)
#include <iosfwd>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "game/data/SaveData.h"

namespace CLI {
class App;
}

namespace app {

// Adds the `save` subcommand with `dump` and `new`, each taking FILE, filling options.saveCommand and
// options.saveFile. `save` without one of them, or either without FILE, is a wrong command line.
void AddSaveCommand(CLI::App& cli, RunOptions& options);

// Runs options.saveCommand on options.saveFile; returns the exit status.
int RunSaveCommand(const RunOptions& options);
int RunSaveCommand(const RunOptions& options, std::ostream& out, std::ostream& err);

// Every stored field in file order, lists in full. Floats keep their exact value (the number reads
// back to the same float; non-finite ones are spelt out with their bits) and the weapon carries both
// its name and its number.
nlohmann::ordered_json SaveDataToJson(const game::data::SaveData& data);

}  // namespace app
