// The desktop's user-dirs.dirs on arbitrary text: the pictures folder it names is empty or an
// absolute path of one line, and the home folder stands only for "$HOME" as a whole name.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/user_dirs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A home folder that no text spells, so that a result holding it came from "$HOME".
    const std::string home = "/\x01home";
    const std::string folder = quarlow::picturesFolderIn(text, home);
    const auto wrong = [](const char* what) {
        std::fprintf(stderr, "user-dirs: %s\n", what);
        std::abort();
    };
    if (!folder.empty() && folder.front() != '/') {
        wrong("a folder that is not an absolute path");
    }
    if (folder.find('\n') != std::string::npos) {
        wrong("a folder of more than one line");
    }
    if (folder.starts_with(home) && text.find(home) == std::string::npos) {
        const std::string line = "XDG_PICTURES_DIR=\"$HOME" + folder.substr(home.size()) + "\"";
        if (folder.size() > home.size() && folder[home.size()] != '/') {
            wrong("$HOME expanded as part of a longer name");
        }
        if (text.find(line) == std::string::npos) {
            wrong("the home folder without a line that names $HOME");
        }
    }
    return 0;
}
