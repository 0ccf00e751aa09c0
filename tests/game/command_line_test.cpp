/*
 * Turns lists of arguments into CommandLine values and compares the chosen action, the options and
 * the exact error text. Every list goes through parse, which builds an argv like the one main
 * receives and calls parseCommandLine. Most tests are tables with one command line to a row. The
 * parser runs many times in one process, so nothing may carry over from one line to the next. One
 * test also switches the locale through the environment and has to put it back.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarlow {
namespace {

using Action = CommandLine::Action;

// One command line and what it must give. For an Error row only the action and the error text are
// compared, so its other values have no effect.
struct ArgumentsCase {
    std::vector<std::string> arguments;  // after the program's name
    Action action;
    // No value means that no maze name was given, which differs from an empty name: that one is a
    // reply in itself.
    std::optional<std::string> reply;
    bool fullScreen;
    DisplayChoice display;
    std::string error;
};

// Takes the list by value because the program's name is put in front and argv needs writable
// characters. The strings end with this call, so the result must not point into them.
CommandLine parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quarlow");
    std::vector<char*> argv;
    // The pointers are collected only after the insertion, which may move the strings.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // argv ends with a null pointer, as main's does, and the count passed on leaves it out.
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLine, ArgumentsGiveTheirActionOrOneLineOfError) {
    const auto any = DisplayChoice::Any;
    // Options may stand before or after the name, and "--" makes what follows a name even if it
    // starts with dashes. In both rows with two of the options that replace play, the second
    // decides. An error outweighs an action already met: "-hx" has a valid -h but still gives
    // Error. Names of 255 and 256 characters stand on either side of the length limit.
    const std::vector<ArgumentsCase> cases = {
        {{}, Action::Play, std::nullopt, false, any, ""},
        {{"tutorial"}, Action::Play, "tutorial", false, any, ""},
        {{"MAZES/tutorial.qrl"}, Action::Play, "MAZES/tutorial.qrl", false, any, ""},
        {{"--help"}, Action::Help, std::nullopt, false, any, ""},
        {{"-h"}, Action::Help, std::nullopt, false, any, ""},
        {{"--he"}, Action::Help, std::nullopt, false, any, ""},  // long options abbreviate
        {{"--version"}, Action::Version, std::nullopt, false, any, ""},
        {{"--version", "--help"}, Action::Help, std::nullopt, false, any, ""},
        {{"--list"}, Action::List, std::nullopt, false, any, ""},
        {{"--list", "--version"}, Action::Version, std::nullopt, false, any, ""},
        {{"--list", "out"},
         Action::Error,
         std::nullopt,
         false,
         any,
         "--list lists the mazes of ./MAZES; no maze name goes with it"},
        {{"--fullscreen", "out"}, Action::Play, "out", true, any, ""},
        {{"out", "--fullscreen"}, Action::Play, "out", true, any, ""},  // options after the name
        {{"--window"}, Action::Play, std::nullopt, false, DisplayChoice::Window, ""},
        {{"--terminal", "out"}, Action::Play, "out", false, DisplayChoice::Terminal, ""},
        {{"--", "--help"}, Action::Play, "--help", false, any, ""},  // a maze named --help
        {{"-"}, Action::Play, "-", false, any, ""},
        {{""}, Action::Play, "", false, any, ""},  // the empty reply, as Enter alone
        {{"a b"}, Action::Play, "a b", false, any, ""},
        // As long a name as the prompt takes, and one more.
        {{std::string(255, 'a')}, Action::Play, std::string(255, 'a'), false, any, ""},
        {{std::string(256, 'a')},
         Action::Error,
         std::nullopt,
         false,
         any,
         "the maze name is 256 characters long; the prompt takes at most 255"},
        {{"--bogus"}, Action::Error, std::nullopt, false, any, "unknown option '--bogus'"},
        {{"-x"}, Action::Error, std::nullopt, false, any, "unknown option '-x'"},
        {{"-hx"}, Action::Error, std::nullopt, false, any, "unknown option '-x' in '-hx'"},
        {{"--fullscreen", "-x"}, Action::Error, std::nullopt, true, any, "unknown option '-x'"},
        {{"--help=yes"},
         Action::Error,
         std::nullopt,
         false,
         any,
         "option '--help' takes no argument"},
        {{"--window=1"},
         Action::Error,
         std::nullopt,
         false,
         any,
         "option '--window' takes no argument"},
        {{"one", "two"},
         Action::Error,
         std::nullopt,
         false,
         any,
         "one maze name only; 'two' is a second"},
        {{"--window", "--terminal"},
         Action::Error,
         std::nullopt,
         false,
         any,
         "--window and --terminal cannot be used together"},
    };
    for (const ArgumentsCase& c : cases) {
        // The brackets keep arguments apart in the trace: one empty argument shows as [], no
        // argument as nothing, and [a b] is not mistaken for two.
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += "[" + argument + "]";
        }
        SCOPED_TRACE(shown);
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error, c.error);
        // After an error the remaining fields have no promised value, so they are compared only
        // for lines that were accepted.
        if (c.action != Action::Error) {
            EXPECT_EQ(line.reply, c.reply);
            EXPECT_EQ(line.fullScreen, c.fullScreen);
            EXPECT_EQ(line.display, c.display);
        }
    }
}

// The words of the screen: spoken in the window, or lines in place of the terminal's picture,
// which --describe chooses.
TEST(CommandLine, SpeakAndDescribe) {
    struct WordsCase {
        std::vector<std::string> arguments;
        bool speak;
        bool describe;
        DisplayChoice display;
        std::string error;
    };
    // --describe by itself selects the terminal, so it agrees with --terminal and clashes with
    // --window whichever comes first. The values in the two clashing rows are not compared, only
    // their error.
    const std::vector<WordsCase> cases = {
        {{"--speak"}, true, false, DisplayChoice::Any, ""},
        {{"--speak", "--window"}, true, false, DisplayChoice::Window, ""},
        {{"--describe"}, false, true, DisplayChoice::Terminal, ""},
        {{"--terminal", "--describe"}, false, true, DisplayChoice::Terminal, ""},
        {{"--window", "--describe"},
         false,
         false,
         DisplayChoice::Window,
         "--window and --describe cannot be used together"},
        {{"--describe", "--window"},
         false,
         true,
         DisplayChoice::Terminal,
         "--window and --describe cannot be used together"},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(line.speak, c.speak);
            EXPECT_EQ(line.describe, c.describe);
            EXPECT_EQ(line.display, c.display);
        }
    }
}

TEST(CommandLine, ReplayOptionsGoTogetherByTheirRules) {
    struct ReplayCase {
        std::vector<std::string> arguments;
        std::string error;  // empty where the line is taken
    };
    // A value may follow as the next argument or after an equals sign. The options build on each
    // other: --frame-digests needs --verify, and --verify, --speed and --force need --replay. Each
    // of those rows leaves out just the option that is needed, so the error names it. A speed of 0
    // is refused, as the number must be above 0.
    const std::vector<ReplayCase> cases = {
        {{"--record", "run.qrr", "tutorial"}, ""},
        {{"--replay=run.qrr", "--speed", "2.5", "--force"}, ""},
        {{"--replay", "run.qrr", "--speed=max", "--verify", "--frame-digests"}, ""},
        {{"--record", "a.qrr", "--replay", "b.qrr"},
         "--record and --replay cannot be used together"},
        {{"--replay", "run.qrr", "tutorial"},
         "--replay plays the maze it recorded; no maze name goes with it"},
        {{"--speed", "2"}, "--speed goes with --replay only"},
        {{"--force"}, "--force goes with --replay only"},
        {{"--verify", "tutorial"}, "--verify goes with --replay only"},
        {{"--replay", "run.qrr", "--frame-digests"}, "--frame-digests goes with --verify only"},
        {{"--replay", "run.qrr", "--speed", "0"},
         "--speed takes a number above 0 or 'max', not '0'"},
        // Found by the command_line fuzz target: the value quoted, so the error is one line.
        {{"--replay", "run.qrr", "--speed", "0\n--"},
         "--speed takes a number above 0 or 'max', not '0\\x0A--'"},
        {{"--replay", "run.qrr", "--speed", "fast"},
         "--speed takes a number above 0 or 'max', not 'fast'"},
        {{"--replay"}, "option '--replay' needs a value"},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " ... " + c.arguments.back());
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.error, c.error);
        // Recording and replaying are not actions of their own: a line that is taken gives Play,
        // and the paths and flags tell the rest.
        EXPECT_EQ(line.action, c.error.empty() ? Action::Play : Action::Error);
    }
    // The table checks only error and action, so the values are checked from here on. A numeric
    // speed is stored as a number and leaves unpaced false, while "max" sets unpaced.
    const CommandLine paced = parse({"--replay=run.qrr", "--speed", "2.5", "--force"});
    EXPECT_EQ(paced.replayPath, "run.qrr");
    EXPECT_EQ(paced.speed, 2.5);
    EXPECT_FALSE(paced.unpaced);
    EXPECT_TRUE(paced.force);
    // "--frame" is an abbreviation of --frame-digests, long enough to tell it from --fullscreen
    // and --force.
    const CommandLine verified = parse({"--replay", "r", "--speed=max", "--verify", "--frame"});
    EXPECT_TRUE(verified.unpaced && verified.verify && verified.frameDigests);
    EXPECT_EQ(parse({"--record", "run.qrr", "tutorial"}).recordPath, "run.qrr");
}

// In a UTF-8 locale a name holding a character beyond the 8-bit codes is refused, never
// played as the name without it; in another locale its bytes are its codes.
TEST(CommandLine, ANameBeyondTheCodesIsRefusedNotChanged) {
    const char* saved = getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer getenv returned. Afterwards saved serves
    // only to tell whether the variable was set at all.
    const std::string before = saved != nullptr ? saved : "";
    // LC_ALL overrides the other locale variables, so the outcome does not depend on the machine's
    // settings. The parser has to go by its value at each call, since the test changes it again
    // further down.
    setenv("LC_ALL", "C.UTF-8", 1);
    // The error must name the offending character by its code point, and the first one where there
    // are several. In the last two names, dropping that character would leave "tutorial", a
    // different name that could be played by mistake.
    for (const auto& [name, character] : {std::pair{"\xE6\x97\xA5\xE6\x9C\xAC", "U+65E5"},
                                          std::pair{"tutorial\xE2\x82\xAC", "U+20AC"},
                                          std::pair{"tutorial\xF0\x9F\x98\x80", "U+1F600"}}) {
        const CommandLine line = parse({name});
        EXPECT_EQ(line.action, Action::Error) << name;
        EXPECT_NE(line.error.find(std::string(" holds ") + character), std::string::npos)
            << line.error;
    }
    // The accepted name comes back with its bytes as they were typed, not converted to the 8-bit
    // code.
    EXPECT_EQ(parse({"caf\xC3\xA9"}).reply, "caf\xC3\xA9");  // U+00E9 has a code
    setenv("LC_ALL", "C", 1);
    // The same bytes that were refused above are accepted in the C locale, where each byte counts
    // as a code by itself.
    EXPECT_EQ(parse({"\xE6\x97\xA5"}).action, Action::Play);
    // Later tests in this process would otherwise run in the C locale. A variable that was not set
    // is removed again, as setting it to an empty string would not be the same state.
    saved != nullptr ? setenv("LC_ALL", before.c_str(), 1) : unsetenv("LC_ALL");
}

TEST(CommandLine, HelpAndVersionTexts) {
    const std::string usage = usageText();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the usage line.
    EXPECT_EQ(usage.rfind("Usage: quarlow [OPTION]... [MAZE]\n", 0), 0u);
    for (const char* option :
         {"--help", "--version", "--fullscreen", "--window", "--terminal", "--record", "--replay",
          "--speed", "--force", "--verify", "--frame-digests", "--speak", "--describe"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // The compiler joins these neighbouring literals into one, which requires both macros to be
    // string literals.
    EXPECT_EQ(versionText(), QUARLOW_TITLE "\nversion " QUARLOW_VERSION "\n");
}

}  // namespace
}  // namespace quarlow
