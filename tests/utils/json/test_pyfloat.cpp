/*
 * Checks the text a double is written as, against a table of values and their expected spellings.
 * Each text is also parsed back and must give the same number. A second test switches the words
 * used for values that are not finite and makes sure the finite ones stay as they were.
 */
#include <gtest/gtest.h>

#include "support/testing.h"
#include "utils/pyfloat.h"

#include <limits>

using tervalis::float_repr;
using tervalis::NonFiniteWords;

namespace {

struct ReprCase {
    double value;
    const char* text;
};

constexpr double inf = std::numeric_limits<double>::infinity();

// The rows sit on both sides of each change of notation, such as 0.0001 and 0.000099. Exponents
// have at least two digits, hence 1e-05. 9007199254740993 lies between two doubles, so the literal
// itself is already rounded to the even neighbour ending in 992.
const ReprCase repr_cases[] = {
    {0.1, "0.1"},
    {1.0, "1.0"},
    {3.0, "3.0"},
    {0.0, "0.0"},
    {-0.0, "-0.0"},
    {-1.5, "-1.5"},
    {12.5, "12.5"},
    {0.003, "0.003"},
    {123.456, "123.456"},
    {1.0 / 3.0, "0.3333333333333333"},
    // whole numbers keep ".0" up to the largest 16-digit exponent
    {1e15, "1000000000000000.0"},
    {9999999999999998.0, "9999999999999998.0"},
    {9007199254740993.0, "9007199254740992.0"},
    {1e16, "1e+16"},
    {1.5e16, "1.5e+16"},
    {123456789012345678.0, "1.2345678901234568e+17"},
    {1e22, "1e+22"},
    {1e100, "1e+100"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    // plain notation down to exponent -4
    {0.0001, "0.0001"},
    {0.00012345, "0.00012345"},
    {0.000099, "9.9e-05"},
    {1e-5, "1e-05"},
    {2.5e-05, "2.5e-05"},
    {1e-7, "1e-07"},
    {5e-324, "5e-324"},
    // a float is written as the double it widens to
    {double(0.1f), "0.10000000149011612"},
    {std::numeric_limits<double>::quiet_NaN(), "nan"},
    {inf, "inf"},
    {-inf, "-inf"},
};

}  // namespace

TEST(FloatRepr, WritesShortestRoundTripText)
{
    for (const ReprCase& c : repr_cases) {
        const QString text = float_repr(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // A plain comparison would fail for NaN, which is unequal to itself.
        EXPECT_TRUE(tervalis::testing::same_number(text.toDouble(), c.value)) << c.text;
    }
}

TEST(FloatRepr, JsonWordsOnlyChangeValuesThatAreNotFinite)
{
    EXPECT_EQ(float_repr(std::numeric_limits<double>::quiet_NaN(), NonFiniteWords::Json), "NaN");
    EXPECT_EQ(float_repr(inf, NonFiniteWords::Json), "Infinity");
    EXPECT_EQ(float_repr(-inf, NonFiniteWords::Json), "-Infinity");
    // Finite values, negative zero included, read the same with either set of words.
    EXPECT_EQ(float_repr(-0.0, NonFiniteWords::Json), "-0.0");
    EXPECT_EQ(float_repr(1e-5, NonFiniteWords::Json), "1e-05");
}
