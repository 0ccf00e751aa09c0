#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quarlow {

// Speech through the desktop's speech service. Its client library (libspeechd.so.2) is loaded
// only when speech is connected, so a window that does not speak never loads it.
class Speech {
public:
    // Connects to the speech service (the address in SPEECHD_ADDRESS, else the desktop's
    // own, started if need be). Null when the library or the service is missing, with one
    // line in `whyNot` that says which.
    static std::unique_ptr<Speech> connect(std::string& whyNot);
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Says each line of `words` in turn, after whatever is being said.
    void say(std::string_view words);
    // Stops what is being said and drops what waits to be said.
    void interrupt();

    struct Library;

private:
    explicit Speech(std::unique_ptr<Library> library);
    std::unique_ptr<Library> library_;
};

}  // namespace quarlow
