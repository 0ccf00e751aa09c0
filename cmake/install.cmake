# What `cmake --install` puts in place and how `cpack -G DEB` packs it. Paths stay relative to
# the prefix, so `cmake --install --prefix`, DESTDIR and the package all work.
include(GNUInstallDirs)
set(QUARLOW_APP_ID org.quarlow.Quarlow)

install(TARGETS quarlow quarlow-check quarlow-generate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The game looks for MAZES below its working folder: the sample mazes go to share/quarlow, and
# the launcher quarlow-play starts the game there. Only the mazes named here ship; whatever
# else an author keeps in MAZES/ stays out.
set(QUARLOW_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quarlow)
set(QUARLOW_SHIPPED_MAZES .qrl tutorial.qrl cellar.qrl catacombs.qrl labyrinth.qrl)
list(TRANSFORM QUARLOW_SHIPPED_MAZES PREPEND ${CMAKE_SOURCE_DIR}/MAZES/)
install(FILES ${QUARLOW_SHIPPED_MAZES} DESTINATION ${QUARLOW_DATA_DIR}/MAZES)

file(RELATIVE_PATH QUARLOW_MAZES_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QUARLOW_DATA_DIR})
configure_file(${CMAKE_SOURCE_DIR}/src/programs/quarlow/quarlow-play.in ${CMAKE_BINARY_DIR}/quarlow-play @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/quarlow-play DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry names the launcher by its full path, known only when installing.
install(CODE "
    set(QUARLOW_ENTRY_TEMPLATE [[${CMAKE_SOURCE_DIR}/data/applications/${QUARLOW_APP_ID}.desktop.in]])
    set(QUARLOW_ENTRY_WORK [[${CMAKE_BINARY_DIR}/install]])
    set(QUARLOW_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
    set(QUARLOW_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install_desktop_entry.cmake)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/data/metainfo/${QUARLOW_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/man/quarlow.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/data/man/quarlow-check.1 ${CMAKE_SOURCE_DIR}/data/man/quarlow-generate.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# cpack -G DEB: a package named quarlow whose dependencies dpkg-shlibdeps reads off the
# programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarlow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person maze game on a 320 x 200 screen in 16 colours")
set(CPACK_PACKAGE_DESCRIPTION
    "Quarlow shows the corridor ahead of you, up to four cells deep, and you find the way out of\n"
    "the maze. It plays in a window, or in the terminal where no window can be opened. The\n"
    "package holds five sample mazes, quarlow-check for maze authors and quarlow-generate,\n"
    "which writes random mazes.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "Quarlow developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
