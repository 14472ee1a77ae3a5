# GoogleTest: the VBScript standard library (functions, constants, built-in
# objects) and the shipped macro modules. Included by CMakeLists.txt here.
tavrel_add_gtest(vbscript_stdlib_test
  ${CMAKE_CURRENT_LIST_DIR}/stdlib_support.h
  ${CMAKE_CURRENT_LIST_DIR}/stdlib_strings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdlib_numbers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdlib_dates_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdlib_objects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdlib_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdlib_scripts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdlib_macros_test.cpp
)
target_link_libraries(vbscript_stdlib_test PRIVATE tavrel_vbscript_testing)
