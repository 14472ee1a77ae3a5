# Fails when a folder under src/ includes a header of a folder it must not
# reach, so dependencies keep pointing down: the foundation below the
# engines, the engines below the windows, the programs on top.
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# folder: the folders it must not include. A subfolder with a rule of its
# own (bib/window: the BIB window above the widget-free engine) follows only
# that rule, and a folder named in a list bars its subfolders too.
set(rules
  "platform: base vbscript table bib runner workplace editor app cli config macros pdf"
  "base: vbscript table bib runner workplace editor app cli config macros pdf"
  "vbscript: table bib runner workplace editor app cli config macros pdf"
  "table: vbscript bib runner workplace editor app cli config macros pdf"
  "bib: vbscript table runner workplace editor app cli config macros pdf"
  "bib/window: vbscript table runner app cli config macros pdf"
  "runner: vbscript table bib workplace editor app cli config macros pdf"
  "workplace: vbscript table runner editor app cli config bib/window macros pdf"
  "editor: app cli config bib/window macros pdf"
  "app: cli wizard"
  "macros: app cli wizard pdf"
  "config: vbscript table bib workplace editor app cli macros pdf"
  "cli: app editor macros pdf"
  "pdf: vbscript table bib runner workplace editor app cli config macros wizard"
  "wizard: app cli editor config macros workplace bib table vbscript pdf"
)

set(ruled "")
foreach(rule IN LISTS rules)
  string(REGEX REPLACE ":.*" "" folder "${rule}")
  list(APPEND ruled "${folder}")
endforeach()

# The ruled folder a path inside src/ lies in, the deepest one: "bib/window"
# for bib/window/X.h, "bib" for bib/X.h.
function(ruled_folder path out)
  set(best "")
  foreach(candidate IN LISTS ruled)
    string(LENGTH "${candidate}" length)
    string(LENGTH "${best}" bestLength)
    if(path MATCHES "^${candidate}/" AND length GREATER bestLength)
      set(best "${candidate}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(rule IN LISTS rules)
  string(REGEX REPLACE ":.*" "" folder "${rule}")
  string(REGEX REPLACE "^[^:]*: " "" forbidden "${rule}")
  separate_arguments(forbidden)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
    ruled_folder("${relative}" owner)
    if(NOT owner STREQUAL folder)
      continue()
    endif()
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
      ruled_folder("${header}" reached)
      if(reached STREQUAL "")
        string(REGEX MATCH "^[^/]+" reached "${header}")
      endif()
      set(barred FALSE)
      foreach(bar IN LISTS forbidden)
        if(reached STREQUAL bar OR reached MATCHES "^${bar}/")
          set(barred TRUE)
        endif()
      endforeach()
      if(barred)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(APPEND violations "  ${shown} includes ${header} (${folder} must not reach ${reached})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Every include of a header under src/ names its folder, so the check sees it.
file(GLOB_RECURSE all "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS all)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+\\.h\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    file(GLOB_RECURSE owners "${SOURCE_DIR}/*/${header}")
    if(owners)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
      string(APPEND violations "  ${shown} includes ${header} without its folder\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that break the layering:\n${violations}")
endif()
message(STATUS "layers: every include points down")
