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

}  // namespace
}  // namespace tervalis::testing
