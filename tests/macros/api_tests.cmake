# The script API and the object bridge.
tavrel_add_gtest(macros_api_test ApiArguments_test.cpp)
target_link_libraries(macros_api_test PRIVATE tavrel_macros)

# The API functions and the bridge on a real editor, through the engine.
foreach(name tst_scriptapi tst_objectbridge)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE tavrel_macros tavrel_test_support Qt6::Test)
  tavrel_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endforeach()

# Macros on the real main window (the main window tests' fixture).
tavrel_add_qtest(tst_scriptmainform)
