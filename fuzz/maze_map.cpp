// The checker's SVG map of arbitrary maze bytes, with an arbitrary title (the file's name as
// given): what it writes is always well-formed XML, as a real XML parser reads it. The first
// byte is the title's length, the next bytes the title, the rest the maze file; the length's
// top bit asks for the way out to be drawn.

#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check/maze_check.h"
#include "check/maze_map.h"
#include "failure/failure.h"
#include "fuzz_file.h"

namespace {

void ignoreXmlErrors(void*, const char*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarlow;
    if (size < 1) {
        return 0;
    }
    const std::size_t titleLength = std::min<std::size_t>(data[0] & 0x7f, size - 1);
    const bool drawPath = (data[0] & 0x80) != 0;
    const std::string title(reinterpret_cast<const char*>(data + 1), titleLength);
    static MemoryFile file;
    const std::string& path = file.hold(data + 1 + titleLength, size - 1 - titleLength);
    MazeCheck check;
    try {
        check = checkMaze(path);
    } catch (const Failure&) {
        return 0;
    }
    MapLayout layout;
    const std::string svg = mazeMapSvg(check, title, drawPath, layout);
    xmlSetGenericErrorFunc(nullptr, ignoreXmlErrors);
    xmlDocPtr document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "map.svg", nullptr,
                                       XML_PARSE_NONET);
    if (document == nullptr) {
        std::fprintf(stderr, "map: not well-formed XML:\n%s\n", svg.c_str());
        std::abort();
    }
    xmlFreeDoc(document);
    return 0;
}
