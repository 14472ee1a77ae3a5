# The standard library of the VBScript interpreter, compiled into
# tavrel_vbscript_core (see ../CMakeLists.txt).
set(VBS_STDLIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Builtins.cpp ${CMAKE_CURRENT_LIST_DIR}/Builtins.h
  ${CMAKE_CURRENT_LIST_DIR}/BuiltinSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/ConversionFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateSupport.cpp ${CMAKE_CURRENT_LIST_DIR}/DateSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/Dictionary.cpp ${CMAKE_CURRENT_LIST_DIR}/Dictionary.h
  ${CMAKE_CURRENT_LIST_DIR}/FileItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePaths.cpp ${CMAKE_CURRENT_LIST_DIR}/FilePaths.h
  ${CMAKE_CURRENT_LIST_DIR}/FileSystem.cpp ${CMAKE_CURRENT_LIST_DIR}/FileSystem.h
  ${CMAKE_CURRENT_LIST_DIR}/FormatFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegExp.cpp ${CMAKE_CURRENT_LIST_DIR}/RegExp.h
  ${CMAKE_CURRENT_LIST_DIR}/RegExpPattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypeFunctions.cpp
)
