# quarlow_library(NAME FOLDER [SOURCES ...] [USES target ...] [PRIVATE_USES target ...])
#
# One library for one folder below src/: static, or headers only where it has no SOURCES. Its
# headers are offered under their folder's name ("console/screen.h") through a folder of links
# of their own in the build tree, so a source file sees the headers of exactly the folders its
# target links: an include from a folder that may not be called fails to compile.
function(quarlow_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;USES;PRIVATE_USES")
    set(root ${CMAKE_BINARY_DIR}/headers/${name})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    foreach(header ${headers})
        get_filename_component(header_name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/${folder}/${header_name} SYMBOLIC)
    endforeach()
    if(arg_SOURCES)
        add_library(${name} STATIC ${arg_SOURCES})
        target_include_directories(${name} PUBLIC ${root})
        target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE_USES})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${root})
        target_link_libraries(${name} INTERFACE ${arg_USES})
    endif()
endfunction()
