// Sizes as the user reads them.

#include "utils/sizetext.h"

#include "support/testing.h"

#include <gtest/gtest.h>

namespace tervalis::testing {
namespace {

TEST(SizeText, TwoSizesShowAsManyDigitsAsTellThemApart)
{
    struct Case {
        qint64 first;
        qint64 second;
        QString first_text;
        QString second_text;
    };
    const Case cases[] = {
        // Once "1.2 MB needed, 1.2 MB free".
        {1'142'784, 1'134'592, "1.14 MB", "1.13 MB"},
        {1'149'000, 1'145'000, "1.149 MB", "1.145 MB"},
        {1'000'001, 1'000'000, "1.000001 MB", "1.000000 MB"},
        {2'500'000, 200'000, "2.5 MB", "0.2 MB"},
        {15'000'000, 14'000'000, "15 MB", "14 MB"},
        {15'400'000, 15'000'000, "15.4 MB", "15.0 MB"},
        {900, 512, "900 B", "512 B"},
        {4'096, 4'096, "4.096 kB", "4.096 kB"},
        {3'000'000'000, 2'999'000'000, "3.000 GB", "2.999 GB"},
    };
    for (const Case& c : cases) {
        const auto [first, second] = size_texts(c.first, c.second);
        EXPECT_EQ(first, c.first_text) << c.first << " " << c.second;
        EXPECT_EQ(second, c.second_text) << c.first << " " << c.second;
    }
}

// Fault: the room an upload needs and the room free read "17 MB needed, 16 MB free" where 190 kB
// were short: sizes whose last digit is worth more than twice their difference take one more.
TEST(SizeText, TwoSizesCloseTogetherShowTheirDifferenceRoomShortfallFault)
{
    const std::tuple<qint64, qint64, const char*, const char*> cases[] = {
        {16'600'000, 16'410'000, "16.6 MB", "16.4 MB"},
        {16'049'000, 15'951'000, "16.05 MB", "15.95 MB"},
        {19'000'000, 12'000'000, "19 MB", "12 MB"},
    };
    for (const auto& [first, second, first_text, second_text] : cases) {
        const auto [first_read, second_read] = size_texts(first, second);
        EXPECT_EQ(first_read, QLatin1String(first_text)) << first << " " << second;
        EXPECT_EQ(second_read, QLatin1String(second_text)) << first << " " << second;
    }
}

}  // namespace
}  // namespace tervalis::testing
