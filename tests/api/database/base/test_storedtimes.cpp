// The two meanings of a stored "datetime" text, and every reader built on them, across the awkward
// texts, in the tests' fixed zone (Europe/Moscow: the clock skipped 02:00-03:00 on 2011-03-27 and
// repeated 01:00-02:00 on 2014-10-26 and 02:00-03:00 on 2010-10-31).

#include <gtest/gtest.h>

#include "api/database/base/datetime.h"
#include "api/database/base/fakes.h"
#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/errors.h"
#include "controls/project_data.h"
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

ClockTime report_time(const QString& text)
{
    TimeProject project;
    project.text = text;
    try {
        return measurement_time(project, std::make_shared<FakeCaptureSpec>(), QStringLiteral("k"));
    } catch (const ReportError&) {
        return {};
    }
}

// The moment and the clock reading of one text, and every reader of the one or the other.
void check(const QString& text, const std::optional<QDateTime>& moment, const ClockTime& clock)
{
    const std::optional<QDateTime> read = stored_date_time(text);
    ASSERT_EQ(read.has_value(), moment.has_value());
    if (read) {
        EXPECT_TRUE(same(*read, *moment)) << shown(*read).toStdString();
    }
    EXPECT_EQ(stored_clock_time(text), clock) << shown(stored_clock_time(text)).toStdString();
    // The store's getters and the controller's times: the moment, or their error.
    const std::optional<QDateTime> store = store_time(text);
    const std::optional<QDateTime> controller = controller_time(text);
    ASSERT_EQ(store.has_value(), moment.has_value());
    ASSERT_EQ(controller.has_value(), moment.has_value());
    if (moment) {
        EXPECT_TRUE(same(*store, *moment)) << shown(*store).toStdString();
        EXPECT_TRUE(same(*controller, *moment)) << shown(*controller).toStdString();
    }
    // The reports: the clock reading, or their error.
    EXPECT_EQ(report_time(text), clock);
    // The Data dock: the reading to the second as local time, its fields as written.
    const QDateTime dock = clock.whole_second().local_time();
    EXPECT_EQ(dock.isValid(), clock.is_valid());
    if (clock.is_valid()) {
        EXPECT_EQ(ClockTime(dock.date(), dock.time()), clock.whole_second()) << shown(dock).toStdString();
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

    const struct Case {
        const char* text;
        std::optional<QDateTime> moment;  // none: refused
        ClockTime clock;                  // invalid: refused
    } cases[] = {
        {"2024-03-05T14:07:09", local(day, whole), {day, whole}},
        // Fractions: six digits as a creation writes them, fewer, more; cut, never rounded.
        {"2024-03-05T14:07:09.123456", local(day, QTime(14, 7, 9, 123)), {day, QTime(14, 7, 9, 123)}},
        {"2024-03-05T14:07:09.999999", local(day, QTime(14, 7, 9, 999)), {day, QTime(14, 7, 9, 999)}},
        {"2024-03-05T14:07:09.5", local(day, QTime(14, 7, 9, 500)), {day, QTime(14, 7, 9, 500)}},
        {"2024-03-05T14:07:09.1239999", local(day, QTime(14, 7, 9, 123)), {day, QTime(14, 7, 9, 123)}},
        {"2024-03-05T14:07:09.000999", local(day, whole), {day, whole}},
        {"2024-03-05 14:07:09", local(day, whole), {day, whole}},
        {"2024-03-05T14:07:09\n", local(day, whole), {day, whole}},
        // Zones: the moment keeps them, the clock reading drops them.
        {"2024-03-05T14:07:09Z", QDateTime(day, whole, Qt::UTC), {day, whole}},
        {"2024-03-05T14:07:09+05:00", offset(day, whole, 5 * 3600), {day, whole}},
        {"2024-03-05T14:07:09.250-0130", offset(day, QTime(14, 7, 9, 250), -5400), {day, QTime(14, 7, 9, 250)}},
        // An hour the local clock skips: the fields at the offset before.
        {"2011-03-27T02:30:00", offset(skipped, QTime(2, 30), 3 * 3600), {skipped, QTime(2, 30)}},
        {"2011-03-27T02:30:00.250", offset(skipped, QTime(2, 30, 0, 250), 3 * 3600), {skipped, QTime(2, 30, 0, 250)}},
        {"2011-03-27T01:59:59", local(skipped, QTime(1, 59, 59)), {skipped, QTime(1, 59, 59)}},
        {"2011-03-27T03:00:00", offset(skipped, QTime(3, 0), 4 * 3600), {skipped, QTime(3, 0)}},
        // Hours the local clock repeats: the first time round.
        {"2014-10-26T01:30:00", offset(repeated, QTime(1, 30), 4 * 3600), {repeated, QTime(1, 30)}},
        {"2014-10-26T02:00:00", offset(repeated, QTime(2, 0), 3 * 3600), {repeated, QTime(2, 0)}},
        {"2010-10-31T02:30:00", offset(repeated_earlier, QTime(2, 30), 4 * 3600), {repeated_earlier, QTime(2, 30)}},
        // Texts that are no stored time, or only start like one.
        {"2024-03-05T14:07:09.", none, no_reading},
        {"2024-03-05T14:07:09xyz", none, no_reading},
        {"2024-03-05T14:07:09+3", none, no_reading},
        {"2024-03-05T14:07:09+99:99", none, no_reading},
        {"2024-03-05T14:07:09+24:00", none, no_reading},
        {"2024-03-05T24:00:00", none, no_reading},
        {"2024-03-05T14:07", none, no_reading},
        {"2023-02-29T14:07:09", none, no_reading},
        {"2024-13-05T14:07:09", none, no_reading},
        {"+024-03-05T14:07:09", none, no_reading},
        {"2024-03-05T14:07:09\n\n", none, no_reading},
        {"", none, no_reading},
        {"yesterday", none, no_reading},
    };
    // Also where a batch takes local offsets by the day: the same moments, also on the days the
    // offset changes.
    for (const bool by_day : {false, true}) {
        SCOPED_TRACE(by_day ? "offsets by the day" : "offsets by the moment");
        std::optional<DayOffsets> offsets;
        if (by_day)
            offsets.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            check(QString::fromLatin1(c.text), c.moment, c.clock);
        }
    }
    // Digits of another script are no digits of the stored form.
    SCOPED_TRACE("Arabic-Indic digits");
    check(QStringLiteral("٢٠٢٤-03-05T14:07:09"), none, no_reading);
}

// Which offset Qt gives a local time in a repeated hour follows the local times converted before.
TEST(StoredTimes, ARepeatedHourReadsTheSameWhateverWasReadBefore)
{
    const QString repeated = QStringLiteral("2014-10-26T01:30:00");
    for (const char* before : {"2014-07-26T01:30:00", "2014-12-26T01:30:00"}) {
        SCOPED_TRACE(before);
        data_time_value(QString::fromLatin1(before));
        EXPECT_EQ(data_time_value(repeated).offsetFromUtc(), 4 * 3600);
        QDateTime(QDate(2014, 12, 26), QTime(1, 30)).offsetFromUtc();
        EXPECT_EQ(stored_clock_time(repeated).local_time().offsetFromUtc(), 4 * 3600);
        EXPECT_EQ(hdf5::parse_datetime(repeated).offsetFromUtc(), 4 * 3600);
    }
}
