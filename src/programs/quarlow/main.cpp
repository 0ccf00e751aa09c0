#include <cstdio>
#include <string>

#include "console/program_end.h"
#include "game/command_line.h"
#include "game/game.h"
#include "game/system_text.h"
#include "game/typed_reply.h"
#include "platform/platform_choice.h"

namespace {

quarlow::BackEnd backEndOf(quarlow::DisplayChoice choice) {
    switch (choice) {
        case quarlow::DisplayChoice::Window:
            return quarlow::BackEnd::Window;
        case quarlow::DisplayChoice::Terminal:
            return quarlow::BackEnd::Terminal;
        case quarlow::DisplayChoice::Any:
            break;
    }
    return quarlow::BackEnd::Any;
}

// --help and --version print to standard output; a text that is lost there is an error.
int printed(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return 0;
    }
    std::fputs("quarlow: cannot write to standard output\n", stderr);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    using quarlow::CommandLine;
    const CommandLine line = quarlow::parseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::Help:
            return printed(quarlow::usageText());
        case CommandLine::Action::Version:
            return printed(quarlow::versionText());
        case CommandLine::Action::Error:
            std::fputs(quarlow::commandLineErrorText(line).c_str(), stderr);
            return 2;
        case CommandLine::Action::Play:
            break;
    }
    quarlow::ChosenPlatform chosen =
        quarlow::choosePlatform(backEndOf(line.display), line.fullScreen);
    quarlow::holdFailingEndings(chosen.window);
    if (line.reply) {
        static quarlow::TypedReplyPlatform typed(
            chosen.platform, quarlow::codesOfSystemText(*line.reply, quarlow::systemUsesUtf8()));
        quarlow::attachPlatform(typed);
    } else {
        quarlow::attachPlatform(chosen.platform);
    }
    quarlow::runGame();
}
