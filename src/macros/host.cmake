# The macro host, its events, the Makro menu and the macro list: target_sources(tavrel_macros PRIVATE ...)
target_sources(tavrel_macros PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MacroHost.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroHost.h
  ${CMAKE_CURRENT_LIST_DIR}/MacroDialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroDialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/MacroPoll.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroPoll.h
)
