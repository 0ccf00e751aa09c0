/*
 * Checks the three-character key cellKey gives a number, and that a number without one throws
 * Failure with its own kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "failure/failure.h"
#include "maze/cell_key.h"

namespace quarlow {

namespace {

TEST(CellKey, KeyOfEachNumber) {
    // The zero before the point goes only when room is short: 0.5 keeps "0.5", but -0.5 becomes
    // "-.5".
    struct {
        float cell;
        const char* key;
    } cases[] = {
        {1, "001"},    {42, "042"},   {999, "999"},  {0, "000"},   {-0.0f, "000"},
        {-1, "0-1"},   {-12, "-12"},  {1.5, "1.5"},  {0.5, "0.5"}, {-0.5f, "-.5"},
        {0.25, ".25"}, {0.1f, "0.1"}, {9.9f, "9.9"}, {-9, "0-9"},  {4.0000005f, "004"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellKey(c.cell), c.key) << c.cell;
    }
}

TEST(CellKey, NumbersWithoutAKey) {
    // 1E+03 and the like: whole numbers past 999, below -99, halves with two digits, small
    // fractions and exponent forms.
    for (float cell : {1000.0f, 9E9f, 1E7f, -100.0f, 99.5f, 0.001f, -0.25f, 1E-7f, 1.5E-7f}) {
        EXPECT_THROW(
            {
                try {
                    cellKey(cell);
                } catch (const Failure& failure) {
                    EXPECT_EQ(failure.kind, FailureKind::NoKeyForTheCell);
                    // EXPECT_THROW checks only the type, so the kind is checked here and the
                    // exception passed on to it.
                    throw;
                }
            },
            Failure)
            << cell;
    }
}

}  // namespace

}  // namespace quarlow
