# What `cmake --install` puts in place and how `cpack -G DEB` packs it. Paths stay relative to
# the prefix, so `cmake --install --prefix`, DESTDIR and the package all work.
include(GNUInstallDirs)

# The programs go to bin/ below the prefix; the Debian package puts them in games/, where
# Debian keeps its games (scripts/package).
set(QUARLOW_PROGRAMS_DIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where the game, its tools and the launcher go below the prefix")
install(TARGETS quarlow quarlow-check quarlow-generate RUNTIME DESTINATION ${QUARLOW_PROGRAMS_DIR})

# The game looks for MAZES below its working folder: the sample mazes go to share/quarlow, and
# the launcher quarlow-play starts the game there. Only the mazes named here ship; whatever
# else an author keeps in MAZES/ stays out.
set(QUARLOW_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quarlow)
set(QUARLOW_SHIPPED_MAZES .qrl tutorial.qrl cellar.qrl catacombs.qrl labyrinth.qrl)
list(TRANSFORM QUARLOW_SHIPPED_MAZES PREPEND ${CMAKE_SOURCE_DIR}/MAZES/)
install(FILES ${QUARLOW_SHIPPED_MAZES} DESTINATION ${QUARLOW_DATA_DIR}/MAZES)

file(RELATIVE_PATH QUARLOW_MAZES_FROM_BIN /${QUARLOW_PROGRAMS_DIR} /${QUARLOW_DATA_DIR})
configure_file(${CMAKE_SOURCE_DIR}/src/programs/quarlow/quarlow-play.in ${CMAKE_BINARY_DIR}/quarlow-play @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/quarlow-play DESTINATION ${QUARLOW_PROGRAMS_DIR})

# The desktop entry names the launcher by its full path, known only when installing.
install(CODE "
    set(QUARLOW_ENTRY_TEMPLATE [[${CMAKE_SOURCE_DIR}/data/applications/${QUARLOW_APP_ID}.desktop.in]])
    set(QUARLOW_ENTRY_WORK [[${CMAKE_BINARY_DIR}/install]])
    set(QUARLOW_BINDIR [[${QUARLOW_PROGRAMS_DIR}]])
    set(QUARLOW_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
    set(QUARLOW_APP_ID [[${QUARLOW_APP_ID}]])
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install_desktop_entry.cmake)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/data/metainfo/${QUARLOW_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages, compressed as man finds them and as Debian ships them; quarlow-play is
# described in the game's page, which its page links to.
set(QUARLOW_MAN_PAGES quarlow.6 quarlow-maze.5 quarlow-check.1 quarlow-generate.1)
set(compressed_pages)
foreach(page ${QUARLOW_MAN_PAGES})
    set(copy ${CMAKE_BINARY_DIR}/man/${page})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/man/${page} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${CMAKE_SOURCE_DIR}/data/man/${page} VERBATIM)
    list(APPEND compressed_pages ${copy}.gz)
    string(REGEX REPLACE ".*\\." "" section ${page})
    install(FILES ${copy}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(quarlow_man_pages ALL DEPENDS ${compressed_pages})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
file(CREATE_LINK quarlow.6.gz ${CMAKE_BINARY_DIR}/man/quarlow-play.6.gz SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/man/quarlow-play.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The documents: the README (playing, writing mazes), the copyright and the changelog.
set(QUARLOW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quarlow)
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog)
add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/doc/changelog ${changelog}
    COMMAND gzip -9nf ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/doc/changelog VERBATIM)
add_custom_target(quarlow_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/data/doc/copyright ${changelog}.gz
        DESTINATION ${QUARLOW_DOC_DIR})

# cpack -G DEB: a package named quarlow whose dependencies dpkg-shlibdeps reads off the
# programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarlow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person maze game on a 320 x 200 screen in 16 colours")
set(CPACK_PACKAGE_DESCRIPTION
    "Quarlow shows the corridor ahead of you, up to four cells deep, and you\n"
    "find the way out of the maze. It plays in a window, or in the terminal\n"
    "where no window can be opened. The package holds five sample mazes,\n"
    "quarlow-check for maze authors and quarlow-generate, which writes random\n"
    "mazes.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# No address has been set up for the developers yet: the .invalid domain is reserved for names
# that reach no one, so the field is well formed without pointing at somebody else's mailbox.
set(CPACK_PACKAGE_CONTACT "Quarlow developers <developers@quarlow.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# --speak loads the speech service's client library at run time, so no shared library names it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher, libspeechd2")
include(CPack)
