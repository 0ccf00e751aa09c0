# cmake -DINPUT=FILE -DOUTPUT=SOURCE -DFUNCTION=NAME -DHEADER=HEADER -P embed_file.cmake
#
# Writes a C++ source whose function quarlow::NAME() gives the bytes of FILE, as declared in
# HEADER: `std::span<const std::uint8_t> NAME();`. Run by the build, so the file is embedded as
# it is when the build runs.
foreach(variable INPUT OUTPUT FUNCTION HEADER)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "embed_file.cmake needs -D${variable}=...")
    endif()
endforeach()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
    message(FATAL_ERROR "${INPUT} is empty")
endif()
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.part"
"// Made by the build from ${name}; not kept as source.
#include \"${HEADER}\"

namespace quarlow {

namespace {

const std::uint8_t bytes[] = {
    ${bytes}
};

}  // namespace

std::span<const std::uint8_t> ${FUNCTION}() {
    return bytes;
}

}  // namespace quarlow
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
