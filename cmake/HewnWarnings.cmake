# One interface target that every Hewn target links, so flags live in one place.
add_library(hewn_options INTERFACE)
target_compile_options(hewn_options INTERFACE -Wall -Wextra -Wpedantic)
if(HEWN_WERROR)
  target_compile_options(hewn_options INTERFACE -Werror)
endif()
if(HEWN_SANITIZE)
  # GCC 12 reports false maybe-uninitialized warnings inside the standard library under ASan.
  target_compile_options(hewn_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined -Wno-maybe-uninitialized)
  target_link_options(hewn_options INTERFACE -fsanitize=address,undefined)
endif()
if(CMAKE_UNITY_BUILD)
  # A unity batch includes each source file, so GCC takes the anonymous types inside coroutine frames
  # for types of a header and warns about them.
  target_compile_options(hewn_options INTERFACE -Wno-subobject-linkage)
endif()
if(HEWN_DEV_BUILD)
  target_compile_definitions(hewn_options INTERFACE HEWN_DEV_BUILD=1)
endif()
target_include_directories(hewn_options INTERFACE ${PROJECT_SOURCE_DIR})

# Adds a static library made of every source under the calling folder.
function(hewn_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC hewn_options ${ARGN})
endfunction()
