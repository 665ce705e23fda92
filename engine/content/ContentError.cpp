/*
 * Turns content errors into text, one line per error, leaving out the JSON path when it is empty.
 */
#include "engine/content/ContentError.h"

namespace engine::content {

std::string ContentError::ToString() const {
  std::string text = file;
  if (!path.empty()) text += ": " + path;
  return text + ": " + message;
}

std::string JoinErrors(const ContentErrors& errors) {
  std::string text;
  for (const ContentError& e : errors) {
    if (!text.empty()) text += "\n";
    text += e.ToString();
  }
  return text;
}

}  // namespace engine::content
