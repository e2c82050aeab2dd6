# Run by `cmake --install`: writes the desktop entry with Exec naming the
# installed binary by its full path, so that a menu starts it from any prefix,
# whether or not that bin/ is on PATH. The prefix is the one of this install
# (DESTDIR aside: the path the program has once a package is unpacked),
# quoted and escaped as desktop entries require.
#   QUORREL_DESKTOP_TEMPLATE  the entry with @QUORREL_DESKTOP_EXEC@
#   QUORREL_DESKTOP_ENTRY     the file to write
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(exec "${prefix}/bin/quorrel")
# Inside quotes a backslash, a double quote, a backquote and a dollar sign
# take a backslash, and the entry's own string escaping doubles each
# backslash again; a percent sign would start a field code.
string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\\\${special}" exec "${exec}")
endforeach()
string(REPLACE "%" "%%" exec "${exec}")
set(QUORREL_DESKTOP_EXEC "\"${exec}\"")
configure_file("${QUORREL_DESKTOP_TEMPLATE}" "${QUORREL_DESKTOP_ENTRY}" @ONLY)
