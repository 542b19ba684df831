# The warnings every target of the editor is built with, its tests,
# benchmarks and fuzz target included: each links oxbeam_warnings, which
# oxbeam_require_warnings checks once all targets exist. With OXBEAM_WERROR
# on (CI turns it on) a warning fails the build.
option(OXBEAM_WERROR "Treat compiler warnings as errors" OFF)
add_library(oxbeam_warnings INTERFACE)
target_compile_options(oxbeam_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wpedantic -Wconversion -Wno-sign-conversion -Wdouble-promotion
  $<$<BOOL:${OXBEAM_WERROR}>:-Werror>)

# Fails the configuration when a compiled target under `dir` does not link
# oxbeam_warnings.
function(oxbeam_require_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT "oxbeam_warnings" IN_LIST links)
        message(FATAL_ERROR "${target} does not link oxbeam_warnings")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    oxbeam_require_warnings(${subdir})
  endforeach()
endfunction()
