// What the report kinds tell their progress: the steps counted before the document is written,
// then every step, measurements without pictures included.

#include "reportfixture.h"

#include "reports/basictableword.h"
#include "reports/basicword.h"
#include "reports/tableseparateword.h"
#include "reports/tableword.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <vector>

namespace tervalis::testing {
namespace {

// The counts begun with, and for each step whether the report file existed yet.
class RecordedProgress : public ReportProgress {
public:
    explicit RecordedProgress(QString path) : path_(std::move(path)) {}

    void begin(int steps) override
    {
        begun.push_back(steps);
        begun_at_step.push_back(done);
        file_at_begin = QFileInfo::exists(path_);
    }
    void step() override { ++done; }

    std::vector<int> begun;
    std::vector<int> begun_at_step;
    bool file_at_begin = true;
    int done = 0;

private:
    QString path_;
};

// The progress of a report once moved with its pictures alone: a first capture specification of
// many measurements without arrays kept the bar at 0 % until it was written, and a report of
// such measurements never moved it at all.
TEST(ReportSteps, EveryKindCountsItsStepsFirstThenTellsEachOne)
{
    ReportFixture f;
    const auto unit = f.add_unit(QStringLiteral("Насос"));
    f.add_diagram(unit, QStringLiteral("D1"));
    const auto first = f.add_point(unit, QStringLiteral("T1"));
    const auto second = f.add_point(unit, QStringLiteral("T2"));
    const auto many = f.add_spec(first, QStringLiteral("S1"));
    for (int i = 0; i < 30; ++i)
        f.add_measurement(many, {QDateTime(QDate(2025, 3, 7), QTime(8, 0, i)), i + 1, {1.5}});
    const auto one = f.add_spec(first, QStringLiteral("S2"));
    f.add_measurement(one, {QDateTime(QDate(2025, 3, 7), QTime(9, 0)), 1, {2.5}});
    f.add_spec(second, QStringLiteral("S3"));  // no measurement

    struct Case {
        const char* name;
        void (*generate)(const ReportRequest&);
        int steps;
    };
    // Basic walk: 3 capture specifications and 31 measurements; value tables: 3 specifications;
    // the table report first draws the diagram.
    const Case cases[] = {
        {"basic", &BasicWordReportGenerator::generate_report, 34},
        {"basic with table", &BasicTableWordReportGenerator::generate_report, 37},
        {"table", &TableWordGenerator::generate_report, 4},
        {"table per unit", &TableSeparateWordGenerator::generate_report, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest request = f.request();
        request.file_path = f.report_path() + QString::fromLatin1(c.name) + QStringLiteral(".docx");
        RecordedProgress progress(request.file_path);
        request.progress = &progress;
        c.generate(request);
        EXPECT_EQ(progress.begun, std::vector<int>{c.steps});
        EXPECT_EQ(progress.begun_at_step, std::vector<int>{0});
        EXPECT_FALSE(progress.file_at_begin);
        EXPECT_EQ(progress.done, c.steps);
    }
}

TEST(ReportSteps, ASelectionCountsOnlyWhatItAccepts)
{
    ReportFixture f;
    const auto unit = f.add_unit(QStringLiteral("Насос"));
    const auto point = f.add_point(unit, QStringLiteral("T1"));
    const auto kept = f.add_spec(point, QStringLiteral("S1"));
    const auto left = f.add_spec(point, QStringLiteral("S2"));
    QStringList keys;
    for (int i = 0; i < 4; ++i) {
        keys << f.add_measurement(kept, {QDateTime(QDate(2025, 3, 7), QTime(8, 0, i)), i + 1, {1.5}});
        f.add_measurement(left, {QDateTime(QDate(2025, 3, 7), QTime(8, 0, i)), i + 1, {1.5}});
    }
    ReportRequest request = f.request();
    request.enabled_specs = QList<std::shared_ptr<BaseCaptureSpecification>>{kept};
    request.enabled_data = DataSelection{{kept.get(), keys.mid(1, 2)}};
    RecordedProgress progress(request.file_path);
    request.progress = &progress;
    BasicWordReportGenerator::generate_report(request);
    EXPECT_EQ(progress.begun, std::vector<int>{3});
    EXPECT_EQ(progress.done, 3);
}

}  // namespace
}  // namespace tervalis::testing
