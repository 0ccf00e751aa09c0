#include "platform/sdl/speech.h"

#include <dlfcn.h>
#include <libspeechd.h>

#include <algorithm>
#include <cstdlib>

namespace quarlow {

// The library's handle, the connection and the calls taken from the library.
struct Speech::Library {
    void* handle = nullptr;
    SPDConnection* connection = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_close) close = nullptr;

    ~Library() {
        if (connection != nullptr) {
            close(connection);
        }
        if (handle != nullptr) {
            dlclose(handle);
        }
    }
};

namespace {

constexpr const char* libraryName = "libspeechd.so.2";

template <typename Call>
bool take(void* handle, const char* name, Call& call) {
    call = reinterpret_cast<Call>(dlsym(handle, name));
    return call != nullptr;
}

}  // namespace

std::unique_ptr<Speech> Speech::connect(std::string& whyNot) {
    auto library = std::make_unique<Library>();
    library->handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library->handle == nullptr) {
        whyNot = std::string("no speech: ") + libraryName + " cannot be loaded";
        return nullptr;
    }
    decltype(&spd_open2) open = nullptr;
    if (!take(library->handle, "spd_open2", open) ||
        !take(library->handle, "spd_say", library->say) ||
        !take(library->handle, "spd_close", library->close)) {
        whyNot = std::string("no speech: ") + libraryName + " lacks the calls it should have";
        return nullptr;
    }
    char* error = nullptr;
    library->connection = open("quarlow", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (library->connection == nullptr) {
        whyNot = "no speech: the speech service does not answer";
        if (error != nullptr) {
            std::string reason = error;
            // Its first sentence: the rest tells of the attempt to start the service.
            reason = reason.substr(0, std::min(reason.find('\n'), reason.find(". ")));
            whyNot += " (" + reason + ")";
        }
        std::free(error);
        return nullptr;
    }
    return std::unique_ptr<Speech>(new Speech(std::move(library)));
}

Speech::Speech(std::unique_ptr<Library> library) : library_(std::move(library)) {}

Speech::~Speech() = default;

// One message at the priority of text, its lines joined by blanks: the service cuts off the
// text it is saying, and drops what waits, as soon as a newer one comes.
void Speech::say(std::string_view words) {
    std::string text(words.substr(0, words.find_last_not_of("\n ") + 1));
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (!text.empty()) {
        library_->say(library_->connection, SPD_TEXT, text.c_str());
    }
}

}  // namespace quarlow
