# The script API and the object bridge: target_sources(tavrel_macros PRIVATE ...)
