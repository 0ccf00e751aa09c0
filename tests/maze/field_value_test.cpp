#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "failure/failure.h"
#include "maze/field_value.h"

namespace quarlow {

namespace {

TEST(FieldValue, ValueOfEachText) {
    struct {
        std::string text;
        float value;
    } cases[] = {
        // The field texts of three columns.
        {"007", 7},
        {" 7 ", 7},
        {"7  ", 7},
        {"0 1", 1},
        {"1 0", 10},
        {"   ", 0},
        {"abc", 0},
        {"-  ", 0},
        {"-5 ", -5},
        {"1.5", 1.5},
        {".5 ", 0.5},
        {"12x", 12},
        {"1E2", 100},
        {"1d2", 100},
        {"&HF", 15},
        {"&17", 15},
        {"& 1", 0},
        {"", 0},
        // The rest of the number forms.
        {"+5", 5},
        {"\t1\r\n2", 12},
        {"- 1 . 5", -1.5},
        {"1.2.3", 1.2f},
        {"1e-2", 0.01f},
        {"1 E + 2", 100},
        {"2D", 2},
        {"&hff", 255},
        {"&O17", 15},
        {"&o8", 0},
        {"&H 1", 0},
        {"&18", 1},
        {"12%", 12},
        {"12&", 12},
        {"1.5!", 1.5},
        {"1E2#", 100},
        {"&HF%", 15},
        {".", 0},
        {"E5", 0},
        {"16777217", 16777216},
        {"1E39", INFINITY},
        {"1E-999", 0},
        {"1" + std::string(400, '0') + "E-2", INFINITY},
        {"0." + std::string(400, '0') + "1E+2", 0},
        {"1E-310", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(FieldValue, NegativeZeroIsZero) {
    EXPECT_FALSE(std::signbit(fieldValue("-0")));
    EXPECT_FALSE(std::signbit(fieldValue("-.0E5")));
    EXPECT_FALSE(std::signbit(fieldValue("-1E-50")));
    EXPECT_FALSE(std::signbit(fieldValue("-1E-320")));
}

TEST(FieldValue, ComputedInDoubleThenHeldAsSingle) {
    // Halfway between two single-precision numbers only after rounding to double: read
    // straight into single precision this would round up.
    EXPECT_EQ(fieldValue("1.00000005960464477539062500000000001"), 1.0f);
    EXPECT_EQ(fieldValue("0.1"), 0.1f);
}

TEST(FieldValue, NearestDoubleOnTheHardCases) {
    // Ties, long mantissas and the edges of both ranges, where a conversion that is not
    // correctly rounded goes wrong; every build must give these bits.
    struct {
        std::string text;
        float value;
    } cases[] = {
        {"9007199254740993", 0x1p+53f},
        {"1.00000017881393432617187499", 0x1.000004p+0f},  // a tie only once in double
        {"0.1000000000000000055511151231257827", 0x1.99999ap-4f},
        {"1" + std::string(799, '0') + "E-799", 1},
        {"123456789012345678901234567890", 0x1.8ee91p+96f},
        {"8.589973E9", 0x1.00004cp+33f},
        {"3.4028235E38", 0x1.fffffep+127f},
        {"3.4028236E38", INFINITY},
        {"1.7976931348623157E308", INFINITY},
        {"1.1754943508222875E-38", 0x1p-126f},
        {"1.4E-45", 0x1p-149f},
        {"7.1E-46", 0x1p-149f},
        {"7E-46", 0},
        {"2.2250738585072011E-308", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldValue(c.text), c.value) << '"' << c.text.substr(0, 40) << '"';
    }
}

TEST(FieldValue, IntegerMarkBehindPointOrExponentIsTypeMismatch) {
    for (const char* text : {"1.%", "1.5&", "1E2%", "1d&", ".%", "1. %"}) {
        try {
            fieldValue(text);
            ADD_FAILURE() << text << " gave a value";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind, FailureKind::TypeMismatch) << text;
        }
    }
}

}  // namespace

}  // namespace quarlow
