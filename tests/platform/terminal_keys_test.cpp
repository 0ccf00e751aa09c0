/*
 * Checks how terminal input bytes are split into key events and terminal answers. Tables of byte
 * strings go through decodeTerminalInput, which reports how many bytes it used and, where there is
 * one, an event; its second argument tells whether more bytes may still come. Three outcomes are
 * kept apart: a length of 0 means wait, a length without an event means bytes that are swallowed,
 * and an event without an entry is a key that has no code. The last tests feed readTerminalAnswer,
 * which gathers what the replies say in one TerminalAnswers.
 */
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include "seam/scan_codes.h"

namespace quarlow {

namespace {

// A key-down was seen but it has no code. This differs from having no event at all, which the
// tests check through input.event.
constexpr std::optional<KeyEntry> none = std::nullopt;

// Builds a plain character entry, with the code in the first byte and 0 in the second. Codes up to
// 0xff fit, as in ch(0xe9).
KeyEntry ch(int code) {
    return {static_cast<std::uint8_t>(code), 0};
}

constexpr auto ext = KeyEntry::extended;

struct KeyCase {
    const char* name;
    // A view made from a literal ends at its first NUL, so the ctrl+space row passes the length 1
    // itself. A hex escape also takes in any hex digits after it, which is why the alt+digit row
    // keeps the escape and the 5 in separate literals.
    std::string_view bytes;
    std::optional<KeyEntry> entry;  // what the key-down types
};

// Every sequence here is one whole key-down: all its bytes are used, with or without more
// bytes to come.
const KeyCase keyDowns[] = {
    {"letter", "a", ch('a')},
    {"capital", "Q", ch('Q')},
    {"enter", "\r", ch(13)},
    {"ctrl+j", "\n", ch(10)},
    {"tab", "\t", ch(9)},
    {"backspace", "\x7f", ch(8)},
    {"ctrl+h", "\x08", ch(8)},
    {"ctrl+c", "\x03", ch(3)},
    {"ctrl+backslash", "\x1c", ch(28)},
    {"ctrl+right bracket", "\x1d", ch(29)},
    {"ctrl+space", std::string_view("\0", 1), none},
    {"up", "\x1b[A", ext(scan::up)},
    {"down", "\x1b[B", ext(scan::down)},
    {"right", "\x1b[C", ext(scan::right)},
    {"left", "\x1b[D", ext(scan::left)},
    {"up, application mode", "\x1bOA", ext(scan::up)},
    {"left, application mode", "\x1bOD", ext(scan::left)},
    {"ctrl+left", "\x1b[1;5D", ext(scan::ctrlLeft)},
    {"ctrl+right", "\x1b[1;5C", ext(scan::ctrlRight)},
    {"shift+left is left", "\x1b[1;2D", ext(scan::left)},
    {"alt+left is left", "\x1b[1;3D", ext(scan::left)},
    {"ctrl+up is up", "\x1b[1;5A", ext(scan::up)},
    {"ctrl+shift+right", "\x1b[1;6C", ext(scan::ctrlRight)},
    {"home", "\x1b[H", ext(scan::home)},
    {"home, application mode", "\x1bOH", ext(scan::home)},
    {"home as 1~", "\x1b[1~", ext(scan::home)},
    {"home as 7~", "\x1b[7~", ext(scan::home)},
    {"end", "\x1b[F", ext(scan::end)},
    {"end as 4~", "\x1b[4~", ext(scan::end)},
    {"end as 8~", "\x1b[8~", ext(scan::end)},
    {"ctrl+home", "\x1b[1;5H", ext(scan::ctrlHome)},
    {"ctrl+end", "\x1b[1;5F", ext(scan::ctrlEnd)},
    {"insert", "\x1b[2~", ext(scan::insert)},
    {"delete", "\x1b[3~", ext(scan::del)},
    {"page up", "\x1b[5~", ext(scan::pageUp)},
    {"page down", "\x1b[6~", ext(scan::pageDown)},
    {"ctrl+page up", "\x1b[5;5~", ext(scan::ctrlPageUp)},
    {"ctrl+page down", "\x1b[6;5~", ext(scan::ctrlPageDown)},
    {"f1", "\x1bOP", ext(scan::f1)},
    {"f4", "\x1bOS", ext(scan::f1 + 3)},
    {"f1 as 11~", "\x1b[11~", ext(scan::f1)},
    {"f5", "\x1b[15~", ext(scan::f1 + 4)},
    {"f6", "\x1b[17~", ext(scan::f1 + 5)},
    {"f10", "\x1b[21~", ext(scan::f10)},
    {"f11", "\x1b[23~", ext(scan::f11)},
    {"f12", "\x1b[24~", ext(scan::f12)},
    {"f3, console", "\x1b[[C", ext(scan::f1 + 2)},
    {"shift+f5 is f5", "\x1b[15;2~", ext(scan::f1 + 4)},
    {"ctrl+delete is delete", "\x1b[3;5~", ext(scan::del)},
    {"unknown numbered key", "\x1b[99~", none},
    {"shift+tab has no code", "\x1b[Z", none},
    {"alt+x", "\x1bx", ext(scan::altLetter('x'))},
    {"alt+shift+x", "\x1bX", ext(scan::altLetter('x'))},
    {"alt+digit has no code",
     "\x1b"
     "5",
     none},
    {"8-bit letter", "\xc3\xa9", ch(0xe9)},
    {"character beyond 8 bits is uncodable", "\xe2\x82\xac", ext(scan::uncodable)},
    {"emoji is uncodable", "\xf0\x9f\x98\x80", ext(scan::uncodable)},
    {"stray byte", "\xff", none},
    // The progressive keyboard protocol.
    {"protocol letter", "\x1b[97u", ch('a')},
    {"protocol letter with text", "\x1b[97;1;97u", ch('a')},
    {"protocol shift+letter", "\x1b[97:65;2u", ch('A')},
    {"protocol shift+digit by text", "\x1b[49;2;33u", ch('!')},
    {"protocol 8-bit text", "\x1b[101;1;233u", ch(0xe9)},
    {"protocol text beyond 8 bits", "\x1b[101;1;8364u", ext(scan::uncodable)},
    {"protocol caps lock", "\x1b[97;65u", ch('A')},
    {"protocol ctrl+c", "\x1b[99;5u", ch(3)},
    {"protocol ctrl+b", "\x1b[98;5u", ch(2)},
    {"protocol alt+q", "\x1b[113;3u", ext(scan::altLetter('q'))},
    {"protocol enter", "\x1b[13u", ch(13)},
    {"protocol backspace", "\x1b[127u", ch(8)},
    {"protocol esc", "\x1b[27u", ch(27)},
    {"protocol tab", "\x1b[9u", ch(9)},
    {"protocol repeat counts", "\x1b[119;1:2u", ch('w')},
    {"protocol left shift alone", "\x1b[57441;2u", none},
    {"protocol right ctrl alone", "\x1b[57448;5u", none},
    {"protocol caps lock key", "\x1b[57358u", none},
    {"protocol keypad digit", "\x1b[57400u", ch('1')},
    {"protocol keypad enter", "\x1b[57414u", ch(13)},
    {"protocol keypad up", "\x1b[57419u", ext(scan::up)},
    {"protocol up, num lock on", "\x1b[1;129A", ext(scan::up)},
    {"protocol f2, num lock on", "\x1b[1;129Q", ext(scan::f1 + 1)},
    {"protocol delete", "\x1b[3;1:1~", ext(scan::del)},
};

// The modifier number in a sequence is 1 plus a sum of bits: shift 1, alt 2, ctrl 4, caps lock 64,
// num lock 128. So 5 is ctrl, 6 is ctrl+shift, and 129 is num lock alone, which must not turn an
// arrow into another key.
TEST(TerminalKeys, EachSequenceIsOneKeyDown) {
    for (const KeyCase& key : keyDowns) {
        // A complete sequence has to give the same result whether or not more input may follow, so
        // each row is tried with both values.
        for (bool more : {true, false}) {
            TerminalInput input = decodeTerminalInput(key.bytes, more);
            EXPECT_EQ(input.length, key.bytes.size()) << key.name;
            // The next lines read through the optional, so an absent event has to end the test
            // here.
            ASSERT_TRUE(input.event.has_value()) << key.name;
            EXPECT_EQ(input.event->kind, PlatformEvent::Kind::KeyDown) << key.name;
            EXPECT_EQ(input.event->entry, key.entry) << key.name;
        }
    }
}

struct SilentCase {
    const char* name;
    std::string_view bytes;
};

// Whole sequences that make no key-down: releases and answers that arrive late.
const SilentCase silent[] = {
    {"protocol release", "\x1b[97;1:3u"},
    {"protocol shift release", "\x1b[57441;2:3u"},
    {"protocol arrow release", "\x1b[1;1:3A"},
    {"protocol delete release", "\x1b[3;1:3~"},
    {"attributes answer", "\x1b[?62;4;22c"},
    {"keyboard protocol answer", "\x1b[?0u"},
    {"cell size answer", "\x1b[6;16;8t"},
    {"cursor position report", "\x1b[12;40R"},
    {"graphics answer", "\x1b_Gi=31;OK\x1b\\"},
    {"string ended by bell", "\x1b]11;rgb:0000/0000/0000\a"},
};

// In the keyboard protocol :3 after the modifiers marks a release, while :1 is a press and :2 a
// repeat, which the key-down table covers.
TEST(TerminalKeys, ReleasesAndAnswersMakeNoKeyDown) {
    for (const SilentCase& sequence : silent) {
        TerminalInput input = decodeTerminalInput(sequence.bytes, true);
        // The whole sequence must be used up. Bytes left behind, such as the OK of the graphics
        // answer, would be read as typed letters on the next call.
        EXPECT_EQ(input.length, sequence.bytes.size()) << sequence.name;
        EXPECT_FALSE(input.event.has_value()) << sequence.name;
    }
}

// A caller drops the used bytes and calls again: of the four bytes here the arrow takes three, and
// the w stays for the next call.
TEST(TerminalKeys, OnlyTheFirstKeyIsTaken) {
    TerminalInput input = decodeTerminalInput("\x1b[Aw", true);
    EXPECT_EQ(input.length, 3u);
    EXPECT_EQ(input.event->entry, ext(scan::up));
    input = decodeTerminalInput("ab", true);
    EXPECT_EQ(input.length, 1u);
    EXPECT_EQ(input.event->entry, ch('a'));
}

struct CutShortCase {
    const char* name;
    std::string_view bytes;
    std::size_t length;  // used once no more bytes come
    std::optional<KeyEntry> entry;
};

// A sequence start waits for more bytes; when none come in time it is what it starts with.
const CutShortCase cutShort[] = {
    {"lone esc", "\x1b", 1, ch(27)},
    {"esc [", "\x1b[", 1, ch(27)},
    {"esc [ 1 ;", "\x1b[1;", 1, ch(27)},
    {"esc O is alt+o", "\x1bO", 2, ext(scan::altLetter('o'))},
    {"esc P is alt+p", "\x1bP", 2, ext(scan::altLetter('p'))},
    {"half a character", "\xc3", 1, none},
};

// Each row is decoded twice. While more bytes may come the length is 0; once none will, Esc [
// falls back to a lone Esc and uses 1 byte, leaving the [ to be read as its own key, whereas Esc O
// has a meaning as alt+o and uses both.
TEST(TerminalKeys, UnfinishedSequencesWaitThenStandAlone) {
    for (const CutShortCase& key : cutShort) {
        EXPECT_EQ(decodeTerminalInput(key.bytes, true).length, 0u) << key.name;
        TerminalInput input = decodeTerminalInput(key.bytes, false);
        EXPECT_EQ(input.length, key.length) << key.name;
        ASSERT_TRUE(input.event.has_value()) << key.name;
        EXPECT_EQ(input.event->entry, key.entry) << key.name;
    }
}

// Bytes that are no character give a key-down without a code and take only the bytes up to
// the one that breaks the sequence, so that what follows is read on its own. An overlong form
// is no character: it never types the ASCII letter it spells.
TEST(TerminalKeys, BytesThatAreNoCharacterAreAKeyWithoutACode) {
    // A lead byte limits what may follow it. E0 81 81 would spell 0x41, but E0 needs A0 to BF
    // next, so it breaks after one byte. ED takes only 80 to 9F, which shuts out surrogates. After
    // E2 82 it is the letter that breaks in, so two bytes are used.
    const CutShortCase cases[] = {
        {"overlong 'A'", "\xe0\x81\x81", 1, none},
        {"a surrogate", "\xed\xa0\x80", 1, none},
        {"a lead and then a letter",
         "\xc3"
         "a",
         1, none},
        {"two of three bytes and then a letter",
         "\xe2\x82"
         "a",
         2, none},
    };
    for (const CutShortCase& key : cases) {
        // The breaking byte is already there, so waiting could not complete the character, and
        // both values must give the same answer.
        for (bool more : {true, false}) {
            TerminalInput input = decodeTerminalInput(key.bytes, more);
            EXPECT_EQ(input.length, key.length) << key.name;
            ASSERT_TRUE(input.event.has_value()) << key.name;
            EXPECT_EQ(input.event->entry, key.entry) << key.name;
        }
    }
}

// The second Esc does not join the first as an alt key. The first is reported at once, even with
// more input to come, and the second stays, since it may begin a sequence of its own.
TEST(TerminalKeys, EscThenEscIsTwoEscKeys) {
    TerminalInput input = decodeTerminalInput("\x1b\x1b", true);
    EXPECT_EQ(input.length, 1u);
    EXPECT_EQ(input.event->entry, ch(27));
}

// Four replies arrive as one run of bytes. Each call reads one of them from the front and adds
// what it learns to the same TerminalAnswers.
TEST(TerminalAnswers, ReadsWhatTheTerminalCanDo) {
    TerminalAnswers answers;
    std::string_view replies = "\x1b[?31u\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;4;22c";
    std::size_t at = 0;
    while (at < replies.size()) {
        std::size_t length = readTerminalAnswer(replies.substr(at), answers);
        // A length of 0 would leave the position unchanged and the loop would not end.
        ASSERT_GT(length, 0u) << "at byte " << at;
        at += length;
    }
    EXPECT_TRUE(answers.keyboardProtocol);
    EXPECT_TRUE(answers.graphicsProtocol);
    EXPECT_TRUE(answers.sixel);
    EXPECT_TRUE(answers.attributesSeen);
    // The size reply gives the height before the width: 6;20;10 is a cell 20 high and 10 wide.
    EXPECT_EQ(answers.cellWidth, 10);
    EXPECT_EQ(answers.cellHeight, 20);
}

TEST(TerminalAnswers, PlainTerminalAndKeysTypedEarly) {
    TerminalAnswers answers;
    // A failed graphics query, attributes without sixel (the class 1 must not count as 4).
    EXPECT_EQ(readTerminalAnswer("\x1b_Gi=31;ENOTSUPPORTED\x1b\\", answers), 23u);
    EXPECT_EQ(readTerminalAnswer("\x1b[?1;2c", answers), 7u);
    // The error reply was used up whole, yet it must leave this flag false.
    EXPECT_FALSE(answers.graphicsProtocol);
    EXPECT_FALSE(answers.sixel);
    EXPECT_TRUE(answers.attributesSeen);
    EXPECT_FALSE(answers.keyboardProtocol);
    // Typed keys and an unfinished answer both return 0, so the return value alone does not tell a
    // caller which of them it has.
    EXPECT_EQ(readTerminalAnswer("w", answers), 0u);
    EXPECT_EQ(readTerminalAnswer("\x1b[A", answers), 0u);
    EXPECT_EQ(readTerminalAnswer("\x1b[?62;", answers), 0u);  // not yet complete
}

}  // namespace

}  // namespace quarlow
