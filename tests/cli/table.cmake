# tavrel-cli table-write and table-read on the table fixtures.
# Included from tests/cli/CMakeLists.txt, it registers the tests; each test
# runs this same file as a script (cmake -P) with the check's settings:
#   CLI, ARGS (;-list), STATUS (expected exit status), and optionally
#   EXPECTED (a file: stdout must equal its bytes, or with JSON=1 be one line
#   of the same JSON value) and STDERR (text stderr must contain).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_table_data ${PROJECT_SOURCE_DIR}/tests/data/table)
  function(tavrel_table_cli_test name)
    cmake_parse_arguments(T "" "STATUS;EXPECTED;JSON;STDERR" "ARGS" ${ARGN})
    string(REPLACE ";" "|" _args "${T_ARGS}")
    add_test(NAME cli_table_${name}
      COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:tavrel-cli> "-DARGS=${_args}"
        -DSTATUS=${T_STATUS} "-DEXPECTED=${T_EXPECTED}" "-DJSON=${T_JSON}" "-DSTDERR=${T_STDERR}"
        -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  endfunction()

  foreach(name new2x2 mixed)
    tavrel_table_cli_test(write_${name} ARGS table-write ${_table_data}/${name}.json
      STATUS 0 EXPECTED ${_table_data}/${name}.tex)
    tavrel_table_cli_test(read_${name} ARGS table-read ${_table_data}/${name}.tex
      STATUS 0 EXPECTED ${_table_data}/${name}.json JSON 1)
  endforeach()
  tavrel_table_cli_test(read_refuses_other_text ARGS table-read ${_table_data}/mixed.json
    STATUS 2 STDERR "Error scanning table. Select exactly the generated table and don't change it manually!")
  tavrel_table_cli_test(write_refuses_a_bad_model ARGS table-write ${_table_data}/mixed.tex
    STATUS 2 STDERR "not valid JSON")
  tavrel_table_cli_test(read_missing_file ARGS table-read ${_table_data}/missing.tex STATUS 2 STDERR "missing.tex")
  tavrel_table_cli_test(write_without_file ARGS table-write STATUS 1 STDERR "usage: tavrel-cli table-write")
  tavrel_table_cli_test(read_two_files ARGS table-read a.tex b.tex STATUS 1 STDERR "usage: tavrel-cli table-read")
  return()
endif()

string(REPLACE "|" ";" ARGS "${ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/RunCli.cmake)
tavrel_run_cli(ARGS ${ARGS})
if(EXPECTED)
  file(READ ${EXPECTED} expected)
  if(JSON)
    string(REGEX MATCHALL "\n" breaks "${out}")
    list(LENGTH breaks lines)
    string(JSON same ERROR_VARIABLE bad EQUAL "${out}" "${expected}")
    if(NOT lines EQUAL 1 OR NOT out MATCHES "\n$" OR bad OR NOT same)
      message(FATAL_ERROR "output is not one line of the model in ${EXPECTED}:\n${out}")
    endif()
  elseif(NOT out STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${out}")
  endif()
endif()
