# The script API and the object bridge.
target_sources(tavrel_macros PRIVATE
  ApiArguments.cpp ApiArguments.h
  EditorObject.cpp EditorObject.h
  ObjectBridge.cpp ObjectBridge.h
  ScriptApi.cpp ScriptApi.h
  ScriptLists.h)
