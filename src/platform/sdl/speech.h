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

    // Says the lines of `words` as one text, cutting off whatever is still being said of the
    // words before.
    void say(std::string_view words);

private:
    struct Library;
    explicit Speech(std::unique_ptr<Library> library);
    std::unique_ptr<Library> library_;
};

}  // namespace quarlow
