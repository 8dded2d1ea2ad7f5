/*
 * Checks the tables that map stored codes to names, keys and other properties. One test lists the
 * codes of each table through codes_of and compares them, in order, with lists made by counting.
 * The others look entries up by raw number and by enum member, probe codes that have no entry, and
 * check single values. A code added, dropped or moved in a table therefore needs the same change
 * in the expected lists here.
 */
#include "api/files/pellix/description/description.h"

#include <gtest/gtest.h>

#include "support/testing.h"

namespace tervalis::pellix::description {
namespace {

// Keeps the table's own iteration order and any repeated code, so comparing the result checks
// order and uniqueness as well as membership.
template <class E, class V>
std::vector<int> codes_of(const CodeTable<E, V>& table)
{
    std::vector<int> codes;
    for (const auto& entry : table)
        codes.push_back(int(entry.first));
    return codes;
}

// Both ends are included: counting(0, 2) gives 0, 1, 2. A from above to gives an empty list.
std::vector<int> counting(int from, int to)
{
    std::vector<int> codes;
    for (int c = from; c <= to; ++c)
        codes.push_back(c);
    return codes;
}

TEST(CodeTables, HoldOneEntryPerCodeInMemberOrder)
{
    const std::vector<int> with_none_0_1 = {0, 1, 255};
    // Codes 0 to 13 and then 255 make 15 expected entries, with the one for 255 at the end.
    std::vector<int> statuses = counting(0, 13);
    statuses.push_back(255);
    // Here 255 comes first, giving 255, 0, 1, 2, 3, 4. The vectors are compared element by
    // element, so appending it last, as for the statuses, would fail.
    std::vector<int> alarms = {255};
    for (int c : counting(0, 4))
        alarms.push_back(c);
    const struct {
        const char* table;
        std::vector<int> codes;
        std::vector<int> expected;
    } cases[] = {
        {"channels_names", codes_of(channels_names()), with_none_0_1},
        {"statuses_info", codes_of(statuses_info()), statuses},
        {"units_of_measure_info", codes_of(units_of_measure_info()), counting(0, 6)},
        {"points_types_info", codes_of(points_types_info()), counting(0, 4)},
        {"data_types_info", codes_of(data_types_info()), counting(0, 2)},
        {"phase_corrections_names", codes_of(phase_corrections_names()), counting(0, 2)},
        {"measure_directions_names", codes_of(measure_directions_names()), counting(0, 3)},
        {"measure_mods_names", codes_of(measure_mods_names()), counting(0, 4)},
        {"measure_types_info", codes_of(measure_types_info()), counting(0, 6)},
        {"range_types", codes_of(range_types()), counting(0, 4)},
        {"spectrum_resolutions", codes_of(spectrum_resolutions()), counting(0, 12)},
        {"sample_sizes", codes_of(sample_sizes()), counting(0, 12)},
        {"mean_types_info", codes_of(mean_types_info()), counting(0, 3)},
        {"window_types_names", codes_of(window_types_names()), counting(0, 2)},
        {"launch_types_names", codes_of(launch_types_names()), counting(0, 2)},
        {"launch_modes_names", codes_of(launch_modes_names()), counting(0, 1)},
        {"launch_front_names", codes_of(launch_front_names()), counting(0, 1)},
        {"signalization_types_info", codes_of(signalization_types_info()), alarms},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.codes, c.expected) << c.table;
}

TEST(CodeTables, RawCodesFindTheirEntries)
{
    // An ASSERT ends the test here on a null result, before the next check dereferences the
    // pointer.
    ASSERT_NE(statuses_info().find(255), nullptr);
    EXPECT_EQ(*statuses_info().find(255),
              (StatusInfo{QStringLiteral("NONE"), QStringLiteral("Неверный код"), QStringLiteral("#FFFFFF")}));
    // Compares the pointers, not the contents: the raw code 3 and the member must lead to the same
    // entry.
    EXPECT_EQ(statuses_info().find(3), statuses_info().find(StatusesEnum::ATTENTION));
    EXPECT_EQ(statuses_info().at(3).name, QStringLiteral("«ВНИМАНИЕ»"));
    EXPECT_EQ(statuses_info().at(StatusesEnum::REL_WARNING).color, QStringLiteral("#FF6600"));
    EXPECT_EQ(channels_names().at(255), QStringLiteral("Не указан"));
    EXPECT_EQ(measure_types_info().at(1), (MeasureTypeInfo{QStringLiteral("O"), QStringLiteral("Общий уровень")}));
    // Keys do not follow the member names: C has the key T, while the key C belongs to AMP.
    EXPECT_EQ(units_of_measure_info().at(UnitsOfMeasure::C).key, QStringLiteral("T"));
    EXPECT_EQ(units_of_measure_info().at(UnitsOfMeasure::AMP).key, QStringLiteral("C"));
    EXPECT_EQ(signalization_types_info().at(255).name, QStringLiteral("Не определён"));
    EXPECT_EQ(signalization_types_info().at(SignalizationType::HIGH).key, QStringLiteral("U"));
    EXPECT_EQ(data_types_info().at(DataTypes::PK_PK).key, QStringLiteral("D"));
    EXPECT_EQ(window_types_names().at(2), QStringLiteral("Пользователя"));
    EXPECT_EQ(range_types().at(0).description, QStringLiteral("Всегда для ручного ввода и 1/3 \u2013 спектра"));
    EXPECT_EQ(mean_types_info().at(MeanTypes::NO).description, mean_types_info().at(MeanTypes::EXPONENTIAL).description);
}

TEST(CodeTables, CodesWithoutAnEntry)
{
    // 14 lies just past the run 0 to 13, and 254 just before 255. If the lookup narrowed its
    // argument to an unsigned byte, -1 would become 255 and find an entry.
    for (int code : {14, 100, 254, -1})
        EXPECT_EQ(statuses_info().find(code), nullptr) << code;
    for (int code : {5, 6, 254})
        EXPECT_FALSE(signalization_types_info().contains(code)) << code;
    EXPECT_FALSE(channels_names().contains(2));
    EXPECT_FALSE(measure_mods_names().contains(5));
    EXPECT_FALSE(measure_types_info().contains(7));
    EXPECT_FALSE(spectrum_resolutions().contains(13));
    EXPECT_FALSE(launch_modes_names().contains(2));
    // For a code without an entry find returns null, while at throws.
    EXPECT_THROW(statuses_info().at(14), UnknownCodeError);
}

TEST(CodeTables, ResolutionsAndSampleSizes)
{
    // The first and last values checked are twelve doublings apart: 100 * 4096 = 409600, and for
    // the sample sizes 256 * 4096 = 1048576.
    EXPECT_EQ(spectrum_resolutions().at(0), 100);
    EXPECT_EQ(spectrum_resolutions().at(SpectrumResolutions::R102400), 102400);
    EXPECT_EQ(spectrum_resolutions().at(12), 409600);
    EXPECT_EQ(sample_sizes().at(SampleSizes::S256), 256);
    EXPECT_EQ(sample_sizes().at(12), 1048576);
}

TEST(CodeTables, OnlyTheFrequencyRangeTypeHasNoDescription)
{
    for (const auto& [member, range] : range_types())
        EXPECT_EQ(range.description.isEmpty(), member == RangeTypes::FREQUENCY) << int(member);
}

}  // namespace
}  // namespace tervalis::pellix::description
