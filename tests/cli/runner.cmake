# tavrel-cli scan-log on the log fixtures.
# Included from tests/cli/CMakeLists.txt, it registers the tests; each test
# runs this same file as a script (cmake -P) with the check's settings:
#   CLI, ARGS (;-list), STATUS (expected exit status), and optionally
#   EXPECTED (a file stdout must equal byte for byte; "-" for no output)
#   and STDERR (text stderr must contain).
# The expected JSON lines were written by QJsonDocument (compact form).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_log_data ${PROJECT_SOURCE_DIR}/tests/data/runner)
  function(tavrel_scanlog_cli_test name)
    cmake_parse_arguments(T "" "STATUS;EXPECTED;STDERR" "ARGS" ${ARGN})
    string(REPLACE ";" "|" _args "${T_ARGS}")
    add_test(NAME cli_scanlog_${name}
      COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:tavrel-cli> "-DARGS=${_args}" -DSTATUS=${T_STATUS}
        "-DEXPECTED=${T_EXPECTED}" "-DSTDERR=${T_STDERR}" -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  endfunction()

  tavrel_scanlog_cli_test(latex_log ARGS scan-log ${_log_data}/broken.log
    STATUS 0 EXPECTED ${_log_data}/broken.jsonl)
  # Quotes, backslashes, control characters, non-ASCII and invalid UTF-8.
  tavrel_scanlog_cli_test(escapes ARGS scan-log ${_log_data}/escapes.log
    STATUS 0 EXPECTED ${_log_data}/escapes.jsonl)
  # A .blg file is read as a BibTeX log.
  tavrel_scanlog_cli_test(bibtex_log ARGS scan-log ${_log_data}/blg/doc.blg
    STATUS 0 EXPECTED ${_log_data}/blg/doc.jsonl)
  tavrel_scanlog_cli_test(missing_file ARGS scan-log ${_log_data}/missing.log STATUS 2 STDERR "missing.log")
  tavrel_scanlog_cli_test(folder ARGS scan-log ${_log_data} STATUS 2 STDERR "${_log_data}")
  tavrel_scanlog_cli_test(without_file ARGS scan-log STATUS 1 STDERR "usage: tavrel-cli scan-log")
  tavrel_scanlog_cli_test(two_files ARGS scan-log a.log b.log STATUS 1 STDERR "usage: tavrel-cli scan-log")
  return()
endif()

string(REPLACE "|" ";" ARGS "${ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/RunCli.cmake)
tavrel_run_cli(ARGS ${ARGS})
if(EXPECTED STREQUAL "-")
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "expected no output:\n${out}")
  endif()
elseif(EXPECTED)
  file(READ ${EXPECTED} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${out}")
  endif()
endif()
