# tavrel-cli outline on the structure fixtures.
# Included from tests/cli/CMakeLists.txt, it registers the tests; each test
# runs this same file as a script (cmake -P) with the check's settings:
#   CLI, ARGS (;-list), STATUS (expected exit status), and optionally
#   EXPECTED (a file stdout must equal once the fixture folder's path in it
#   is written @DIR@), STDERR (text stderr must contain), and BIG (a
#   document to generate and outline, see below).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_outline_data ${PROJECT_SOURCE_DIR}/tests/data/workplace)
  function(tavrel_outline_cli_test name)
    cmake_parse_arguments(T "" "STATUS;EXPECTED;STDERR;BIG" "ARGS" ${ARGN})
    string(REPLACE ";" "|" _args "${T_ARGS}")
    add_test(NAME cli_outline_${name}
      COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:tavrel-cli> "-DARGS=${_args}" -DSTATUS=${T_STATUS}
        "-DEXPECTED=${T_EXPECTED}" "-DSTDERR=${T_STDERR}" "-DDIR=${_outline_data}" "-DBIG=${T_BIG}"
        -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  endfunction()

  # With the shipped command list found beside the program.
  tavrel_outline_cli_test(thesis ARGS outline ${_outline_data}/thesis.tex
    STATUS 0 EXPECTED ${_outline_data}/thesis.outline.jsonl)
  # An empty list scans nothing, so the list given is the one used.
  tavrel_outline_cli_test(commands_option ARGS outline ${_outline_data}/thesis.tex
    --commands ${_outline_data}/empty.txt STATUS 0 EXPECTED ${_outline_data}/empty.txt)
  # A document that is not UTF-8 is read as Latin-1, as the editor reads it.
  tavrel_outline_cli_test(latin1 ARGS outline ${_outline_data}/latin1.tex
    STATUS 0 EXPECTED ${_outline_data}/latin1.outline.jsonl)
  tavrel_outline_cli_test(read_in_pieces BIG ${CMAKE_CURRENT_BINARY_DIR}/outline_big.tex STATUS 0)
  tavrel_outline_cli_test(missing_document ARGS outline ${_outline_data}/missing.tex
    STATUS 2 STDERR "missing.tex")
  tavrel_outline_cli_test(missing_command_list ARGS outline ${_outline_data}/thesis.tex
    --commands ${_outline_data}/missing.txt STATUS 2 STDERR "missing.txt")
  tavrel_outline_cli_test(without_document ARGS outline STATUS 1 STDERR "usage: tavrel-cli outline")
  tavrel_outline_cli_test(unknown_option ARGS outline ${_outline_data}/thesis.tex --level 2
    STATUS 1 STDERR "unknown option")
  return()
endif()

cmake_policy(VERSION 3.25)
if(BIG)
  # A document over 1 MiB, so it is read in more than one piece: a byte
  # order mark first (dropped), then a two-byte character across the end of
  # the first MiB, then a section whose caption holds another one.
  string(ASCII 239 187 191 bom)
  string(REPEAT "x" 1048570 filler)
  file(WRITE ${BIG} "${bom}%${filler}\né\\section{aßb}\n")
  set(ARGS outline ${BIG})
  get_filename_component(name ${BIG} NAME)
  # Characters before the section: "%", the filler, the line break, "é".
  math(EXPR position "1 + 1048570 + 1 + 1")
  set(expected_text "{\"kind\":\"root\",\"caption\":\"${name}\",\"level\":-1,\"position\":1,\"parent\":-1,\"path\":\"\"}
{\"kind\":\"section\",\"caption\":\"aßb\",\"level\":2,\"position\":${position},\"parent\":0,\"path\":\"\"}
")
else()
  string(REPLACE "|" ";" ARGS "${ARGS}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/RunCli.cmake)
tavrel_run_cli(ARGS ${ARGS})
if(EXPECTED)
  file(READ ${EXPECTED} expected_text)
  string(REPLACE "${DIR}" "@DIR@" out "${out}")
endif()
if(DEFINED expected_text AND NOT out STREQUAL expected_text)
  message(FATAL_ERROR "output differs from what was expected:\n${out}\nexpected:\n${expected_text}")
endif()
