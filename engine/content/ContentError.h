#pragma once
// A problem found in authored content, named by file and JSON path so it can be fixed at once.
#include <string>
#include <vector>

namespace engine::content {

struct ContentError {
  std::string file;     // path of the content file, as given to the loader
  std::string path;     // JSON pointer inside it, "/m_combos/2/killCount"; "" for the whole file
  std::string message;  // what is wrong: "expected a number, got a string"

  std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

std::string JoinErrors(const ContentErrors& errors);

}  // namespace engine::content
