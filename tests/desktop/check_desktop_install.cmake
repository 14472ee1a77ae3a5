# Installs the desktop component into several prefixes and checks that each
# installed entry starts the program of its own prefix, whatever prefix the
# build was configured with, and that the entry stays valid.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DBINDIR=<bin> -DDATADIR=<share> -P check_desktop_install.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK_DIR}")
find_program(VALIDATE desktop-file-validate)

# name | prefix | DESTDIR (empty: none) | the Exec line expected
set(cases
  "plain|${WORK_DIR}/one||Exec=${WORK_DIR}/one/${BINDIR}/Tavrel %F"
  "a blank and a dollar|${WORK_DIR}/two $x||Exec=\"${WORK_DIR}/two \\\\$x/${BINDIR}/Tavrel\" %F"
  "staged in DESTDIR|/opt/tavrel-test|${WORK_DIR}/stage|Exec=/opt/tavrel-test/${BINDIR}/Tavrel %F"
)
set(failed FALSE)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 prefix)
  list(GET fields 2 destdir)
  list(GET fields 3 expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${destdir}"
            ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --component desktop
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(entry "${destdir}${prefix}/${DATADIR}/applications/tavrel.desktop")
  if(NOT result EQUAL 0 OR NOT EXISTS "${entry}")
    message(SEND_ERROR "${name}: no ${entry} after the install (exit ${result}):\n${output}")
    continue()
  endif()
  file(STRINGS "${entry}" exec REGEX "^Exec=")
  if(NOT exec STREQUAL expected)
    message(SEND_ERROR "${name}: '${exec}', expected '${expected}'")
  endif()
  if(VALIDATE)
    execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT output STREQUAL "")
      message(SEND_ERROR "${name}: desktop-file-validate: ${output}")
    endif()
  endif()
endforeach()
