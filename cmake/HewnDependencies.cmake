# Every third-party library comes from Debian's packages (tools/bootstrap installs them).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glfw3 3.3 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Bullet REQUIRED)

# Bullet's config exports plain variables; wrap them in a target.
add_library(hewn_bullet INTERFACE)
target_include_directories(hewn_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(hewn_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
target_link_directories(hewn_bullet INTERFACE ${BULLET_LIBRARY_DIRS})

add_library(hewn_openal INTERFACE)
target_include_directories(hewn_openal SYSTEM INTERFACE ${OPENAL_INCLUDE_DIR})
target_link_libraries(hewn_openal INTERFACE ${OPENAL_LIBRARY})

# HarfBuzz shapes the scripts whose glyphs depend on their neighbours (Devanagari) for text labels.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

# stb is header-only; Debian installs it under /usr/include/stb.
add_library(hewn_stb INTERFACE)
target_include_directories(hewn_stb SYSTEM INTERFACE /usr/include/stb)

if(HEWN_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HEWN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
