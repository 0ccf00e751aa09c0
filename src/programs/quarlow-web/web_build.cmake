# The web build (included by the top-level CMakeLists.txt under emcmake): the game's libraries,
# the web back end, the page's program, the editor's program, and the tests that run under node.

# The game's failures are exceptions, and a finished run unwinds to the page's loop as one.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_subdirectory(src/failure)
add_subdirectory(src/text_codes)
add_subdirectory(src/seam)
add_subdirectory(src/console)
add_subdirectory(src/maze)
add_subdirectory(src/view)
add_subdirectory(src/files)
add_subdirectory(src/options)
add_subdirectory(src/game)
add_subdirectory(src/check)
add_subdirectory(src/replay)
add_subdirectory(src/edit)
add_subdirectory(src/platform/web)
add_subdirectory(src/programs/quarlow-web)
add_subdirectory(src/programs/quarlow-editor-web)

# The minimal page that the page's benchmark sets beside the game's (bench/web_page.mjs).
if(QUARLOW_BENCH)
    add_subdirectory(bench/web_floor)
endif()

if(QUARLOW_TESTS)
    enable_testing()
    add_subdirectory(tests/web/unit)
endif()
