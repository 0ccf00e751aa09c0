#include "options/option_mistakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarlow {
namespace {

// Options like the generator's: values after --size and -o, none after --force and -h.
constexpr option longOptions[] = {
    {"size", required_argument, nullptr, 's'}, {"seed", required_argument, nullptr, 'r'},
    {"force", no_argument, nullptr, 'f'},      {"help", no_argument, nullptr, 'h'},
    {"map", no_argument, nullptr, 'm'},        {nullptr, 0, nullptr, 0},
};

TEST(OptionMistakes, TheFirstMistakeIsNamedAsGiven) {
    struct Case {
        std::vector<std::string> arguments;
        std::string mistake;
    };
    const std::vector<Case> cases = {
        {{"--force", "maze.qrl"}, ""},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=3"}, "unknown option '--bogus'"},
        // Outside bytes quoted, so that the message stays one line nothing in it acts on.
        {{"--\x1b]0;X\x07\nY"}, "unknown option '--\\x1B]0;X\\x07\\x0AY'"},
        {{"-x"}, "unknown option '-x'"},
        // Inside a cluster both the letter and the argument it stands in.
        {{"-hqz.qrl"}, "unknown option '-q' in '-hqz.qrl'"},
        {{"-hx"}, "unknown option '-x' in '-hx'"},
        {{"-h:"}, "unknown option '-:' in '-h:'"},
        {{"--map=1"}, "option '--map' takes no argument"},
        {{"--fo=yes"}, "option '--force' takes no argument"},
        {{"--size"}, "option '--size' needs a value"},
        {{"-o"}, "option '-o' needs a value"},
        {{"--s", "3"}, "option '--s' is ambiguous"},
        // Values and the arguments after "--" are not options.
        {{"--size", "-x", "-oh", "--", "--bogus"}, ""},
        {{"--size=-x", "name", "-", "--map", "--bogus"}, "unknown option '--bogus'"},
        {{"-o", "--bogus", "-ho-x", "-odd.qrl"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("program")};
        std::string shown;
        for (const std::string& argument : c.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
            shown += " " + argument;
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(optionMistake(static_cast<int>(argv.size()), argv.data(), "+ho:", longOptions),
                  c.mistake);
    }
}

TEST(OptionMistakes, AnErrorIsOneLineThenWhereTheUsageIs) {
    EXPECT_EQ(commandLineError("quarlow-check", "unknown option '--bogus'"),
              "quarlow-check: unknown option '--bogus'\nTry 'quarlow-check --help'.\n");
}

}  // namespace
}  // namespace quarlow
