# The macro host, its events and the macro list.
tavrel_add_gtest(macros_host_test
  ${CMAKE_CURRENT_LIST_DIR}/MacroHost_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MakroList_test.cpp
)
target_link_libraries(macros_host_test PRIVATE tavrel_macros)

# The events in the main window and the "Makros" page (Qt Test, offscreen).
add_executable(tst_makros ${CMAKE_CURRENT_LIST_DIR}/tst_makros.cpp)
target_link_libraries(tst_makros PRIVATE tavrel_app tavrel_mainwindow_fixture tavrel_test_support Qt6::Test)
tavrel_target_defaults(tst_makros)
add_dependencies(tst_makros tavrel_data)
add_test(NAME tst_makros COMMAND tst_makros)
set_tests_properties(tst_makros PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
