# The warnings every target of the editor is built with, its tests,
# benchmarks and fuzz target included. With OXBEAM_WERROR on (CI turns it
# on) a warning fails the build.
option(OXBEAM_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wshadow -Wpedantic)
if(OXBEAM_WERROR)
  add_compile_options(-Werror)
endif()
