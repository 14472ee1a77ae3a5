# Shared by the tavrel-cli test scripts (run with cmake -P): runs CLI with
# the given arguments, fails unless the exit status is STATUS and stderr
# contains STDERR (when set). stdout lands in the variable `out`, or in the
# file STDOUT_FILE names.
macro(tavrel_run_cli)
  cmake_parse_arguments(_run "" "STDOUT_FILE" "ARGS" ${ARGN})
  if(_run_STDOUT_FILE)
    execute_process(COMMAND ${CLI} ${_run_ARGS} RESULT_VARIABLE status
      OUTPUT_FILE ${_run_STDOUT_FILE} ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${CLI} ${_run_ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT status EQUAL STATUS)
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; stderr: ${err}")
  endif()
  if(STDERR)
    string(FIND "${err}" "${STDERR}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "stderr lacks \"${STDERR}\": ${err}")
    endif()
  endif()
endmacro()
