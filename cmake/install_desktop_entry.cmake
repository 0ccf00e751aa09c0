# Run by `cmake --install`: writes the desktop entry, whose Exec key names the launcher by its
# full path, known only now. The path is quoted and escaped as that key asks (the string
# escapes over the quoting's), whatever characters the prefix holds.
# Set before: QUARLOW_ENTRY_TEMPLATE, QUARLOW_ENTRY_WORK (a folder in the build tree),
# QUARLOW_BINDIR, QUARLOW_DATADIR, QUARLOW_APP_ID (the window class the entry names).
set(launcher "${CMAKE_INSTALL_PREFIX}/${QUARLOW_BINDIR}/quarlow-play")
string(REPLACE [[\]] [[\\\\]] launcher "${launcher}")
foreach(special [["]] [[`]] [[$]])
    string(REPLACE "${special}" "\\\\${special}" launcher "${launcher}")
endforeach()
string(REPLACE "%" "%%" launcher "${launcher}")
set(QUARLOW_LAUNCHER "\"${launcher}\"")

# One folder per destination, so that installs to several places at once (the tests, cpack)
# do not write the same file.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(name "${QUARLOW_ENTRY_TEMPLATE}" NAME_WLE)
set(entry "${QUARLOW_ENTRY_WORK}/${destination}/${name}")
configure_file("${QUARLOW_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUARLOW_DATADIR}/applications")
