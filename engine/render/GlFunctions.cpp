/*
 * Defines the GL function pointers and fills them by name through the platform's loader. The flag
 * drops at the start of each Load, so a failed reload does not keep an earlier success.
 */
#include "engine/render/GlFunctions.h"

#include <string>

namespace engine::render::gl {

#define HEWN_GL_DEFINE(type, name) type name = nullptr;
HEWN_GL_FUNCTIONS(HEWN_GL_DEFINE)
#undef HEWN_GL_DEFINE

namespace {
bool g_loaded = false;
}

bool Load(ProcLoader loader, const char*& missing) {
  g_loaded = false;
  missing = nullptr;
  if (!loader) {
    missing = "(no loader)";
    return false;
  }
// The lookup continues past a missing name, and only the first one is reported.
#define HEWN_GL_LOAD(type, name)                                                         \
  name = reinterpret_cast<type>(loader("gl" #name));                                     \
  if (!name && !missing) missing = "gl" #name;
  HEWN_GL_FUNCTIONS(HEWN_GL_LOAD)
#undef HEWN_GL_LOAD
  g_loaded = missing == nullptr;
  return g_loaded;
}

bool Loaded() { return g_loaded; }

}  // namespace engine::render::gl
