# The macro host, its events, the Makro menu and the macro list: target_sources(tavrel_macros PRIVATE ...)
