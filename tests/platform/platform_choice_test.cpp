#include "platform/platform_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlow {
namespace {

// What the window system and the terminal answer, the back end wanted, and what is decided,
// with which of the two was asked (the window is never started where the terminal is wanted,
// and the terminal is never taken where the window is).
struct ChoiceCase {
    BackEnd wanted;
    bool window;
    bool terminal;
    Decision decided;
    std::string asked;  // "w" the window system, "t" the terminal, in order
};

TEST(DecideBackEnd, Table) {
    const ChoiceCase cases[] = {
        {BackEnd::Any, true, true, Decision::Window, "w"},
        {BackEnd::Any, true, false, Decision::Window, "w"},
        {BackEnd::Any, false, true, Decision::Terminal, "wt"},
        {BackEnd::Any, false, false, Decision::NoDisplay, "wt"},
        {BackEnd::Window, true, true, Decision::Window, "w"},
        {BackEnd::Window, false, true, Decision::NoDisplay, "w"},
        {BackEnd::Window, false, false, Decision::NoDisplay, "w"},
        {BackEnd::Terminal, true, true, Decision::Terminal, "t"},
        {BackEnd::Terminal, true, false, Decision::NoDisplay, "t"},
        {BackEnd::Terminal, false, false, Decision::NoDisplay, "t"},
    };
    for (const ChoiceCase& c : cases) {
        std::string asked;
        const Decision decided = decideBackEnd(
            c.wanted, [&] { return asked += 'w', c.window; },
            [&] { return asked += 't', c.terminal; });
        SCOPED_TRACE("wanted " + std::to_string(static_cast<int>(c.wanted)) + ", window " +
                     std::to_string(c.window) + ", terminal " + std::to_string(c.terminal));
        EXPECT_EQ(decided, c.decided);
        EXPECT_EQ(asked, c.asked);
    }
}

}  // namespace
}  // namespace quarlow
