// The four report kinds opened by other programs: python-docx and LibreOffice. Each check is
// skipped, saying so, where its program is not installed.
#include "reportfixture.h"

#include "reports/basictableword.h"
#include "reports/basicword.h"
#include "reports/tableseparateword.h"
#include "reports/tableword.h"
#include "support/testing.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tervalis::testing {
namespace {

// Writes one report of each kind from the same small project before each test, so the tests read
// fresh files and share nothing.
class ExternalReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto unit = f.add_unit(QStringLiteral("Насос"), QStringLiteral("Главный насос"));
        f.add_diagram(unit, QStringLiteral("Вид"));
        const auto point = f.add_point(unit, QStringLiteral("T1"));
        CaptureSpecOptions alerting = spec_options(1);
        // Only the first level is enabled, at 5.0. The measurement of 6.5 lies above it, which
        // gives the alarm word looked for in the summary table and in the PDF text.
        alerting.alert_type = 1;
        alerting.alert_levels_enabled = {true, false, false, false};
        alerting.alert_levels = {5.0f, 0.0f, 0.0f, 0.0f};
        const auto level = f.add_spec(point, QStringLiteral("S1"), alerting);
        f.add_measurement(level, {at(7, 9, 5, 2), 1, {6.5}, true});
        const auto spectrum = f.add_spec(point, QStringLiteral("S2"), spec_options(5));
        f.add_measurement(spectrum, {at(7, 10), 2, {1.25}, true});
        const auto second = f.add_point(unit, QStringLiteral("T2"));
        // Taken without arrays, unlike the two above, so it adds no plot to the reports.
        f.add_measurement(f.add_spec(second, QStringLiteral("S3"), spec_options(1)), {at(7, 11), 3, {2.0}, false});

        for (const ReportKind& kind : report_kinds()) {
            ReportRequest request = f.request();
            // Numbered by the paths gathered so far, report0 to report3, so an index into `paths`
            // is also the index of the kind in report_kinds().
            request.file_path = dir.filePath(QStringLiteral("report%1.docx").arg(paths.size()));
            kind.generate_report(request);
            paths.append(request.file_path);
        }
    }

    ReportFixture f;
    QTemporaryDir dir;
    QStringList paths;  // basic, basic with table, table, separate tables
};

// Needs no other program, so it still runs where the other two tests are skipped.
TEST_F(ExternalReaders, EveryPackageIsWhole)
{
    for (const QString& path : paths)
        EXPECT_EQ(package_problems(read_docx(path)), QStringList()) << path.toStdString();
}

TEST_F(ExternalReaders, PythonDocxReadsHeadingsStylesTablesMergesAndPictures)
{
    // An empty optional means that the reader could not be used, which is a skip and not a
    // failure.
    const std::optional<QJsonObject> summaries = python_docx_summaries(paths);
    if (!summaries)
        GTEST_SKIP() << "python3-docx is not installed";
    const QJsonObject& all = *summaries;
    // One summary per report, keyed by its path. The lookups below yield empty values for an
    // absent key, so the count is settled first.
    ASSERT_EQ(all.size(), 4);

    const QJsonObject basic = all.value(paths[0]).toObject();
    const QJsonArray paragraphs = basic.value(QStringLiteral("paragraphs")).toArray();
    // A paragraph is given as a pair of style name and text.
    EXPECT_EQ(paragraphs.at(0).toArray(),
              QJsonArray({QStringLiteral("Custom Title"), QStringLiteral("Протокол измерений №____")}));
    EXPECT_EQ(paragraphs.at(2).toArray().at(1).toString(), QStringLiteral("База данных: Цех 1"));
    EXPECT_EQ(paragraphs.at(3).toArray().at(1).toString(), QStringLiteral("Агрегат: Насос\nГлавный насос"));
    // Index 4 is passed over because it holds the diagram's picture, and the caption follows it.
    EXPECT_EQ(paragraphs.at(5).toArray(), QJsonArray({QStringLiteral("Picture Name"), QStringLiteral("Диаграмма Вид")}));
    const QJsonObject styles = basic.value(QStringLiteral("styles")).toObject();
    EXPECT_EQ(styles.value(QStringLiteral("Normal")).toObject().value(QStringLiteral("font")).toString(),
              QStringLiteral("Times New Roman"));
    EXPECT_EQ(styles.value(QStringLiteral("Normal")).toObject().value(QStringLiteral("size")).toDouble(), 11.0);
    for (const char* name : {"Large Paragraph", "Custom Title", "Picture Name"}) {
        const QJsonObject style = styles.value(QString::fromLatin1(name)).toObject();
        // Without a base style nothing is inherited, so each of the three has to name its font
        // itself.
        EXPECT_TRUE(style.value(QStringLiteral("base")).isNull()) << name;
        EXPECT_EQ(style.value(QStringLiteral("font")).toString(), QStringLiteral("Times New Roman")) << name;
    }
    const QJsonArray pictures = basic.value(QStringLiteral("pictures")).toArray();
    // One diagram and the plots of the two measurements with arrays.
    ASSERT_EQ(pictures.size(), 3);
    // Sizes are in EMU, 36000 to the millimetre: 120 * 36000 = 4320000 and 90 * 36000 = 3240000.
    // Index 0 is the diagram, so index 1 is the first plot.
    EXPECT_EQ(pictures.at(1).toArray(), QJsonArray({4320000, 3240000}));  // 120 x 90 mm
    EXPECT_EQ(basic.value(QStringLiteral("header_paragraphs")).toInt(), 0);
    const QJsonArray header = basic.value(QStringLiteral("header_tables")).toArray();
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header.at(0).toObject().value(QStringLiteral("cells")).toArray().at(0).toArray(),
              QJsonArray({QStringLiteral("plant.tvp"), QStringLiteral("07.03.2025 09:05:02")}));
    const QJsonArray page = basic.value(QStringLiteral("page")).toArray();
    // The page width is stored in whole twips, and 11906 of them are 210.01 mm, hence the
    // tolerance.
    EXPECT_NEAR(page.at(0).toDouble(), 210.0, 0.1);
    EXPECT_NEAR(page.at(4).toDouble(), 2.0, 0.01);
    const QJsonObject settings = basic.value(QStringLiteral("tables")).toArray().at(0).toObject();
    EXPECT_EQ(settings.value(QStringLiteral("rows")).toInt(), 4);
    EXPECT_EQ(settings.value(QStringLiteral("cols")).toInt(), 2);

    // The summary is the last table of this kind, after the settings tables.
    const QJsonObject summary =
        all.value(paths[1]).toObject().value(QStringLiteral("tables")).toArray().last().toObject();
    EXPECT_EQ(summary.value(QStringLiteral("style")).toString(), QStringLiteral("Table Grid"));
    EXPECT_EQ(summary.value(QStringLiteral("rows")).toInt(), 4);
    // Pairs of row and column that continue the cell above. Rows 1 to 3 share the unit, and rows 1
    // and 2 also the point T1, while row 3 starts T2 and so is merged in column 0 only.
    EXPECT_EQ(summary.value(QStringLiteral("merged_above")).toArray(),
              QJsonArray({QJsonArray({2, 0}), QJsonArray({2, 1}), QJsonArray({3, 0})}));
    const QJsonArray cells = summary.value(QStringLiteral("cells")).toArray();
    EXPECT_EQ(cells.at(1).toArray().at(0).toString(), QStringLiteral("Насос"));
    EXPECT_EQ(cells.at(1).toArray().at(4).toString(), QStringLiteral("авария"));

    // This kind opens with an empty paragraph, and its tables have no unit column, which leaves
    // four.
    const QJsonObject separate = all.value(paths[3]).toObject();
    EXPECT_EQ(separate.value(QStringLiteral("paragraphs")).toArray().at(0).toArray().at(1).toString(), QString());
    EXPECT_EQ(separate.value(QStringLiteral("tables")).toArray().at(0).toObject().value(QStringLiteral("cols")).toInt(),
              4);
}

TEST_F(ExternalReaders, LibreOfficeTurnsTheFourIntoPdf)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (soffice.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";

    QProcess convert;
    convert.setWorkingDirectory(dir.path());
    // A profile inside the temporary directory keeps this run apart from a LibreOffice already
    // open under the user's own profile, which would otherwise take over the call.
    convert.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.path() +
                                           QStringLiteral("/profile"),
                                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                       QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path()} +
                              paths);
    // One call converts the four files, so the limit of four minutes covers them together.
    ASSERT_TRUE(convert.waitForFinished(240000)) << "soffice did not finish";
    const QString log = QString::fromUtf8(convert.readAllStandardOutput() + convert.readAllStandardError());

    QStringList texts;
    for (const QString& path : paths) {
        // The output goes to the same directory under the same base name, so only the extension
        // changes. The converter's log is shown when the file is absent.
        const QString pdf = QString(path).replace(QStringLiteral(".docx"), QStringLiteral(".pdf"));
        ASSERT_TRUE(QFileInfo::exists(pdf)) << "no PDF from " << path.toStdString() << ": " << log.toStdString();
        QProcess text;
        // The last argument "-" sends the text to standard output, and the encoding is named to
        // match fromUtf8 below.
        text.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        texts.append(QString::fromUtf8(text.readAllStandardOutput()));
    }
    // The title, the database line and the page header must survive in each PDF. The checks after
    // the loop take wording particular to one report.
    for (const QString& text : texts) {
        EXPECT_TRUE(text.contains(QStringLiteral("Протокол измерений №____"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("База данных: Цех 1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("plant.tvp"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("07.03.2025 09:05:02"))) << text.toStdString();
    }
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Агрегат: Насос")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Результаты измерений:")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Сигнализация: авария")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Таблица")));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("Диаграммы")));
    EXPECT_TRUE(texts[3].contains(QStringLiteral("Агрегат Насос")));
}

}  // namespace
}  // namespace tervalis::testing
