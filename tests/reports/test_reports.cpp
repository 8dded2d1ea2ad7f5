/*
 * Writes reports from small projects built by ReportFixture, reads the .docx files back as
 * ReadDocument and compares their outline, tables, styles and package with exact texts. A test
 * first fills the project, then calls f.write, which generates and rereads in one go, so changes
 * to stored data between two writes show up in the second. Pictures go through f.pictures, which
 * records the calls and can be told to fail. The parameterized suites derive from the same fixture
 * and differ only in the options they store. Tests of failures call a generator directly over an
 * old file and check that it is left alone.
 */
#include "reportfixture.h"

#include "reports/basictableword.h"
#include "reports/basicword.h"
#include "reports/tableseparateword.h"
#include "reports/tableword.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace tervalis::testing {
namespace {

// These three lines open the reports and are compared as whole paragraphs, so a change of wording
// in the generators has to be made here too.
const QString TITLE = QStringLiteral("Протокол измерений №____");
const QString MEASURED_BY = QStringLiteral("Измерения проводил: ") + QString(66, u'_');
const QString DATABASE_LINE = QStringLiteral("База данных: Цех 1");

// Empty parts are kept: "a\n" gives two entries and an empty text one. The line counts below rely
// on that.
QStringList lines_of(const QString& text)
{
    return text.split(u'\n');
}

// The test framework builds a new fixture object for each test, so no project or file carries over
// from one to the next.
class Reports : public ::testing::Test {
protected:
    // The reference goes to the object that the request points at, not to the temporary request
    // itself.
    const PellixDescription& description() { return *f.request().pellix_description; }
    QString first_value_name(int capt_type, int range_type = 0)
    {
        // Looked up by capture type, then by range type. The first name is dereferenced, so
        // callers must pick a combination that has one.
        return description().parameters_dict.at(capt_type).range_types.at(range_type).values_names[0]->name;
    }
    // The second paragraph (after the cell's empty first one) of a settings table cell.
    static QString settings_cell(const ReadDocument& document, int row)
    {
        // Reads the value column of the first table. A cell without exactly two paragraphs comes
        // back marked "<shape>", so the comparison fails showing the content instead of reading
        // past the end.
        const ReadCell& cell = document.tables().at(0)->rows.at(std::size_t(row)).at(1);
        return cell.paragraphs.size() == 2 ? cell.paragraphs[1].text() : QStringLiteral("<shape>") + cell.text();
    }
    static QStringList row_texts(const ReadTable& table, int row)
    {
        QStringList texts;
        for (const ReadCell& cell : table.rows.at(std::size_t(row)))
            texts.append(cell.text());
        return texts;
    }
    // "restart" is the top cell of a vertical merge, "continue" a cell joined to the one above,
    // and an empty string a cell on its own.
    static QStringList row_merges(const ReadTable& table, int row)
    {
        QStringList merges;
        for (const ReadCell& cell : table.rows.at(std::size_t(row)))
            merges.append(cell.merge);
        return merges;
    }

    ReportFixture f;
};

// Other tests take a kind by its index in this list, so the order is part of what callers depend
// on.
TEST_F(Reports, KindsAreListedInTheDialogsOrder)
{
    const QList<ReportKind> kinds = report_kinds();
    ASSERT_EQ(kinds.size(), 4);
    EXPECT_EQ(kinds[0].name, QStringLiteral("Word базовый"));
    EXPECT_EQ(kinds[1].name, QStringLiteral("Word базовый с таблицей"));
    EXPECT_EQ(kinds[2].name, QStringLiteral("Word таблица"));
    EXPECT_EQ(kinds[3].name, QStringLiteral("Word таблица разделенная"));
    EXPECT_EQ(kinds[1].image_name, QStringLiteral("basicWord.jpg"));
    EXPECT_EQ(kinds[2].image_name, QStringLiteral("tableWord.png"));
    EXPECT_EQ(kinds[3].image_name, QStringLiteral("tableSeparateWord.png"));
    for (const ReportKind& kind : kinds)
        EXPECT_EQ(kind.file_extension, QStringLiteral("docx"));
    // Compares the function pointers, which ties the last entry to its generator and not merely to
    // its name.
    EXPECT_EQ(kinds[3].generate_report, &TableSeparateWordGenerator::generate_report);
}

// One project with the cases side by side: a measurement with values and arrays, one with neither,
// one whose specification has no alert type, and a specification without measurements.
TEST_F(Reports, BasicReportWalksUnitsDiagramsPointsAndSpecifications)
{
    const auto unit = f.add_unit(QStringLiteral("Насос"), QStringLiteral("Главный"));
    f.add_diagram(unit, QStringLiteral("Вид"));
    // The note is a single space. It is not trimmed, so the point's heading still gets a second
    // line.
    const auto point = f.add_point(unit, QStringLiteral("T1"), QStringLiteral(" "));
    CaptureSpecOptions overall = spec_options(1);
    overall.alert_type = 1;
    const auto level = f.add_spec(point, QStringLiteral("S1"), overall);
    // The middle value is absent. Its line is left out and the third value keeps its own name, so
    // the text has names[0] and names[2].
    const QString k1 = f.add_measurement(level, {at(7, 9, 5, 2), 1, {4.25, std::nullopt, 7.0}, true});
    // Without values only the time and the alarm line remain, and without arrays no plot is drawn.
    const QString k2 = f.add_measurement(level, {at(8, 10), 2, {}, false});
    const auto spectrum = f.add_spec(point, QStringLiteral("S2"), spec_options(5));
    const QString k3 = f.add_measurement(spectrum, {at(9, 11), 3, {1.0}, true});
    // Without measurements the heading and the settings table are still written, but no results
    // heading follows.
    f.add_spec(point, QStringLiteral("S3"), spec_options(1));

    const ReadDocument document = f.write(&BasicWordReportGenerator::generate_report);
    EXPECT_EQ(package_problems(document), QStringList());
    const auto& names = description().parameters_dict.at(1).range_types.at(0).values_names;
    const QString spectrum_first = first_value_name(5);
    // Each picture is listed by its size and each table by rows and columns. An empty paragraph
    // closes every measurement, with or without a plot.
    EXPECT_EQ(document.outline(),
              QStringList({TITLE,
                           MEASURED_BY,
                           DATABASE_LINE,
                           QStringLiteral("Агрегат: Насос\nГлавный"),
                           QStringLiteral("<picture 131.2 x 99.7 mm>"),
                           QStringLiteral("Диаграмма Вид"),
                           QStringLiteral("Точка: T1\n "),
                           QStringLiteral("Замер: S1"),
                           QStringLiteral("<table 4 x 2>"),
                           QStringLiteral("Результаты измерений:"),
                           QStringLiteral("07.03.25 09:05:02\n%1: 4.25\n%2: 7.00\nСигнализация: норма")
                               .arg(names[0]->name, names[2]->name),
                           QStringLiteral("<picture 120 x 90 mm>"),
                           QString(),
                           QStringLiteral("08.03.25 10:00:00\nСигнализация: норма"),
                           QString(),
                           QStringLiteral("Замер: S2"),
                           QStringLiteral("<table 4 x 2>"),
                           QStringLiteral("Результаты измерений:"),
                           QStringLiteral("09.03.25 11:00:00\n%1: 1.00\nСигнализация: нет информации").arg(spectrum_first),
                           QStringLiteral("<picture 120 x 90 mm>"),
                           QString(),
                           QStringLiteral("Замер: S3"),
                           QStringLiteral("<table 4 x 2>")}));
    // Capture type 1 is drawn as a waveform and type 5 as a spectrum, in the order of the
    // document. The second measurement causes no call at all.
    EXPECT_EQ(f.pictures.calls, QStringList({QStringLiteral("diagram Вид"), QStringLiteral("plot S1 %1 waveform").arg(k1),
                                             QStringLiteral("plot S2 %1 spectrum").arg(k3)}));
    Q_UNUSED(k2);

    // Forms of the paragraphs: styles, alignment, indents, bold 14 pt first runs.
    const auto& body = document.body;
    // The body has the same order as the outline above, so the indexes match its entries.
    EXPECT_EQ(body[0].paragraph.style, QStringLiteral("CustomTitle"));
    EXPECT_EQ(body[0].paragraph.alignment, QStringLiteral("center"));
    EXPECT_TRUE(body[2].paragraph.runs.at(0).bold);
    // Sizes are stored in half points: 28 is 14 pt.
    EXPECT_EQ(body[2].paragraph.runs.at(0).half_points, 28);
    // The indent grows by 357 twips per level: 357 for the unit, 714 for the point and 1071 for
    // the specification.
    EXPECT_EQ(body[3].paragraph.indent, 357);
    EXPECT_TRUE(body[3].paragraph.runs.at(0).bold);
    EXPECT_FALSE(body[3].paragraph.runs.at(1).bold);
    EXPECT_EQ(body[4].paragraph.alignment, QStringLiteral("center"));
    EXPECT_EQ(body[5].paragraph.style, QStringLiteral("PictureName"));
    EXPECT_EQ(body[5].paragraph.alignment, QStringLiteral("center"));
    EXPECT_EQ(body[6].paragraph.indent, 714);
    EXPECT_EQ(body[7].paragraph.indent, 1071);
    EXPECT_EQ(body[9].paragraph.style, QStringLiteral("CustomTitle"));
    EXPECT_TRUE(body[9].paragraph.runs.at(0).bold);
    EXPECT_EQ(body[10].paragraph.alignment, QString());
    EXPECT_EQ(body[11].paragraph.alignment, QStringLiteral("center"));
    // The text area is 11906 - 567 - 1134 = 10205 twips wide. Halved and rounded down that is 5102
    // for each column.
    EXPECT_EQ(body[8].table.grid, std::vector<qint64>({5102, 5102}));
    EXPECT_EQ(body[8].table.style, QString());
    EXPECT_EQ(body[8].table.cant_split, std::vector<bool>(4, true));  // the settings keep whole
    EXPECT_EQ(body[8].table.header, std::vector<bool>(4, false));

    // Page, header and styles.
    EXPECT_EQ(document.section, QStringLiteral("pgSz 11906 16838; pgMar 567 567 567 1134"));
    // The page header is one table and nothing else: the project's file name on the left, the time
    // on the right.
    ASSERT_EQ(document.header.size(), 1u);
    ASSERT_TRUE(document.header[0].is_table);
    const ReadTable& header = document.header[0].table;
    EXPECT_EQ(header.grid, std::vector<qint64>({5102, 5102}));
    EXPECT_EQ(row_texts(header, 0), QStringList({QStringLiteral("plant.tvp"), QStringLiteral("07.03.2025 09:05:02")}));
    EXPECT_EQ(header.rows[0][0].paragraphs[0].alignment, QStringLiteral("left"));
    EXPECT_EQ(header.rows[0][1].paragraphs[0].alignment, QStringLiteral("right"));
    EXPECT_EQ(header.rows[0][1].paragraphs[0].style, QStringLiteral("LargeParagraph"));
    const QString styles = QString::fromUtf8(document.parts.value(QStringLiteral("word/styles.xml")));
    for (const char* name : {"Large Paragraph", "Custom Title", "Picture Name"})
        EXPECT_TRUE(styles.contains(QStringLiteral("w:customStyle=\"1\" w:styleId=\"%1\"><w:name w:val=\"%2\"/>")
                                        .arg(QString::fromLatin1(name).remove(u' '), QString::fromLatin1(name))))
            << name;
    EXPECT_EQ(styles.count(QStringLiteral("w:basedOn")), 1);  // only "Table Grid" has a base
    // 240 with the rule "auto" means single line spacing, here without space after the paragraph.
    EXPECT_TRUE(styles.contains(QStringLiteral("<w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>")));
}

// Lines that do not apply are left out of the first row, but the four rows of the table stay.
TEST_F(Reports, SettingsTableOfAnEntryWithoutResolutionAveragingOrParameters)
{
    const auto point = f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P"));
    f.add_spec(point, QStringLiteral("M"), spec_options(0, 6));
    f.add_spec(point, QStringLiteral("T"), spec_options(7, 5));
    const ReadDocument document = f.write(&BasicWordReportGenerator::generate_report);
    for (const ReadTable* table : document.tables()) {
        // Three lines remain. With averaging there would be two more, and with a resolution one
        // more.
        EXPECT_EQ(lines_of(table->rows[0][1].paragraphs.at(1).text()).size(), 3);
        EXPECT_TRUE(table->rows[0][1].paragraphs.at(1).text().startsWith(QStringLiteral("Тип замера: ")));
        // The bar separates the cell's empty first paragraph from the second. The two line breaks
        // are what three empty parameter slots leave when joined.
        EXPECT_EQ(table->rows[1][1].text(), QStringLiteral("|\n\n"));
        EXPECT_EQ(row_texts(*table, 2), QStringList({QStringLiteral("|Пределы достоверности"),
                                                     QStringLiteral("|Нижний: Отключен\nВерхний: Отключен")}));
        EXPECT_EQ(table->rows[3][0].text(), QStringLiteral("|Сигнализация"));
    }
}

// The line counts state the rule: one alert line for type 0, otherwise the type, two relative
// levels and one line for each level the type names.
struct SettingsCase {
    const char* what;
    int capt_type;
    int alert_type;
    int resolution;
    int alert_lines;
    int settings_lines;
    const char* resolution_value;  // last text of the resolution line; "" for none
};

class SettingsTable : public Reports, public ::testing::WithParamInterface<SettingsCase> {};

// The four levels are all enabled, so the number of alert lines depends only on how many the alert
// type names. Type 1 names three, 1 + 2 + 3 = 6, and type 3 names four, 1 + 2 + 4 = 7.
TEST_P(SettingsTable, WritesOneLinePerSettingAndNamedLevel)
{
    const SettingsCase c = GetParam();
    CaptureSpecOptions options = spec_options(c.capt_type);
    options.alert_type = c.alert_type;
    options.capt_resolution_type = c.resolution;
    options.alert_levels_enabled = {true, true, true, true};
    options.alert_levels = {10.0f, 0.5f, -2.5f, 1.0f};
    options.min_valid_enabled = true;
    // Only the lower limit is enabled, so the same cell shows a printed number and the word for a
    // limit that is off.
    options.min_valid_value = 0.1f;
    f.add_spec(f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P")), QStringLiteral("S"), options);
    const ReadDocument document = f.write(&BasicWordReportGenerator::generate_report);

    const QStringList alerts = lines_of(settings_cell(document, 3));
    EXPECT_EQ(alerts.size(), c.alert_lines) << alerts.join(u'/').toStdString();
    EXPECT_EQ(alerts[0], QStringLiteral("Тип сигнализации: ") + description().alert_type_names[c.alert_type]);
    if (c.alert_type > 0) {
        // The relative levels were not enabled above, yet they keep their lines. The absolute
        // levels therefore start at index 3, and the third of them, -2.5, is at index 5.
        EXPECT_EQ(alerts[1], description().alert_relative_level_names[0] + QStringLiteral(": Отключен"));
        EXPECT_EQ(alerts[3], *description().alert_level_names[std::size_t(c.alert_type)][0] + QStringLiteral(": 10.0"));
        EXPECT_TRUE(alerts[5].endsWith(QStringLiteral(": -2.5")));
    }
    EXPECT_EQ(settings_cell(document, 2), QStringLiteral("Нижний: 0.1\nВерхний: Отключен"));
    const QStringList settings = lines_of(settings_cell(document, 0));
    EXPECT_EQ(settings.size(), c.settings_lines) << settings.join(u'/').toStdString();
    if (!QString::fromLatin1(c.resolution_value).isEmpty()) {
        // The resolution is the fourth line, ahead of the averaging lines.
        EXPECT_TRUE(settings.at(3).endsWith(QStringLiteral(": ") + QString::fromLatin1(c.resolution_value)))
            << settings.join(u'/').toStdString();
    }
}

// Both resolution cases store index 2, but it is read from the list of the capture type: 1024
// samples for type 6 and 400 lines for type 5. The lambda's result becomes part of the test name,
// so `what` may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsTable,
                         ::testing::Values(SettingsCase{"alert_type_0", 1, 0, 0, 1, 5, ""},
                                           SettingsCase{"alert_type_1", 1, 1, 0, 6, 5, ""},
                                           SettingsCase{"alert_type_3", 1, 3, 0, 7, 5, ""},
                                           SettingsCase{"samples", 6, 0, 2, 1, 6, "1024"},
                                           SettingsCase{"lines", 5, 5, 2, 7, 6, "400"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Three parameters are stored, but the units entry names only two. The third slot still gives its
// empty line, seen as the break at the end of the expected text.
TEST_F(Reports, ParameterSlotsGiveOneLineEachAndAveragingTwo)
{
    CaptureSpecOptions options = spec_options(5);
    options.capt_parameters = {10.0f, 6.3f, 0.0f};
    options.average_type = 1;
    options.average_count = 0;
    f.add_spec(f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P")), QStringLiteral("S"), options);
    const ReadDocument document = f.write(&BasicWordReportGenerator::generate_report);
    const UnitsEntry& units = description().parameters_dict.at(5).range_types.at(0).unit_types.at(0);
    // Checks the assumption about the device description first. If that changed, the comparison
    // below would dereference an absent name.
    ASSERT_TRUE(units.parameters[0] && units.parameters[1] && !units.parameters[2]);
    EXPECT_EQ(settings_cell(document, 1), units.parameters[0]->name + QStringLiteral(": 10.0\n") +
                                              units.parameters[1]->name + QStringLiteral(": 6.3\n"));
    const QStringList settings = lines_of(settings_cell(document, 0));
    ASSERT_EQ(settings.size(), 6);
    EXPECT_EQ(settings[4], QStringLiteral("Тип усреднения: ") + description().averaging_types_names[1]);
    // A count of 0 is printed as stored and does not suppress the line.
    EXPECT_EQ(settings[5], QStringLiteral("Количество усреднений: 0"));
}

// Fault: levels and limits, kept as 32-bit floats, printed with the noise of their widening
// ("12.300000190734863"); they read as typed, in the number form of the other report numbers.
TEST_F(Reports, Float32LevelsAndLimitsPrintAsTyped)
{
    struct Case {
        float typed;
        const char* text;
    };
    // The shortest decimal digits that give back the same float, so a third ends at "0.33333334".
    // Whole numbers keep ".0", and very small or large ones take an exponent: 0.0001 is still
    // written out, while 1e-05 and 3e+16 are not.
    const Case cases[] = {{12.3f, "12.3"},  {1e-05f, "1e-05"},   {0.1f, "0.1"},         {-2.5f, "-2.5"},
                          {100.0f, "100.0"}, {0.0001f, "0.0001"}, {3.0e16f, "3e+16"},   {16777216.0f, "16777216.0"},
                          {1.0f / 3.0f, "0.33333334"}};
    const auto point = f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P"));
    for (const Case& c : cases) {
        // The same number goes into an absolute level, a relative level and the upper limit, so
        // one specification covers the three places where it is printed.
        CaptureSpecOptions options = spec_options(1);
        options.alert_type = 1;
        options.alert_levels_enabled = {true, false, false, false};
        options.alert_levels = {c.typed, 0.0f, 0.0f, 0.0f};
        options.alert_relative_levels_enabled = {true, false};
        options.alert_relative_levels = {c.typed, 0.0f};
        options.max_valid_enabled = true;
        options.max_valid_value = c.typed;
        f.add_spec(point, QString::fromLatin1(c.text), options);
    }
    const ReadDocument document = f.write(&BasicWordReportGenerator::generate_report);
    const std::vector<const ReadTable*> tables = document.tables();
    // The loop pairs tables and cases by index, which holds only if each specification gave
    // exactly one table.
    ASSERT_EQ(tables.size(), std::size(cases));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const QString text = QString::fromLatin1(cases[i].text);
        SCOPED_TRACE(cases[i].text);
        EXPECT_TRUE(tables[i]->rows[2][1].text().endsWith(QStringLiteral("Верхний: ") + text));
        const QStringList alerts = lines_of(tables[i]->rows[3][1].paragraphs.at(1).text());
        EXPECT_EQ(alerts[1], description().alert_relative_level_names[0] + QStringLiteral(": ") + text);
        EXPECT_EQ(alerts[3], *description().alert_level_names[1][0] + QStringLiteral(": ") + text);
    }
}

// `set` spoils one stored index, and `member` is the name that the error message has to contain.
struct BadIndex {
    const char* member;
    std::function<void(CaptureSpecOptions&)> set;
};

class StoredIndexOutOfRange : public Reports, public ::testing::WithParamInterface<BadIndex> {};

// An index outside its list of names must stop the report with an error that leads the user to the
// entry, and the file already at the target must survive.
TEST_P(StoredIndexOutOfRange, FailsNamingTheSpecificationAndKeepsTheTarget)
{
    CaptureSpecOptions options = spec_options(5);
    GetParam().set(options);
    f.add_spec(f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P")), QStringLiteral("Bad"), options);
    {
        // The inner block closes the file, so its content is on disk before the generator runs.
        QFile old(f.report_path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A try block instead of EXPECT_THROW, because the message is examined as well. Reaching the
    // line after the call is a failure in itself.
    try {
        BasicWordReportGenerator::generate_report(f.request());
        ADD_FAILURE() << "no error";
    } catch (const ReportError& error) {
        // The path runs from unit through point to specification, so entries with the same name
        // can be told apart.
        EXPECT_TRUE(error.message().contains(QStringLiteral("U / P / Bad"))) << error.what();
        EXPECT_TRUE(error.message().contains(QString::fromLatin1(GetParam().member))) << error.what();
    }
    QFile old(f.report_path());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

// Each case changes a single member, so the name in the message can only come from that one.
INSTANTIATE_TEST_SUITE_P(
    Members, StoredIndexOutOfRange,
    ::testing::Values(BadIndex{"capt_resolution_type", [](CaptureSpecOptions& o) { o.capt_resolution_type = 13; }},
                      BadIndex{"average_type", [](CaptureSpecOptions& o) { o.average_type = 4; }},
                      BadIndex{"alert_type", [](CaptureSpecOptions& o) { o.alert_type = 6; }}),
    [](const auto& info) { return std::string(info.param.member); });

// `result_word` is expected in the text of the measurement, `latest_word` in the summary table.
struct AlarmCase {
    const char* what;
    bool valid;
    bool reliable;
    int status;
    const char* result_word;
    const char* latest_word;
};

class AlarmWords : public Reports, public ::testing::WithParamInterface<AlarmCase> {};

// The results text looks at the parameter validity first, then at the reliability, and only then
// at the status. The summary goes by the status alone, so status 4 with both flags false reads as
// a mismatch in one place and as an alarm in the other.
TEST_P(AlarmWords, ResultsHeedTheFlagsAndTheSummaryOnlyTheStatus)
{
    const AlarmCase c = GetParam();
    const auto spec = f.add_spec(f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P")),
                                 QStringLiteral("S"), spec_options(1));
    const QString key = f.add_measurement(spec, {at(7, 9), 1, {1.0}, false});
    // The measurement is stored first and its attributes are overwritten afterwards, which allows
    // combinations that adding a measurement might not produce.
    f.set_data_attribute(spec, key, "parameters_validity_status", h5::Value(c.valid));
    f.set_data_attribute(spec, key, "reliability_status", h5::Value(c.reliable));
    f.set_data_attribute(spec, key, "alert_status", h5::Value(std::int64_t(c.status)));
    const ReadDocument document = f.write(&BasicTableWordReportGenerator::generate_report);
    const QStringList outline = document.outline();
    const qsizetype results = outline.indexOf(QStringLiteral("Результаты измерений:"));
    // The entry after the heading is read next, so a heading that was not found must end the test
    // here.
    ASSERT_GE(results, 0);
    EXPECT_EQ(lines_of(outline[results + 1]).last(), QStringLiteral("Сигнализация: ") + QString::fromUtf8(c.result_word));
    // The summary is the last table, and row 0 is its header.
    EXPECT_EQ(row_texts(*document.tables().back(), 1).last(), QString::fromUtf8(c.latest_word));
}

// The first case has both flags false and so fixes their order. Status 0 is the one case where the
// wording differs although the flags are fine: words in the results, a dash in the summary.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmWords,
    ::testing::Values(AlarmCase{"mismatch_first", false, false, 4, "несоответствие параметров замера", "авария"},
                      AlarmCase{"unreliable", true, false, 4, "недостоверность данных", "авария"},
                      AlarmCase{"disabled", true, true, 0, "нет информации", "-"},
                      AlarmCase{"normal", true, true, 1, "норма", "норма"},
                      AlarmCase{"attention", true, true, 2, "внимание", "внимание"},
                      AlarmCase{"warning", true, true, 3, "предупреждение", "предупреждение"},
                      AlarmCase{"alert", true, true, 4, "авария", "авария"}),
    [](const auto& info) { return std::string(info.param.what); });

// Units, points, specifications and keys each have their own selection. Entries are matched as
// objects, not by name.
TEST_F(Reports, SelectionsNarrowEachLevelByIdentity)
{
    const auto u1 = f.add_unit(QStringLiteral("U1"));
    const auto u2 = f.add_unit(QStringLiteral("U2"));
    f.add_diagram(u2, QStringLiteral("D2"));
    const auto p1 = f.add_point(u1, QStringLiteral("P1"));
    const auto p2 = f.add_point(u2, QStringLiteral("P2"));
    const auto s1 = f.add_spec(p1, QStringLiteral("S1"), spec_options(1));
    const auto s2 = f.add_spec(p2, QStringLiteral("S2"), spec_options(1));
    const QString k2 = f.add_measurement(s2, {at(7, 9), 1, {1.0}, false});
    const QString k3 = f.add_measurement(s2, {at(7, 10), 2, {2.0}, false});
    f.add_measurement(s1, {at(7, 9), 1, {1.0}, false});

    ReportRequest none = f.request();
    // A list that is set but empty selects nothing, whereas a selection left unset, as in the
    // other requests, lets everything through.
    none.enabled_units = QList<std::shared_ptr<BaseUnit>>();
    EXPECT_EQ(f.write(&BasicWordReportGenerator::generate_report, none).outline(),
              QStringList({TITLE, MEASURED_BY, DATABASE_LINE}));
    // The summary table is written even without data, with its header row alone.
    EXPECT_EQ(f.write(&BasicTableWordReportGenerator::generate_report, none).outline(),
              QStringList({TITLE, MEASURED_BY, DATABASE_LINE, QStringLiteral("Таблица"), QStringLiteral("<table 1 x 5>")}));

    // A point ticked under an unticked unit is not reached; the ticked unit keeps its diagrams.
    ReportRequest ticked = f.request();
    ticked.enabled_units = QList<std::shared_ptr<BaseUnit>>({u2});
    ticked.enabled_points = QList<std::shared_ptr<BasePoint>>({p1});
    EXPECT_EQ(f.write(&BasicWordReportGenerator::generate_report, ticked).outline().mid(3),
              QStringList({QStringLiteral("Агрегат: U2"), QStringLiteral("<picture 131.2 x 99.7 mm>"),
                           QStringLiteral("Диаграмма D2")}));

    // A capture specification that is no key of enabled_data keeps its heading and table; listed keys
    // follow the project's order, once each, and unknown keys are never met.
    ReportRequest data = f.request();
    // Holds one unknown key and k3 twice, with k3 ahead of k2. Two measurements must come out, the
    // earlier k2 first.
    data.enabled_data = DataSelection{{s2.get(), {k3, QStringLiteral("250101_000000_9"), k2, k3}}};
    const QStringList outline = f.write(&BasicWordReportGenerator::generate_report, data).outline();
    // S1 does have a measurement, but without an entry in enabled_data it is not printed.
    EXPECT_EQ(outline.mid(3, 4), QStringList({QStringLiteral("Агрегат: U1"), QStringLiteral("Точка: P1"),
                                              QStringLiteral("Замер: S1"), QStringLiteral("<table 4 x 2>")}));
    EXPECT_EQ(outline.at(7), QStringLiteral("Агрегат: U2"));
    EXPECT_EQ(outline.filter(QStringLiteral("07.03.25")).size(), 2);
    // k2 was taken at 09:00 and k3 at 10:00, so this start shows that the list's own order was not
    // used.
    EXPECT_TRUE(outline[outline.indexOf(QStringLiteral("Результаты измерений:")) + 1].startsWith(
        QStringLiteral("07.03.25 09:00:00")));
}

TEST_F(Reports, LatestValueIsTheNewestByStoredTimeWithTiesToTheFirstKey)
{
    const auto point = f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P"));
    const auto by_time = f.add_spec(point, QStringLiteral("A"), spec_options(1));
    f.add_measurement(by_time, {at(7, 10), 1, {1.0}, false});
    const QString later_key = f.add_measurement(by_time, {at(7, 11), 2, {2.0}, false});
    // The second measurement keeps its later key, but its stored time moves from 11:00 to 09:00.
    // The first, at 10:00, becomes the newest, and the cell shows 1.0.
    f.set_data_attribute(by_time, later_key, "datetime", h5::Value("2025-03-07T09:00:00"));
    const auto tie = f.add_spec(point, QStringLiteral("B"), spec_options(1));
    const QString k10 = f.add_measurement(tie, {at(7, 10), 10, {10.0}, false});
    const QString k9 = f.add_measurement(tie, {at(7, 10), 9, {9.0}, false});
    // Keys compare as text, so the one ending in "_10" sorts before the one ending in "_9". The
    // tie is then won by the value 10.0, and the test would prove nothing if this order did not
    // hold.
    ASSERT_LT(k10, k9);

    const ReadDocument document = f.write(&TableWordGenerator::generate_report);
    const ReadTable& table = *document.tables().at(0);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(row_texts(table, 1).mid(2, 2),
              QStringList({QStringLiteral("A\n") + first_value_name(1), QStringLiteral("1.0")}));
    EXPECT_EQ(row_texts(table, 2).at(3), QStringLiteral("10.0"));
}

// Three ways to have no printable first value: absent, NaN, and 0.0 in range type 3. The row is
// kept in each case, with an empty value cell.
TEST_F(Reports, MissingFirstValuesLeaveTheValueCellEmpty)
{
    const auto point = f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P"));
    const auto temperature = f.add_spec(point, QStringLiteral("Temp"), spec_options(7, 5));
    // Only the sixth value is given. It must not stand in for the absent first one, neither in the
    // table nor in the results text.
    f.add_measurement(temperature, {at(7, 9), 1, {std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt, 36.6}, false});
    const auto missing = f.add_spec(point, QStringLiteral("NaN"), spec_options(1));
    f.add_measurement(missing, {at(7, 9), 1, {std::nan("")}, false});
    CaptureSpecOptions envelope = spec_options(5);
    envelope.capt_range_type = 3;
    const auto decibel = f.add_spec(point, QStringLiteral("dB"), envelope);
    // Zero has no finite level in decibels, so the cell is empty instead of showing an infinite
    // number.
    f.add_measurement(decibel, {at(7, 9), 1, {0.0}, false});

    const ReadDocument document = f.write(&BasicTableWordReportGenerator::generate_report);
    const ReadTable& table = *document.tables().back();
    // The header and one row for each specification, in the order they were added.
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(row_texts(table, 1).mid(2, 2), QStringList({QStringLiteral("Temp"), QString()}));
    EXPECT_EQ(row_texts(table, 2).mid(2, 2),
              QStringList({QStringLiteral("NaN\n") + first_value_name(1), QString()}));
    EXPECT_EQ(row_texts(table, 3).mid(2, 2),
              QStringList({QStringLiteral("dB\n") + first_value_name(5, 3), QString()}));
    // The temperature is the first value, the one judged: absent here, so no temperature line.
    const QStringList outline = document.outline();
    const qsizetype results = outline.indexOf(QStringLiteral("Результаты измерений:"));
    EXPECT_EQ(outline[results + 1], QStringLiteral("07.03.25 09:00:00\nСигнализация: нет информации"));
}

// Fault: a temperature judged on 65 printed "Temperature: 0.00" in the basic report and 65.0 in
// the table reports.
TEST_F(Reports, ATemperatureIsTheValueItsStatusWasJudgedOnInEveryKind)
{
    const auto point = f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P"));
    CaptureSpecOptions options = spec_options(7, 5);
    options.alert_type = 1;
    options.alert_levels_enabled = {true, false, false, false};
    options.alert_levels = {50.0f, 0.0f, 0.0f, 0.0f};
    const auto spec = f.add_spec(point, QStringLiteral("Temp"), options);
    // The first value, 65.0, lies above the level of 50 and the sixth is 0.0. A report that took
    // the number from the place of the temperature's name would print 0.00.
    const QString key = f.add_measurement(spec, {at(7, 9), 1, {65.0, 0.0, std::nan(""), 0.0, 0.0, 0.0}, false});
    // Makes sure that the stored status really is an alarm before the reports are compared with
    // it.
    ASSERT_EQ(f.project().get_data_alert_status(spec, key), AlertStatus::ALERT);
    // The name comes from index 5 although the printed number comes from index 0.
    const QString name = description().parameters_dict.at(7).range_types.at(0).values_names[5]->name;

    for (const auto generate : {&BasicWordReportGenerator::generate_report, &BasicTableWordReportGenerator::generate_report}) {
        const QStringList outline = f.write(generate).outline();
        const qsizetype results = outline.indexOf(QStringLiteral("Результаты измерений:"));
        ASSERT_GE(results, 0);
        // The results text prints two decimals, 65.00, and the tables below the short form 65.0.
        EXPECT_EQ(outline[results + 1], QStringLiteral("07.03.25 09:00:00\n%1: 65.00\nСигнализация: авария").arg(name));
    }
    for (const auto generate : {&BasicTableWordReportGenerator::generate_report, &TableWordGenerator::generate_report,
                                &TableSeparateWordGenerator::generate_report}) {
        const ReadDocument document = f.write(generate);
        const QStringList row = row_texts(*document.tables().back(), 1);
        // Counted from the end of the row, because the separate tables lack the unit column and
        // have four cells instead of five.
        EXPECT_EQ(row.mid(row.size() - 2), QStringList({QStringLiteral("65.0"), QStringLiteral("авария")}));
    }
}

// Fault: with its capture specification's units changed, a measurement printed its values
// converted by the new units' representation, under the settings table's new units.
TEST_F(Reports, AMeasurementTakenInOtherUnitsThanTheSettingsNameCarriesItsOwnTakenUnitsFault)
{
    const auto point = f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P"));
    const auto spec = f.add_spec(point, QStringLiteral("S1"), spec_options(1, 0));
    f.add_measurement(spec, {at(7, 9), 1, {1.5, 2.0, 3.0, 4.0, 0.5, 6.0}, false});
    const auto& names = description().parameters_dict.at(1).range_types.at(0).values_names;
    // Writes a new report at each call, so the unit changes made further down take effect. If the
    // heading or its text is absent the result is an empty string, which fails the comparison.
    const auto results = [&] {
        const QStringList outline = f.write(&BasicWordReportGenerator::generate_report).outline();
        const qsizetype at = outline.indexOf(QStringLiteral("Результаты измерений:"));
        return at >= 0 ? outline.value(at + 1) : QString();
    };
    // Builds the expected text from six fixed values, with one unit suffix for each. Only the
    // suffixes vary between the two comparisons, so the numbers themselves must stay the same.
    const auto shown = [&](const QStringList& units) {
        QString text = QStringLiteral("07.03.25 09:00:00");
        const QStringList values{"1.50", "2.00", "3.00", "4.00", "0.50", "6.00"};
        for (int i = 0; i < 6; ++i)
            text += u'\n' + names[std::size_t(i)]->name + QStringLiteral(": ") + values[i] + units[i];
        return text + QStringLiteral("\nСигнализация: нет информации");
    };
    // Acceleration is shown as peak: as taken, under the units the settings table names.
    EXPECT_EQ(results(), shown({"", "", "", "", "", ""}));

    // Displacement is shown peak to peak: the values stay as taken and name their units.
    f.database()->set_collector_units_types({1, 1, 2, 1, 1, 1, 1});
    spec->set_capt_units_type(2);
    // 1.50 is still 1.50 after the change, now followed by its own unit. The values whose suffix
    // is empty here print without one in both reports.
    EXPECT_EQ(results(), shown({" m/s²", "", "", "", " m/s²", " °C"}));
    // The settings table names the new unit, which is why the measurement has to name the old one.
    EXPECT_TRUE(settings_cell(f.write(&BasicWordReportGenerator::generate_report), 0)
                    .contains(QStringLiteral("Единицы измерений: µm")));
}

// P0 has a specification but no measurement and gives no row. The remaining rows are A and B under
// P1, C under P2 and D under P3, which with the header makes five.
TEST_F(Reports, TableReportMergesPointsAndUnitsOverRowsThatContinueAcrossUnits)
{
    const auto u1 = f.add_unit(QStringLiteral("U1"));
    f.add_diagram(u1, QStringLiteral("D1"));
    const auto empty_point = f.add_point(u1, QStringLiteral("P0"));
    f.add_spec(empty_point, QStringLiteral("none"), spec_options(1));
    const auto p1 = f.add_point(u1, QStringLiteral("P1"));
    const auto p2 = f.add_point(u1, QStringLiteral("P2"));
    const auto u2 = f.add_unit(QStringLiteral("U2"));
    const auto p3 = f.add_point(u2, QStringLiteral("P3"));
    for (const auto& [point, name] : {std::pair{p1, "A"}, std::pair{p1, "B"}, std::pair{p2, "C"}, std::pair{p3, "D"}})
        f.add_measurement(f.add_spec(point, QString::fromLatin1(name), spec_options(1)), {at(7, 9), 1, {1.0}, false});

    const ReadDocument table_report = f.write(&TableWordGenerator::generate_report);
    EXPECT_EQ(package_problems(table_report), QStringList());
    EXPECT_EQ(table_report.outline(),
              QStringList({TITLE, MEASURED_BY, DATABASE_LINE, QString(), QStringLiteral("Диаграммы"),
                           QStringLiteral("<picture 131.2 x 99.7 mm>"), QStringLiteral("Диаграмма D1 агрегата U1"),
                           QStringLiteral("Таблица"), QStringLiteral("<table 5 x 5>")}));
    const ReadTable& table = *table_report.tables().at(0);
    EXPECT_EQ(table.style, QStringLiteral("TableGrid"));
    // The 10205 twips of the text area divided by five columns.
    EXPECT_EQ(table.grid, std::vector<qint64>(5, 2041));
    EXPECT_EQ(row_texts(table, 0), QStringList({QStringLiteral("Агрегат"), QStringLiteral("Точка"),
                                                QStringLiteral("Замер"), QStringLiteral("Значение"),
                                                QStringLiteral("Сигнализация")}));
    EXPECT_EQ(row_texts(table, 1).mid(0, 2), QStringList({QStringLiteral("U1"), QStringLiteral("P1")}));
    // A merged cell has its text in the top row only. The cells that continue it are empty.
    EXPECT_EQ(row_texts(table, 2).mid(0, 2), QStringList({QString(), QString()}));
    EXPECT_EQ(row_texts(table, 3).mid(0, 2), QStringList({QString(), QStringLiteral("P2")}));
    EXPECT_EQ(row_texts(table, 4).mid(0, 2), QStringList({QStringLiteral("U2"), QStringLiteral("P3")}));
    const QString restart = QStringLiteral("restart");
    const QString join = QStringLiteral("continue");
    // U1 spans rows 1 to 3 and P1 rows 1 and 2.
    EXPECT_EQ(row_merges(table, 1), QStringList({restart, restart, {}, {}, {}}));
    EXPECT_EQ(row_merges(table, 2), QStringList({join, join, {}, {}, {}}));
    // The unit still continues here, but P2 has a single row, so its cell carries no merge mark at
    // all.
    EXPECT_EQ(row_merges(table, 3), QStringList({join, {}, {}, {}, {}}));
    // A new unit ends the merge above it, and having one row it starts none.
    EXPECT_EQ(row_merges(table, 4), QStringList({{}, {}, {}, {}, {}}));
    // Fault: the last row ran onto the next page alone, without the header row: the header
    // repeats on every page and no row breaks.
    EXPECT_EQ(table.header, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(table.cant_split, std::vector<bool>(5, true));

    // The same project in the other layout: one table for each unit, with the unit in a heading
    // instead of a column and each diagram ahead of its table.
    const ReadDocument separate = f.write(&TableSeparateWordGenerator::generate_report);
    EXPECT_EQ(separate.outline(),
              QStringList({QString(), TITLE, MEASURED_BY, DATABASE_LINE, QStringLiteral("Агрегат U1"),
                           QStringLiteral("<picture 131.2 x 99.7 mm>"), QStringLiteral("Диаграмма D1"),
                           QStringLiteral("<table 4 x 4>"), QStringLiteral("Агрегат U2"), QStringLiteral("<table 2 x 4>")}));
    EXPECT_EQ(separate.body[4].paragraph.indent, 357);
    const ReadTable& first = *separate.tables().at(0);
    // Every table repeats its own header row, not only the first in the document.
    EXPECT_EQ(first.header, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(first.cant_split, std::vector<bool>(4, true));
    EXPECT_EQ(row_texts(first, 0), QStringList({QStringLiteral("Точка"), QStringLiteral("Замер"),
                                                QStringLiteral("Значение"), QStringLiteral("Сигнализация")}));
    // The point is the first column here, so its merge marks move from index 1 to index 0.
    EXPECT_EQ(row_merges(first, 1), QStringList({restart, {}, {}, {}}));
    EXPECT_EQ(row_merges(first, 2), QStringList({join, {}, {}, {}}));
    EXPECT_EQ(row_merges(first, 3), QStringList({{}, {}, {}, {}}));
    // The summary shows a dash for the alarm because the specification has no alert type.
    EXPECT_EQ(row_texts(first, 3), QStringList({QStringLiteral("P2"), QStringLiteral("C\n") + first_value_name(1),
                                                QStringLiteral("1.0"), QStringLiteral("-")}));
    EXPECT_EQ(row_texts(*separate.tables().at(1), 1).at(0), QStringLiteral("P3"));
}

// The project is empty, so only the fixed parts are left. The table kind has an empty paragraph
// after the block and the separate kind one before it.
TEST_F(Reports, TitleBlocksOfTheFourKinds)
{
    const QStringList block{TITLE, MEASURED_BY, DATABASE_LINE};
    EXPECT_EQ(f.write(&BasicWordReportGenerator::generate_report).outline(), block);
    EXPECT_EQ(f.write(&BasicTableWordReportGenerator::generate_report).outline().mid(0, 4),
              block + QStringList({QStringLiteral("Таблица")}));
    EXPECT_EQ(f.write(&TableWordGenerator::generate_report).outline().mid(0, 5),
              block + QStringList({QString(), QStringLiteral("Диаграммы")}));
    EXPECT_EQ(f.write(&TableSeparateWordGenerator::generate_report).outline(), QStringList({QString()}) + block);
}

TEST_F(Reports, StoredTimesAreReadAsWallClockFields)
{
    const auto spec = f.add_spec(f.add_point(f.add_unit(QStringLiteral("U")), QStringLiteral("P")),
                                 QStringLiteral("S"), spec_options(1));
    const QString key = f.add_measurement(spec, {at(7, 9), 1, {1.0}, false});
    // The offset is ignored and the fraction cut off, not rounded: 23:05:02.999999+05:00 prints as
    // 23:05:02, whatever time zone the machine is in.
    f.set_data_attribute(spec, key, "datetime", h5::Value("2025-03-07T23:05:02.999999+05:00"));
    const QStringList outline = f.write(&BasicWordReportGenerator::generate_report).outline();
    // The closing empty paragraph of the measurement comes last, so its text is the entry before
    // it.
    EXPECT_TRUE(outline.last().isEmpty());
    EXPECT_TRUE(outline[outline.size() - 2].startsWith(QStringLiteral("07.03.25 23:05:02\n")));

    f.set_data_attribute(spec, key, "datetime", h5::Value("yesterday"));
    // A time that cannot be read ends the report with an error instead of a made-up or empty date.
    EXPECT_THROW(BasicWordReportGenerator::generate_report(f.request()), ReportError);
}

// XML 1.0 does not allow these characters, and a document that contained them would not open. Each
// is replaced by one U+FFFD, so the name keeps its length: two after "A" and one after "D".
TEST_F(Reports, ControlCharactersInNamesStillGiveADocumentThatOpens)
{
    const auto unit = f.add_unit(QStringLiteral("A\x01\x1b"));
    f.add_diagram(unit, QStringLiteral("D\x02"));
    const ReadDocument document = f.write(&TableWordGenerator::generate_report);
    EXPECT_EQ(package_problems(document), QStringList());
    EXPECT_TRUE(document.outline().contains(QStringLiteral("Диаграмма D\uFFFD агрегата A\uFFFD\uFFFD")));
}

// Every kind draws the diagrams, so three of them ensure that each reaches the third picture,
// where the failure is set.
TEST_F(Reports, AFailureMidwayLeavesTheExistingTargetAsItWas)
{
    const auto unit = f.add_unit(QStringLiteral("U"));
    f.add_diagram(unit, QStringLiteral("D1"));
    f.add_diagram(unit, QStringLiteral("D2"));
    f.add_diagram(unit, QStringLiteral("D3"));
    const auto spec = f.add_spec(f.add_point(unit, QStringLiteral("P")), QStringLiteral("S"), spec_options(6));
    f.add_measurement(spec, {at(7, 9), 1, {1.0}, true});
    {
        QFile old(f.report_path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    // Listed once the old report exists. The same list at the end shows that no half-written or
    // temporary file stays behind.
    const QStringList before = QDir(QFileInfo(f.report_path()).path()).entryList(QDir::Files);
    f.pictures.fail_at = 3;
    for (const ReportKind& kind : report_kinds()) {
        // The calls are cleared so that each kind starts its own count towards the third picture.
        f.pictures.calls.clear();
        EXPECT_THROW(kind.generate_report(f.request()), Error) << kind.name.toStdString();
    }
    QFile old(f.report_path());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Read after the four failed attempts, so none of them may have touched the target.
    EXPECT_EQ(old.readAll(), QByteArray("old report"));
    EXPECT_EQ(QDir(QFileInfo(f.report_path()).path()).entryList(QDir::Files), before);
}

}  // namespace
}  // namespace tervalis::testing
