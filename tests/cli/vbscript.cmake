# tavrel-cli run-script on the scripts in tests/vbscript/cli.
# Included from tests/cli/CMakeLists.txt, it registers the tests; each test
# runs this same file as a script (cmake -P) with CLI, ARGS (|-list),
# STATUS, and optionally STDOUT (the exact standard output), STDERR (text
# standard error must contain) and INPUT (a file for standard input).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_vbs ${PROJECT_SOURCE_DIR}/tests/vbscript/cli)
  function(tavrel_vbs_cli_test name)
    cmake_parse_arguments(T "" "STATUS;STDOUT;STDERR;INPUT" "ARGS" ${ARGN})
    string(REPLACE ";" "|" _args "${T_ARGS}")
    add_test(NAME cli_vbscript_${name}
      COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:tavrel-cli> "-DARGS=${_args}" -DSTATUS=${T_STATUS}
        "-DSTDOUT=${T_STDOUT}" "-DSTDERR=${T_STDERR}" "-DINPUT=${T_INPUT}" -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  endfunction()

  tavrel_vbs_cli_test(echo_arguments_dialogs_and_quit
    ARGS run-script ${_vbs}/arguments.vbs first "second arg"
    INPUT ${_vbs}/stdin.txt STATUS 3
    STDOUT "count 2\nfirst\nsecond arg\nfirst|second arg 2 Null True\na message\nYour name?\nagain?\nhello name|True\n")
  tavrel_vbs_cli_test(runtime_error ARGS run-script ${_vbs}/runtime_error.vbs STATUS 1
    STDOUT "before\n" STDERR "runtime_error.vbs(3, 3) runtime error: Division by zero")
  tavrel_vbs_cli_test(compilation_error ARGS run-script ${_vbs}/syntax_error.vbs STATUS 1
    STDOUT "" STDERR "syntax_error.vbs(3, 1) compilation error: Expected 'End'")
  tavrel_vbs_cli_test(latin1_source ARGS run-script ${_vbs}/latin1.vbs STATUS 0 STDOUT "café\n")
  tavrel_vbs_cli_test(missing_file ARGS run-script ${_vbs}/missing.vbs STATUS 2 STDERR "missing.vbs")
  tavrel_vbs_cli_test(without_file ARGS run-script STATUS 1 STDERR "usage: tavrel-cli run-script")
  return()
endif()

string(REPLACE "|" ";" ARGS "${ARGS}")
if(INPUT)
  execute_process(COMMAND ${CLI} ${ARGS} INPUT_FILE ${INPUT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${CLI} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; stdout: ${out} stderr: ${err}")
endif()
if(DEFINED STDOUT AND NOT "${STDOUT}" STREQUAL "" OR STDOUT STREQUAL "")
  string(REPLACE "\\n" "\n" expected "${STDOUT}")
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "stdout differs:\n[${out}]\nexpected:\n[${expected}]")
  endif()
endif()
if(STDERR)
  string(FIND "${err}" "${STDERR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr lacks \"${STDERR}\": ${err}")
  endif()
endif()
