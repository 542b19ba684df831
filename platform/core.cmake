# The core below the platform: errors, number conversions, members by name
# and the settings store. It needs QtCore alone, so that the fuzz target can
# link it without any of the widgets.
add_library(oxbeam_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/errors.cpp ${CMAKE_CURRENT_LIST_DIR}/errors.h
  ${CMAKE_CURRENT_LIST_DIR}/members.cpp ${CMAKE_CURRENT_LIST_DIR}/members.h
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp ${CMAKE_CURRENT_LIST_DIR}/numbers.h
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp ${CMAKE_CURRENT_LIST_DIR}/settings.h)
target_include_directories(oxbeam_core PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(oxbeam_core PUBLIC Qt6::Core)
