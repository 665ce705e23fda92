#pragma once
// Parses hewn's command line. A wrong flag or value gives a message saying what was wrong, followed by
// the usage, and exit status 2.
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace app {

struct ParseResult {
  bool run = false;  // false: exit with exitCode after printing `output`
  int exitCode = 0;
  std::string output;  // help text, or the error and the usage
  RunOptions options;
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace app
