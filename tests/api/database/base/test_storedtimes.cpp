// How every reader of a stored "datetime" text reads the awkward ones, in the tests' fixed zone
// (Europe/Moscow: the clock skipped 02:00-03:00 on 2011-03-27 and repeated 01:00-02:00 on
// 2014-10-26 and 02:00-03:00 on 2010-10-31).

#include <gtest/gtest.h>

#include "api/database/base/fakes.h"
#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/errors.h"
#include "controls/project_data.h"
#include "dialogs/reports/reportstructure.h"
#include "models/datatable.h"
#include "reports/base.h"
#include "reports/measurementtexts.h"

#include <optional>

using namespace tervalis;
using tervalis::testing::FakeCaptureSpec;
using tervalis::testing::FakeProject;

namespace {

// Equal moments and equal fields (what a view shows), or both invalid.
bool same(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a == b && a.date() == b.date() && a.time() == b.time();
}

// The same, or for a reading in an hour the clock repeats (+04:00 then +03:00) its second time round:
// which one Qt takes depends on the local times converted before.
bool same_or_second_round(const QDateTime& a, const QDateTime& b, bool repeated)
{
    return same(a, b) || (repeated && same(a, QDateTime(b.date(), b.time(), Qt::OffsetFromUTC, 3 * 3600)));
}

QString shown(const QDateTime& value)
{
    return value.isValid() ? value.toString(Qt::ISODateWithMs) + QStringLiteral(" = ") +
                                 value.toUTC().toString(Qt::ISODateWithMs)
                           : QStringLiteral("invalid");
}

QString shown(const ClockTime& value)
{
    return value.is_valid() ? value.date.toString(Qt::ISODate) + QLatin1Char(' ') +
                                  value.time.toString(QStringLiteral("HH:mm:ss.zzz"))
                            : QStringLiteral("invalid");
}

// One stored time for every key.
class TimeProject final : public FakeProject {
public:
    QString text;
    ParameterValue get_data_parameter(const std::shared_ptr<BaseObject>&, const QString&, const QString&) const override
    {
        return text;
    }
};

std::optional<QDateTime> store_time(const QString& text)
{
    try {
        return hdf5::parse_datetime(text);
    } catch (const hdf5::StoreError&) {
        return std::nullopt;
    }
}

std::optional<QDateTime> controller_time(const QString& text)
{
    try {
        return data_time_value(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<ClockTime> report_time(const QString& text)
{
    TimeProject project;
    project.text = text;
    try {
        const QDateTime time = measurement_time(project, std::make_shared<FakeCaptureSpec>(), QStringLiteral("k"));
        EXPECT_EQ(time.timeSpec(), Qt::UTC);
        return ClockTime(time.date(), time.time());
    } catch (const ReportError&) {
        return std::nullopt;
    }
}

}  // namespace

TEST(StoredTimes, EveryReaderAcrossTheAwkwardTexts)
{
    const QDate day(2024, 3, 5);
    const QTime whole(14, 7, 9);
    const auto local = [](QDate d, QTime t) { return QDateTime(d, t); };
    const auto offset = [](QDate d, QTime t, int seconds) { return QDateTime(d, t, Qt::OffsetFromUTC, seconds); };
    const QDate skipped(2011, 3, 27);
    const QDate repeated(2014, 10, 26);
    const QDate repeated_earlier(2010, 10, 31);
    const std::nullopt_t none = std::nullopt;
    const ClockTime no_reading;
    const QDateTime invalid;

    const struct Case {
        const char* text;
        std::optional<QDateTime> store;       // hdf5::parse_datetime; none: throws
        std::optional<QDateTime> controller;  // data_time_value; none: throws
        ClockTime reading;                    // leading_clock_time (the data captions)
        QDateTime dock;                       // parse_data_datetime
        std::optional<ClockTime> period;      // stored_wall_clock, as its fields; none: refused
        std::optional<ClockTime> report;      // measurement_time; none: throws
        bool repeated = false;                // in an hour the clock repeats
    } cases[] = {
        {"2024-03-05T14:07:09", local(day, whole), local(day, whole), {day, whole}, local(day, whole),
         ClockTime{day, whole}, ClockTime{day, whole}},
        // Fractions: six digits as a creation writes them, fewer, more; cut, never rounded.
        {"2024-03-05T14:07:09.123456", local(day, QTime(14, 7, 9, 123)), local(day, QTime(14, 7, 9, 123)),
         {day, whole}, local(day, whole), ClockTime{day, whole}, ClockTime{day, QTime(14, 7, 9, 123)}},
        {"2024-03-05T14:07:09.999999", local(day, QTime(14, 7, 9, 999)), local(day, QTime(14, 7, 9, 999)),
         {day, whole}, local(day, whole), ClockTime{day, whole}, ClockTime{day, QTime(14, 7, 9, 999)}},
        {"2024-03-05T14:07:09.5", local(day, QTime(14, 7, 9, 500)), local(day, QTime(14, 7, 9, 500)),
         {day, whole}, local(day, whole), ClockTime{day, whole}, ClockTime{day, QTime(14, 7, 9, 500)}},
        {"2024-03-05T14:07:09.1239999", local(day, QTime(14, 7, 9, 123)), local(day, QTime(14, 7, 9, 123)),
         {day, whole}, local(day, whole), ClockTime{day, whole}, ClockTime{day, QTime(14, 7, 9, 123)}},
        {"2024-03-05T14:07:09.000999", local(day, whole), local(day, whole), {day, whole}, local(day, whole),
         ClockTime{day, whole}, ClockTime{day, whole}},
        {"2024-03-05 14:07:09", local(day, whole), local(day, whole), no_reading, invalid, ClockTime{day, whole},
         ClockTime{day, whole}},
        // Zones: the moment keeps them, the clock readings drop them.
        {"2024-03-05T14:07:09Z", QDateTime(day, whole, Qt::UTC), QDateTime(day, whole, Qt::UTC), {day, whole},
         local(day, whole), ClockTime{day, whole}, ClockTime{day, whole}},
        {"2024-03-05T14:07:09+05:00", offset(day, whole, 5 * 3600), offset(day, whole, 5 * 3600), {day, whole},
         local(day, whole), ClockTime{day, whole}, ClockTime{day, whole}},
        {"2024-03-05T14:07:09.250-0130", offset(day, QTime(14, 7, 9, 250), -5400),
         offset(day, QTime(14, 7, 9, 250), -5400), {day, whole}, local(day, whole), ClockTime{day, whole},
         ClockTime{day, QTime(14, 7, 9, 250)}},
        // An hour the local clock skips.
        {"2011-03-27T02:30:00", invalid, local(skipped, QTime(3, 30)), {skipped, QTime(2, 30)},
         offset(skipped, QTime(2, 30), 3 * 3600), ClockTime{skipped, QTime(2, 30)},
         ClockTime{skipped, QTime(2, 30)}},
        {"2011-03-27T02:30:00.250", invalid, local(skipped, QTime(3, 30, 0, 250)), {skipped, QTime(2, 30)},
         offset(skipped, QTime(2, 30), 3 * 3600), ClockTime{skipped, QTime(2, 30)},
         ClockTime{skipped, QTime(2, 30, 0, 250)}},
        {"2011-03-27T01:59:59", local(skipped, QTime(1, 59, 59)), local(skipped, QTime(1, 59, 59)),
         {skipped, QTime(1, 59, 59)}, local(skipped, QTime(1, 59, 59)), ClockTime{skipped, QTime(1, 59, 59)},
         ClockTime{skipped, QTime(1, 59, 59)}},
        // Hours the local clock repeats: the first time round.
        {"2014-10-26T01:30:00", offset(repeated, QTime(1, 30), 4 * 3600), offset(repeated, QTime(1, 30), 4 * 3600),
         {repeated, QTime(1, 30)}, offset(repeated, QTime(1, 30), 4 * 3600), ClockTime{repeated, QTime(1, 30)},
         ClockTime{repeated, QTime(1, 30)}, true},
        {"2010-10-31T02:30:00", offset(repeated_earlier, QTime(2, 30), 4 * 3600),
         offset(repeated_earlier, QTime(2, 30), 4 * 3600), {repeated_earlier, QTime(2, 30)},
         offset(repeated_earlier, QTime(2, 30), 4 * 3600), ClockTime{repeated_earlier, QTime(2, 30)},
         ClockTime{repeated_earlier, QTime(2, 30)}, true},
        // Texts that are no stored time, or only start like one.
        {"2024-03-05T14:07:09.", none, none, {day, whole}, local(day, whole), none, none},
        {"2024-03-05T14:07:09xyz", none, none, {day, whole}, local(day, whole), none, none},
        {"2024-03-05T14:07:09+3", none, none, {day, whole}, local(day, whole), none, none},
        {"2024-03-05T24:00:00", none, local(QDate(2024, 3, 6), QTime(0, 0)), no_reading, invalid, none, none},
        {"2024-03-05T14:07:09\n", local(day, whole), local(day, whole), {day, whole}, local(day, whole),
         ClockTime{day, whole}, ClockTime{day, whole}},
        {"2024-03-05T14:07:09+99:99", offset(day, whole, (99 * 60 + 99) * 60), none, {day, whole}, local(day, whole), ClockTime{day, whole},
         ClockTime{day, whole}},
        {"2024-03-05T14:07", none, none, no_reading, invalid, none, none},
        {"2023-02-29T14:07:09", none, none, no_reading, invalid, none, none},
        {"2024-13-05T14:07:09", none, none, no_reading, invalid, none, none},
        {"+024-03-05T14:07:09", none, none, no_reading, invalid, none, none},
        {"", none, none, no_reading, invalid, none, none},
        {"yesterday", none, none, no_reading, invalid, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::optional<QDateTime> store = store_time(text);
        ASSERT_EQ(store.has_value(), c.store.has_value());
        if (store) {
            EXPECT_TRUE(same_or_second_round(*store, *c.store, c.repeated)) << shown(*store).toStdString();
        }
        const std::optional<QDateTime> controller = controller_time(text);
        ASSERT_EQ(controller.has_value(), c.controller.has_value());
        if (controller) {
            EXPECT_TRUE(same_or_second_round(*controller, *c.controller, c.repeated)) << shown(*controller).toStdString();
        }
        EXPECT_EQ(leading_clock_time(text), c.reading) << shown(leading_clock_time(text)).toStdString();
        EXPECT_TRUE(same_or_second_round(parse_data_datetime(text), c.dock, c.repeated)) << shown(parse_data_datetime(text)).toStdString();
        const std::optional<qint64> period = stored_wall_clock(text);
        ASSERT_EQ(period.has_value(), c.period.has_value());
        if (period) {
            EXPECT_EQ(*period, wall_clock(c.period->date, c.period->time));
        }
        const std::optional<ClockTime> report = report_time(text);
        ASSERT_EQ(report.has_value(), c.report.has_value());
        if (report) {
            EXPECT_EQ(*report, *c.report) << shown(*report).toStdString();
        }
    }
    // Digits of another script are no digits of the stored form.
    const QString arabic = QStringLiteral("٢٠٢٤-03-05T14:07:09");
    EXPECT_FALSE(store_time(arabic));
    EXPECT_FALSE(controller_time(arabic));
    EXPECT_FALSE(leading_clock_time(arabic).is_valid());
    EXPECT_FALSE(stored_wall_clock(arabic));
    EXPECT_FALSE(report_time(arabic));
}
