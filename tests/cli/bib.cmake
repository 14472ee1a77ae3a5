# tavrel-cli bib-read and bib-write on the BIB fixtures.
# Included from tests/cli/CMakeLists.txt, it registers the tests; each test
# runs this same file as a script (cmake -P) with the check's settings:
#   CLI, ARGS (|-separated), STATUS (expected exit status), WORK (a folder
#   of its own for HOME, the XDG folders and output files), and optionally
#   EXPECTED (a file stdout must equal byte for byte), OUT (a file the
#   command writes, which must equal EXPECTED; then stdout must be empty)
#   STDERR (text stderr must contain) and FIFO (a named pipe made before the
#   run that must still be one after it).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_bib_data ${PROJECT_SOURCE_DIR}/tests/data/bib)
  function(tavrel_bib_cli_test name)
    cmake_parse_arguments(T "" "STATUS;EXPECTED;OUT;STDERR;FIFO" "ARGS" ${ARGN})
    string(REPLACE ";" "|" _args "${T_ARGS}")
    add_test(NAME cli_bib_${name}
      COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:tavrel-cli> "-DARGS=${_args}" -DSTATUS=${T_STATUS}
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/bib_${name} "-DEXPECTED=${T_EXPECTED}" "-DOUT=${T_OUT}"
        "-DSTDERR=${T_STDERR}" "-DFIFO=${T_FIFO}" -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  endfunction()

  set(_out ${CMAKE_CURRENT_BINARY_DIR}/bib_write_to_file/written.bib)
  tavrel_bib_cli_test(read ARGS bib-read ${_bib_data}/sample.bib STATUS 0 EXPECTED ${_bib_data}/sample.jsonl)
  # A database that is not UTF-8 is read as Latin-1 and written back in its
  # own bytes, whatever 8-bit code it was written in.
  tavrel_bib_cli_test(read_latin1 ARGS bib-read ${_bib_data}/latin1.bib STATUS 0 EXPECTED ${_bib_data}/latin1.jsonl)
  tavrel_bib_cli_test(write_latin1 ARGS bib-write ${_bib_data}/latin1.bib STATUS 0
    EXPECTED ${_bib_data}/latin1.written.bib)
  tavrel_bib_cli_test(write_cp1251 ARGS bib-write ${_bib_data}/cp1251.bib STATUS 0
    EXPECTED ${_bib_data}/cp1251.written.bib)
  tavrel_bib_cli_test(write ARGS bib-write ${_bib_data}/sample.bib STATUS 0 EXPECTED ${_bib_data}/sample.written.bib)
  tavrel_bib_cli_test(write_to_file ARGS bib-write ${_bib_data}/sample.bib -o ${_out}
    STATUS 0 EXPECTED ${_bib_data}/sample.written.bib OUT ${_out})
  tavrel_bib_cli_test(read_missing_file ARGS bib-read ${_bib_data}/missing.bib STATUS 2 STDERR "missing.bib")
  tavrel_bib_cli_test(write_missing_file ARGS bib-write ${_bib_data}/missing.bib STATUS 2 STDERR "missing.bib")
  tavrel_bib_cli_test(read_folder ARGS bib-read ${_bib_data} STATUS 2 STDERR "${_bib_data}")
  tavrel_bib_cli_test(write_to_missing_folder ARGS bib-write ${_bib_data}/sample.bib -o ${_bib_data}/no/such/out.bib
    STATUS 2 STDERR "out.bib")
  # -o onto something that is not a regular file leaves it as it is.
  set(_fifo ${CMAKE_CURRENT_BINARY_DIR}/bib_write_to_fifo/fifo)
  tavrel_bib_cli_test(write_to_fifo ARGS bib-write ${_bib_data}/sample.bib -o ${_fifo}
    STATUS 2 STDERR "fifo: not a regular file" FIFO ${_fifo})
  tavrel_bib_cli_test(write_to_folder ARGS bib-write ${_bib_data}/sample.bib -o ${_bib_data}
    STATUS 2 STDERR "${_bib_data}: not a regular file")
  tavrel_bib_cli_test(read_without_file ARGS bib-read STATUS 1 STDERR "usage: tavrel-cli bib-read")
  tavrel_bib_cli_test(read_two_files ARGS bib-read a.bib b.bib STATUS 1 STDERR "usage: tavrel-cli bib-read")
  tavrel_bib_cli_test(write_without_out ARGS bib-write ${_bib_data}/sample.bib -o STATUS 1
    STDERR "usage: tavrel-cli bib-write")
  tavrel_bib_cli_test(write_two_files ARGS bib-write a.bib b.bib STATUS 1 STDERR "usage: tavrel-cli bib-write")
  return()
endif()

file(REMOVE_RECURSE ${WORK})
foreach(dir home config data runtime)
  file(MAKE_DIRECTORY ${WORK}/${dir})
endforeach()
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_DATA_HOME} ${WORK}/data)
set(ENV{XDG_RUNTIME_DIR} ${WORK}/runtime)

if(FIFO)
  execute_process(COMMAND mkfifo ${FIFO} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot make the named pipe ${FIFO}")
  endif()
endif()

string(REPLACE "|" ";" ARGS "${ARGS}")
include(${CMAKE_CURRENT_LIST_DIR}/RunCli.cmake)
tavrel_run_cli(ARGS ${ARGS} STDOUT_FILE ${WORK}/stdout)
if(FIFO)
  execute_process(COMMAND test -p ${FIFO} RESULT_VARIABLE replaced)
  if(replaced)
    message(FATAL_ERROR "${FIFO} is no longer a named pipe")
  endif()
endif()
set(written ${WORK}/stdout)
if(OUT)
  file(SIZE ${WORK}/stdout size)
  if(NOT size EQUAL 0)
    message(FATAL_ERROR "expected no output on stdout with -o")
  endif()
  set(written ${OUT})
endif()
if(EXPECTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${written} ${EXPECTED} RESULT_VARIABLE differs)
  if(differs)
    file(READ ${written} out)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${out}")
  endif()
endif()
