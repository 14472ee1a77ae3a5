# Writes the desktop entry for the prefix being installed to; run by the
# install script, so `cmake --install --prefix X` names X's program and not
# the prefix the build was configured with. DESTDIR only stages the files
# and stays out of the path.
#   TAVREL_DESKTOP_TEMPLATE  desktop/tavrel.desktop.in
#   TAVREL_DESKTOP_FILE      the entry to write
#   TAVREL_BINDIR            CMAKE_INSTALL_BINDIR, relative to the prefix or absolute
if(IS_ABSOLUTE "${TAVREL_BINDIR}")
  set(program "${TAVREL_BINDIR}/Tavrel")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${TAVREL_BINDIR}/Tavrel")
endif()

# The Exec key's rules: a literal percent is doubled; a path with a blank or
# a reserved character is quoted, with backslash, quote, backquote and
# dollar escaped inside the quotes, and every backslash doubled once more
# because the value is a desktop-file string.
string(REPLACE "%" "%%" exec "${program}")
if(exec MATCHES "[ \t\n\"'\\\\$`]")
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\\\"" exec "${exec}")
  string(REPLACE "`" "\\\\`" exec "${exec}")
  string(REPLACE "$" "\\\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(TAVREL_DESKTOP_EXEC "${exec}")
configure_file("${TAVREL_DESKTOP_TEMPLATE}" "${TAVREL_DESKTOP_FILE}" @ONLY)
