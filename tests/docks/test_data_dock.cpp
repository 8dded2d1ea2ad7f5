// The Data dock with its table model, filter proxy, chooser proxy, status delegate and filter
// dialog, over a store-built project.

#include "api/database/base/datetime.h"
#include "api/database/base/rating.h"
#include "api/database/base/spec.h"
#include "api/database/hdf5/hdf5.h"
#include "api/database/hdf5/layout.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "controls/clipboard.h"
#include "controls/selection.h"
#include "controls/steps.h"
#include "dialogs/datafilter.h"
#include "docks/data.h"
#include "fixtures/controller.h"
#include "h5/object.h"
#include "mainwindow/central/central_fixture.h"
#include "models/datatable.h"
#include "models/datatableproxy.h"
#include "models/project.h"
#include "models/specsproxy.h"
#include "support/cursor.h"
#include "support/events.h"
#include "support/logcapture.h"
#include "support/scriptedprompts.h"
#include "utils/distincttexts.h"
#include "tabs/nodes/database/data.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "tabs/widgets/tab.h"
#include "widgets/treecombobox.h"
#include "widgets/waitcursor.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tervalis::testing {
namespace {

// Gives each test two capture specifications in separate branches, six measurements in the first
// and none in the second, and a dock that already has the project. Nothing is chosen in the picker
// yet, so a test that needs rows calls choose() first.
class DataDockTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        spec = add_branch();
        other = add_branch(QStringLiteral("d2"));
        keys = add_measurements(project(), spec, 6);
        dock = std::make_unique<DataDock>();
        dock->set_project(control().project(), control().project_model());
        // Watches the proxy that the table view shows, so broken row or index signalling during a
        // test is reported as it happens. In this mode it writes a warning and does not abort the
        // run.
        tester = std::make_unique<QAbstractItemModelTester>(dock->sort_data_table_model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    void TearDown() override
    {
        // The tester observes a model of the dock, so it goes first. The dock goes next, while the
        // project and controller it refers to still stand, and the base class clears up last.
        tester.reset();
        dock.reset();
        drop_deferred();
        ControllerTest::TearDown();
    }
    void choose(const std::shared_ptr<BaseCaptureSpecification>& s) { dock->top_combobox()->set_current_item(s); }
    QTableView* view() const { return dock->table_view(); }
    // Goes through the model of the view, so the row is the one the user sees after filtering and
    // sorting, and not the row of the source table.
    QString view_key(int row) const { return view()->model()->index(row, 0).data(Qt::UserRole).toString(); }
    // The default filter with one bound on, at `time` of the measurements' day.
    void bound(bool from, const QTime& time)
    {
        // Only the chosen side is switched on and the other keeps its default, so a test can move
        // one edge of the period without disturbing the list of statuses.
        DataFilterSettings s = DataFilterSettings::make_default();
        (from ? s.from_enabled : s.to_enabled) = true;
        (from ? s.from_dt : s.to_dt) = QDateTime(QDate(2024, 3, 5), time);
        dock->replace_filter_settings(s);
    }
    // The table's keys and cells are those of a table reading the capture specification anew.
    void expect_as_read_anew(const DataTableModel& model, const std::shared_ptr<BaseCaptureSpecification>& s)
    {
        DataTableModel anew(control().project());
        anew.set_spec(s);
        // The key lists must agree before any cell is compared, as the loops run over the rows of
        // the new table. A mismatch leaves this helper at once, though the calling test goes on.
        ASSERT_EQ(model.data_index_list(), anew.data_index_list());
        for (int row = 0; row < anew.rowCount(); ++row)
            for (int column = 0; column < anew.columnCount(); ++column)
                EXPECT_EQ(model.index(row, column).data(), anew.index(row, column).data()) << row << " " << column;
    }

    // These instances are declared before the dock, so they are also destroyed after it should the
    // dock still exist when the fixture ends.
    ScopedInstance<ClipboardControl> clipboard{std::make_unique<ClipboardControl>()};
    ScopedInstance<DefaultTabs> registry{std::make_unique<DefaultTabs>()};
    ScopedInstance<TabsControl> tabs{std::make_unique<TabsControl>()};
    ScopedInstance<SelectionControl> selection{std::make_unique<SelectionControl>()};
    std::shared_ptr<BaseCaptureSpecification> spec;
    std::shared_ptr<BaseCaptureSpecification> other;
    QStringList keys;  // 14:00:00 .. 14:00:05 of 2024-03-05
    std::unique_ptr<DataDock> dock;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(DataDockTest, StatesWithoutProjectWithAPickerOnlyAndWithAProject)
{
    DataDock fresh;
    EXPECT_FALSE(fresh.top_combobox()->installed_model());
    EXPECT_FALSE(fresh.table_view()->model());
    EXPECT_FALSE(fresh.table_view()->isEnabled());
    // The filter is usable without a project, since a choice made then is kept for the next one.
    // View and Delete need a row and start grey.
    EXPECT_TRUE(fresh.filter_action()->isEnabled());
    EXPECT_FALSE(fresh.view_action()->isEnabled());
    EXPECT_FALSE(fresh.delete_action()->isEnabled());

    // The tree alone fills the picker. Without a project there is nothing to read measurements
    // from, so the table gets no model and stays disabled.
    fresh.set_project(nullptr, control().project_model());
    EXPECT_TRUE(fresh.top_combobox()->installed_model());
    EXPECT_FALSE(fresh.table_view()->model());
    EXPECT_FALSE(fresh.table_view()->isEnabled());

    fresh.set_project(control().project(), control().project_model());
    // No entry is preselected, so the table is enabled but empty until something is picked.
    EXPECT_EQ(fresh.top_combobox()->currentIndex(), -1);
    EXPECT_TRUE(fresh.table_view()->isEnabled());
    EXPECT_EQ(fresh.table_view()->model()->rowCount(), 0);
    fresh.top_combobox()->set_current_item(std::static_pointer_cast<BaseObject>(spec));
    EXPECT_EQ(fresh.table_view()->model()->rowCount(), 6);
    // The rows are there but none is current yet, and View acts on the current row.
    EXPECT_FALSE(fresh.view_action()->isEnabled());
    fresh.set_project(nullptr, nullptr);
}

TEST_F(DataDockTest, ModelReadsStatusTimeAndKeys)
{
    // One measurement gets a reliability mark and another an alert status. The third is left as
    // created, so the rows compared below differ in the source of their status.
    project().set_data_reliability_status(spec, keys[0], false);
    project().set_data_alert_status(spec, keys[1], AlertStatus::WARNING);
    DataTableModel model(control().project());
    QAbstractItemModelTester model_tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date/Time"));
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    model.set_spec(spec);
    ASSERT_EQ(model.rowCount(), 6);
    const struct {
        int row;
        int status;
        // The tool tip of the status column has to match its number: -1 for the unreliable row, 3
        // for the warning and 0 for the untouched one.
        const char* tip;
    } cases[] = {{0, -1, "Not reliable"}, {1, 3, "Warning"}, {2, 0, "Disabled"}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.index(c.row, ALERT_STATUS).data().toInt(), c.status) << c.row;
        EXPECT_EQ(model.index(c.row, ALERT_STATUS).data(Qt::ToolTipRole).toString(), QLatin1String(c.tip)) << c.row;
    }
    EXPECT_EQ(DataTableModel::status_text(-2), QStringLiteral("Wrong parameters"));
    // A number without a text of its own falls back to the text of status 0.
    EXPECT_EQ(DataTableModel::status_text(7), QStringLiteral("Disabled"));
    EXPECT_EQ(model.index(1, DATETIME).data().toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 0, 1)));
    EXPECT_EQ(model.index(1, DATETIME).data(Qt::UserRole).toString(), keys[1]);
    // Both columns return the key under UserRole, so callers may use whichever cell of a row they
    // hold.
    EXPECT_EQ(model.index(1, ALERT_STATUS).data(Qt::UserRole).toString(), keys[1]);
    EXPECT_FALSE(model.index(1, DATETIME).data(Qt::ToolTipRole).isValid());
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);

    // Four cells of two rows, handed over out of order. The payload must name each measurement
    // once and in row order, so keys[2] has to come before keys[4] although row 4 was given first.
    std::unique_ptr<QMimeData> mime(
        model.mimeData({model.index(4, 1), model.index(2, 0), model.index(4, 0), model.index(2, 1)}));
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("tervalis/structure-data-list")));
    const QByteArray payload = mime->data(QStringLiteral("tervalis/structure-data-list"));
    EXPECT_EQ(payload.count(keys[2].toUtf8()), 1);
    EXPECT_EQ(payload.count(keys[4].toUtf8()), 1);
    EXPECT_LT(payload.indexOf(keys[2].toUtf8()), payload.indexOf(keys[4].toUtf8()));
}

TEST_F(DataDockTest, ModelRowsAreWhatTheSingleReadsOfEachMeasurementGive)
{
    // Values with gaps, both flags and every alert status over a few dozen measurements.
    const QStringList more = add_measurements(project(), other, 40);
    const double gap = std::numeric_limits<double>::quiet_NaN();
    // The HDF5 class is needed to write attributes straight into a measurement's group, which
    // produces states that the project's own setters are not used for here.
    const auto stored = std::dynamic_pointer_cast<hdf5::CaptureSpec>(other);
    ASSERT_TRUE(stored);
    // The steps 4, 7, 6 and 5 make the marks overlap in varying ways. Measurement 9 gets them all:
    // gaps in its values, not reliable, wrong parameters and alert status 4. Its row must show -1,
    // as reliability is looked at first.
    for (int i = 0; i < more.size(); ++i) {
        h5::Group measurement = stored->h5_group().open_group(hdf5::layout::DATA).open_group(more[i]);
        if (i % 4 == 1)
            measurement.write_attribute("scalar_data", h5::Value(std::vector<double>{gap, 1.0, gap, 2.0, 3.0, 4.0}));
        if (i % 7 == 2)
            project().set_data_reliability_status(other, more[i], false);
        if (i % 6 == 3)
            measurement.write_attribute("parameters_validity_status", h5::Value(false));
        project().set_data_alert_status(other, more[i], AlertStatus(i % 5));
    }
    DataTableModel model(control().project());
    model.set_spec(other);
    ASSERT_EQ(model.rowCount(), more.size());
    std::set<int> statuses;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString key = model.data_index_by_row(row);
        // The expected status is put together from one read per flag, in the order reliability,
        // parameters, alert status. The table has to give the same result for every row, however
        // it reads them.
        const int status = !project().get_data_reliability_status(other, key)           ? unreliable_status
                           : !project().get_data_parameters_validity_status(other, key) ? wrong_parameters_status
                                                                                       : int(project().get_data_alert_status(other, key));
        // The stored text is cut to its second before the comparison, because the table shows
        // whole seconds.
        const QDateTime time =
            stored_clock_time(std::get<QString>(project().get_data_parameter(other, key, QStringLiteral("datetime"))))
                .whole_second()
                .local_time();
        EXPECT_EQ(model.index(row, ALERT_STATUS).data().toInt(), status) << row;
        EXPECT_EQ(model.index(row, DATETIME).data().toDateTime(), time) << row;
        statuses.insert(status);
    }
    // Guards the test data itself: if one of the seven statuses did not occur, the loop above
    // would pass without having checked it.
    EXPECT_EQ(statuses, (std::set<int>{-2, -1, 0, 1, 2, 3, 4}));
    EXPECT_EQ(model.data_index_list(), more);

    // A reload after changed statuses reads them the same way.
    project().set_data_reliability_status(other, more[0], false);
    project().set_data_alert_status(other, more[4], AlertStatus::ALERT);
    // Re-reads the statuses of the rows already listed, so row numbers still stand for the same
    // keys afterwards. Row 0 had status 0 and must now be unreliable.
    model.reload_statuses();
    EXPECT_EQ(model.index(0, ALERT_STATUS).data().toInt(), unreliable_status);
    EXPECT_EQ(model.index(4, ALERT_STATUS).data().toInt(), int(AlertStatus::ALERT));
}

TEST_F(DataDockTest, ModelTellsWrongParametersAfterReliability)
{
    // Measurements the collector marked as taken with other parameters than their capture specification's.
    const auto stored = std::dynamic_pointer_cast<hdf5::CaptureSpec>(spec);
    ASSERT_TRUE(stored);
    // keys[0] and keys[1] both get the mark, and keys[0] is made unreliable as well. The pair
    // shows the precedence: the first row must report -1 with its own tool tip, the second -2.
    for (const QString& key : {keys[0], keys[1]})
        stored->h5_group().open_group(hdf5::layout::DATA).open_group(key).write_attribute(
            "parameters_validity_status", h5::Value(false));
    project().set_data_reliability_status(spec, keys[0], false);
    DataTableModel model(control().project());
    model.set_spec(spec);
    EXPECT_EQ(model.index(0, ALERT_STATUS).data().toInt(), -1);
    EXPECT_EQ(model.index(0, ALERT_STATUS).data(Qt::ToolTipRole).toString(), QStringLiteral("Not reliable"));
    EXPECT_EQ(model.index(1, ALERT_STATUS).data().toInt(), -2);
    EXPECT_EQ(model.index(1, ALERT_STATUS).data(Qt::ToolTipRole).toString(), QStringLiteral("Wrong parameters"));
}

TEST_F(DataDockTest, ModelShowsWhatCanBeReadOfABrokenMeasurement)
{
    // One measurement's time is stored as a number, another's alert status is none of the levels.
    const auto stored = std::dynamic_pointer_cast<hdf5::CaptureSpec>(spec);
    ASSERT_TRUE(stored);
    const auto measurement = [&](int i) { return stored->h5_group().open_group(hdf5::layout::DATA).open_group(keys[i]); };
    project().set_data_alert_status(spec, keys[1], AlertStatus::WARNING);
    // Stores the time as a floating-point number where a text is expected, so reading it as a time
    // fails while the rest of the measurement stays intact.
    measurement(1).create_attribute("datetime", h5::Type::FLOAT64, h5::Value(1.5));
    // 9 lies outside the levels 0 to 4.
    measurement(2).write_attribute("alert_status", h5::Value(std::int64_t(9)));
    LogCapture log;
    DataTableModel model(control().project());
    model.set_spec(spec);
    ASSERT_EQ(model.rowCount(), 6);
    // A failure affects its own cell alone. Row 1 keeps its status and loses its time, row 2 keeps
    // its time and loses its status, and row 3 behind them is read in full.
    EXPECT_EQ(model.index(1, ALERT_STATUS).data().toInt(), int(AlertStatus::WARNING));
    EXPECT_FALSE(model.index(1, DATETIME).data().isValid());
    EXPECT_FALSE(model.index(2, ALERT_STATUS).data().isValid());
    EXPECT_EQ(model.index(2, DATETIME).data().toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 0, 2)));
    EXPECT_EQ(model.index(3, ALERT_STATUS).data().toInt(), int(AlertStatus::DISABLED));
    EXPECT_EQ(model.index(3, DATETIME).data().toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 0, 3)));
    const QStringList errors = log.lines_starting_with(QStringLiteral("ERROR:"));
    // Both broken measurements share a single error line that gives their number, so a file with
    // many of them does not flood the log.
    ASSERT_EQ(errors.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("2 measurements"))) << errors[0].toStdString();
}

TEST_F(DataDockTest, AlertLevelsChangedThroughTheControllerShowWithoutAReload)
{
    choose(spec);
    // Connected after the choice, whose own reset would otherwise be counted.
    QSignalSpy resets(dock->data_table_model(), &QAbstractItemModel::modelReset);
    ASSERT_EQ(view()->model()->index(0, ALERT_STATUS).data().toInt(), int(AlertStatus::DISABLED));
    control().change_spec_parameters(spec, {.alert_type = 1,
                                            .alert_levels = AlertLevels{0.4f, 0.3f, 0.2f, 0.1f},
                                            .alert_levels_enabled = AlertLevelSwitches{true, true, true, true}});
    // Taken from the store after the change. The view lists the newest first, so its row 0 is
    // keys[5].
    const int rated = int(project().get_data_alert_status(spec, keys[5]));
    // If the new levels had left the measurement at Disabled, the next comparison would hold even
    // for a table that had not noticed the change.
    EXPECT_NE(rated, int(AlertStatus::DISABLED));
    EXPECT_EQ(view()->model()->index(0, ALERT_STATUS).data().toInt(), rated);
    // A reset would clear the selection and the current row of the view, so a changed rating has
    // to arrive as changed cells.
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(DataDockTest, TimesShowTheirSecondsInEveryLanguage)
{
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(view()->itemDelegateForColumn(DATETIME));
    ASSERT_TRUE(delegate);
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Short time formats of a locale often leave the seconds out, and measurements a second apart
    // would then look the same. The delegate has to append them for each of these languages.
    for (const QLocale::Language language : {QLocale::Russian, QLocale::English, QLocale::C})
        EXPECT_TRUE(delegate->displayText(time, QLocale(language)).endsWith(QStringLiteral(" 14:07:09")))
            << delegate->displayText(time, QLocale(language)).toStdString();
    EXPECT_EQ(delegate->displayText(time, QLocale(QLocale::Russian)), QStringLiteral("05.03.24 14:07:09"));
}

// Fault: the English window gave one measurement's date as "05.03.24 14:00:00" in its tab's title
// and path bar (May 3 to an English reader), "3/5/24 14:00:00" in the Data panel and
// "2024-03-05 14:00:00" in a comparison's legend. Each language has one form, the English one the
// year first.
TEST_F(DataDockTest, AMeasurementsDateReadsAlikeInTheTableTheTabAndTheLegendOneDateFormFault)
{
    choose(spec);
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(view()->itemDelegateForColumn(DATETIME));
    ASSERT_TRUE(delegate);
    // The default locale belongs to the whole process. It is kept here and put back at the end, or
    // tests that run later would format dates in the last language of the loop.
    const QLocale kept;
    const std::pair<QLocale::Language, QString> languages[] = {{QLocale::English, QStringLiteral("2024-03-05 14:00:00")},
                                                               {QLocale::Russian, QStringLiteral("05.03.24 14:00:00")}};
    for (const auto& [language, form] : languages) {
        SCOPED_TRACE(form.toStdString());
        QLocale::setDefault(QLocale(language));
        // The newest row comes first, so the last one is keys[0], measured at 14:00:00. The key is
        // asserted before the texts are compared.
        const QModelIndex oldest = view()->model()->index(view()->model()->rowCount() - 1, DATETIME);
        ASSERT_EQ(oldest.data(Qt::UserRole).toString(), keys[0]);
        EXPECT_EQ(delegate->displayText(oldest.data(), QLocale()), form);
        // The title of the tab is the capture specification's name, a colon and the date, and the
        // date part has to be the same text as in the table and in get_data_name().
        EXPECT_EQ(DataNode(control().project(), spec, keys[0]).name(), spec->name() + QStringLiteral(": ") + form);
        EXPECT_EQ(control().get_data_name(spec, keys[0]), form);
    }
    QLocale::setDefault(kept);
}

TEST_F(DataDockTest, TimesAroundASkippedHourShowSortAndFilterAsTheyRead)
{
    // The clocks of the test zone skipped 02:00-03:00 on 28 March 2010.
    const QDate day(2010, 3, 28);
    // A precondition on the local time zone of the run: only where this hour is missing does the
    // rest of the test show anything.
    ASSERT_FALSE(QDateTime(day, QTime(2, 30), Qt::LocalTime).isValid());
    // Given out of order, so the sorted result cannot come from the order of creation.
    const QTime times[] = {QTime(3, 0, 0), QTime(1, 59, 59), QTime(2, 30, 0)};
    for (int i = 0; i < 3; ++i) {
        DataOptions options;
        options.id = i + 1;
        // ClockTime takes the date and the time as they are, which allows 02:30 to be stored
        // although no local QDateTime can hold it on that day.
        options.datetime = ClockTime(day, times[i]);
        ASSERT_TRUE(project().create_data(other, ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, std::nullopt, options));
    }
    choose(other);
    const auto shown = [&] {
        QStringList out;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            out << view()->model()->index(row, DATETIME).data().toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        return out;
    };
    // 02:30:00 has to keep its reading and its place between the other two. Shifted over the gap,
    // it would show as a different time and could change places with 03:00:00.
    EXPECT_EQ(shown(), (QStringList{"03:00:00", "02:30:00", "01:59:59"}));
    DataFilterSettings s = DataFilterSettings::make_default();
    s.from_enabled = true;
    // A zone with a fixed offset of three hours has no gap, so the bound can say 02:30. The
    // measurement at the same clock time is kept and 01:59:59 is dropped.
    s.from_dt = QDateTime(day, QTime(2, 30, 0), QTimeZone(3 * 3600));
    dock->replace_filter_settings(s);
    EXPECT_EQ(shown(), (QStringList{"03:00:00", "02:30:00"}));
}

TEST_F(DataDockTest, ProxyFiltersByBoundsAndStatus)
{
    // Makes the newest measurement the only row with status -1, on which the last two cases
    // depend.
    project().set_data_reliability_status(spec, keys[5], false);
    choose(spec);
    const QDateTime t0(QDate(2024, 3, 5), QTime(14, 0, 0));
    // The bounds are given in milliseconds after the first measurement. As the measurements are a
    // second apart, 1000 stands for row 1 of the source table.
    const auto settings = [&](bool from, int from_ms, bool to, int to_ms, QList<int> types) {
        DataFilterSettings s;
        s.from_enabled = from;
        s.from_dt = t0.addMSecs(from_ms);
        s.to_enabled = to;
        s.to_dt = t0.addMSecs(to_ms);
        s.enabled_alert_types = types;
        return s;
    };
    const QList<int> all = DataFilterSettings::default_alert_types();
    // Both bounds are inclusive: from 1000 ms leaves 5 of 6 rows, to 3000 ms leaves 4. A bound at
    // 900 ms is cut to its second, 14:00:00, so the first row still passes and 6 remain. An empty
    // list of statuses lets nothing through; it does not mean that no status filter is set.
    const struct {
        const char* what;
        DataFilterSettings s;
        int rows;
    } cases[] = {
        {"both off", settings(false, 0, false, 0, all), 6},
        {"from at row 1", settings(true, 1000, false, 0, all), 5},
        {"from with a fraction", settings(true, 900, false, 0, all), 6},
        {"to at row 3", settings(false, 0, true, 3000, all), 4},
        {"from after to", settings(true, 4000, true, 2000, all), 0},
        {"no status", settings(false, 0, false, 0, {}), 0},
        {"not reliable only", settings(false, 0, false, 0, {-1}), 1},
        {"without -1", settings(false, 0, false, 0, {-2, 0, 1, 2, 3, 4}), 5},
    };
    for (const auto& c : cases) {
        dock->replace_filter_settings(c.s);
        EXPECT_EQ(view()->model()->rowCount(), c.rows) << c.what;
    }
}

TEST_F(DataDockTest, ChooserOffersOnlyCaptureSpecifications)
{
    SpecsProxyModel* proxy = dock->spec_tree_model();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_FALSE(proxy->spec_by_index(QModelIndex()));
    // The chooser has its own model on top of the project tree, so an index of the tree has to be
    // mapped before it can be used with the proxy.
    const QModelIndex spec_index = proxy->mapFromSource(*control().project_model()->item_index(*spec));
    const QModelIndex point_index = spec_index.parent();
    EXPECT_EQ(proxy->flags(spec_index), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(proxy->spec_by_index(spec_index), spec);
    // The point is still in the tree as the parent of the choice, but it has no flags, so it can
    // be neither selected nor turned into a capture specification.
    EXPECT_EQ(proxy->flags(point_index), Qt::NoItemFlags);
    EXPECT_FALSE(proxy->spec_by_index(point_index));
}

TEST_F(DataDockTest, RowsActOnTheMeasurementsTheyShow)
{
    choose(spec);
    // Hides keys[4] and keys[5]. The four rows left run from keys[3] down to keys[0], so visible
    // row r stands for keys[3 - r] in the checks below.
    bound(false, QTime(14, 0, 3));
    ASSERT_EQ(view()->model()->rowCount(), 4);
    EXPECT_EQ(view_key(0), keys[3]);  // newest first

    QSignalSpy opened(dock.get(), &BaseDockWidget::open_tab_signal);
    view()->setCurrentIndex(view()->model()->index(0, 1));
    EXPECT_TRUE(dock->view_action()->isEnabled());
    dock->view_action()->trigger();
    // Activating a row opens the measurement of the index passed in, keys[1] here, while View used
    // the current row, keys[3].
    dock->item_activated(view()->model()->index(2, 0));
    ASSERT_EQ(opened.size(), 2);
    const auto node = [&](int i) { return std::static_pointer_cast<DataNode>(opened.at(i).at(0).value<std::shared_ptr<BaseNode>>()); };
    EXPECT_EQ(node(0)->data_index(), keys[3]);
    EXPECT_EQ(node(1)->data_index(), keys[1]);
    EXPECT_EQ(node(1)->spec(), spec);

    // Rows 1 and 3 are selected without moving the current index, which stays on row 0. The
    // difference matters after the deletion.
    view()->selectionModel()->select(view()->model()->index(1, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view()->selectionModel()->select(view()->model()->index(3, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The keys come in the order of the view, newest first, and a gap in the selection is no
    // obstacle.
    EXPECT_EQ(dock->selected_keys(), (QStringList{keys[2], keys[0]}));

    ScopedPrompts prompts;
    // The answer is queued before the action is triggered, because the question is asked and
    // answered within trigger().
    prompts->answer_button(QMessageBox::Yes);
    dock->delete_action()->trigger();
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("Delete data?"));
    EXPECT_EQ(project().get_data_index_list(spec), (QStringList{keys[1], keys[3], keys[4], keys[5]}));
    // Four measurements are left in the store, but the filter still hides keys[4] and keys[5], so
    // the view has two rows.
    EXPECT_EQ(view()->model()->rowCount(), 2);
    EXPECT_FALSE(dock->delete_action()->isEnabled());
    // The current row was not deleted: it stays, and View acts on it.
    EXPECT_TRUE(dock->view_action()->isEnabled());
    EXPECT_TRUE(project().get_data_index_list(spec).contains(view()->currentIndex().data(Qt::UserRole).toString()));

    // Enabled by hand, as the dock has greyed it with the selection gone. The handler must return
    // before its question when there is nothing to delete.
    dock->delete_action()->setEnabled(true);
    dock->delete_pressed();  // nothing selected: no question
    EXPECT_EQ(prompts->asked.size(), 1u);
}

// Fault: with every row of a plant's capture specification selected, the Delete button stood
// still for seconds before its question: each key gathered was looked for among all gathered
// before it, which grows with the square of the rows. The keys of every selected row, two cells
// each, are gathered once each, in the order the view shows them, and twice the rows cost twice
// the comparisons of keys, not four times.
TEST_F(DataDockTest, EveryRowSelectedGivesItsKeysWithoutAWaitThatGrowsWithTheirSquareFault)
{
    // Measures the number of key comparisons and not the time, so the result does not depend on
    // the speed of the machine. The counter keeps running between calls, hence the difference of
    // two readings.
    const auto compared_gathering = [&](int rows) {
        // A plain model takes the place of the dock's table, which gives thousands of rows without
        // storing a measurement. Both cells of a row hold the same key, as in the real table.
        QStandardItemModel model(rows, 2);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 2; ++column)
                model.setData(model.index(row, column), QStringLiteral("240305_%1_1").arg(row, 6, 10, QLatin1Char('0')),
                              Qt::UserRole);
        view()->setModel(&model);
        view()->selectAll();
        const std::uint64_t before = distinct_text_comparisons();
        const QStringList keys = dock->selected_keys();
        const std::uint64_t compared = distinct_text_comparisons() - before;
        EXPECT_EQ(keys.size(), rows);
        EXPECT_EQ(keys.value(0), QStringLiteral("240305_000000_1"));
        EXPECT_EQ(keys.value(rows - 1), QStringLiteral("240305_%1_1").arg(rows - 1, 6, 10, QLatin1Char('0')));
        // The view gets its own model back before the local one is destroyed at the end of the
        // lambda.
        view()->setModel(dock->sort_data_table_model());
        return compared;
    };
    const std::uint64_t few = compared_gathering(2000);
    const std::uint64_t many = compared_gathering(4000);
    // Each row's second cell at least finds the key of its first.
    EXPECT_GE(few, 2000u);
    // Work in proportion to the rows about doubles from 2000 to 4000, while work that grows with
    // their square would be four times as much. The limit of 3 lies between the two.
    EXPECT_LT(many, 3 * few);
}

TEST_F(DataDockTest, FailuresLeaveAnEmptyTableOrShowTheDeletionError)
{
    LogCapture log;
    // A capture specification gone from the file: its key list cannot be read.
    DataTableModel model(control().project());
    QAbstractItemModelTester model_tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Loads a readable capture specification first, so the model has rows that must disappear when
    // the next one cannot be read.
    model.set_spec(spec);
    control().delete_spec(other);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.set_spec(other);
    // The failed load still goes through one complete reset, so views learn that the old rows are
    // gone.
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("ERROR:")).size(), 1) << log.lines().join('\n').toStdString();

    // A deletion the store refuses is reported with its reason; the table stays.
    choose(spec);
    ScopedPrompts prompts;
    prompts->answer_button(QMessageBox::Yes);
    // No measurement has this key. The question is answered with Yes, the store then refuses, and
    // the second prompt is the error message.
    dock->delete_indices({QStringLiteral("990101_000000_1")});
    ASSERT_EQ(prompts->asked.size(), 2u);
    EXPECT_EQ(prompts->asked[1].title, QStringLiteral("Deletion error"));
    EXPECT_FALSE(prompts->asked[1].text.isEmpty());
    EXPECT_EQ(view()->model()->rowCount(), 6);
    // The total for the test: one line from the unreadable key list above and one from the refused
    // deletion.
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("ERROR:")).size(), 2);
}

TEST_F(DataDockTest, MenuFollowsTheSelection)
{
    choose(spec);
    // The caller owns the menu that is returned. The point lies outside the view's area, so the
    // entries can only follow from the selection.
    std::unique_ptr<QMenu> menu(dock->build_menu(QPoint(-5, -5)));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());  // View data
    EXPECT_FALSE(menu->actions().at(1)->isEnabled());  // Delete data

    // The submenu for comparisons appears with this type. The four entries are then the submenu, a
    // separator, View and Delete, which makes index 3 the Delete entry.
    spec->set_capt_type(code(CaptureType::SPECTRUM));
    view()->selectRow(0);
    menu.reset(dock->build_menu(QPoint(-5, -5)));
    ASSERT_EQ(menu->actions().size(), 4);
    ASSERT_TRUE(menu->actions().at(0)->menu());
    EXPECT_EQ(menu->actions().at(0)->menu()->actions().at(0)->text(), QStringLiteral("New Tab"));
    EXPECT_TRUE(menu->actions().at(3)->isEnabled());
}

// "Comparison > New Tab" was offered for every measurement kind: an overall level opened an empty
// comparison tab without a word.
TEST_F(DataDockTest, ComparisonIsOfferedOnlyForWhatAComparisonDraws)
{
    const std::pair<CaptureType, bool> cases[] = {
        {CaptureType::OVERALL_LEVEL, false}, {CaptureType::TEMPERATURE, false}, {CaptureType::MANUAL, false},
        {CaptureType::SPECTRUM, true},       {CaptureType::WAVEFORM, true},
    };
    choose(spec);
    view()->selectRow(0);
    for (const auto& [type, offered] : cases) {
        SCOPED_TRACE(int(type));
        // The type is changed on the same capture specification and a new menu is built each time,
        // so the offer must be decided when the menu is built and not when the row was selected.
        spec->set_capt_type(code(type));
        std::unique_ptr<QMenu> menu(dock->build_menu(QPoint(-5, -5)));
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
        // The separator belongs to the comparison entry: when that is not offered, the menu must
        // not begin with a lone line.
        const QStringList expected = offered ? QStringList{"Comparison", "|", "View data", "Delete data"}
                                             : QStringList{"View data", "Delete data"};
        EXPECT_EQ(entries, expected);
    }
}

// Adds a central widget to the dock's fixture, in which comparison tabs can open, and makes the
// capture specification a spectrum, without which the menu has no comparison entry.
class DataDockComparisonTest : public DataDockTest {
protected:
    void SetUp() override
    {
        DataDockTest::SetUp();
        spec->set_capt_type(code(CaptureType::SPECTRUM));
        central = new CentralWidget;
        tabs_control().set_central_widget(central);
    }
    void TearDown() override
    {
        // The tabs control is told to let go before the widget is deleted, as it would otherwise
        // keep a pointer to freed memory. The rest of the fixture is taken down after that.
        tabs_control().set_central_widget(nullptr);
        delete central;
        DataDockTest::TearDown();
    }
    // Triggers the entry of the menu's Comparison submenu with the text.
    void compare(const QString& entry)
    {
        std::unique_ptr<QMenu> menu(dock->build_menu(QPoint(-5, -5)));
        // The submenu is expected as the first entry, so a row must be selected and the type must
        // allow comparisons. The first entry with the text is triggered; coming out of the loop
        // means that there was none, and the test fails.
        for (QAction* action : menu->actions().at(0)->menu()->actions())
            if (action->text() == entry)
                return action->trigger();
        ADD_FAILURE() << "no entry " << entry.toStdString();
    }

    // Built after the base fixture's registry and so in force during these tests. It knows the
    // comparison kind alone, with the test's own content in place of the real one.
    ScopedInstance<DefaultTabs> comparison_registry{std::make_unique<DefaultTabs>(
        std::initializer_list<DefaultTabs::Entry>{{NodeKind::COMPARISON, &comparison_kind}})};
    CentralWidget* central = nullptr;
};

TEST_F(DataDockComparisonTest, ComparisonsGetTheSelectedRowsAndOpenTabsAreListedByName)
{
    choose(spec);
    // Hides keys[0] and keys[1], so that visible rows and source rows no longer match. Rows 0 and
    // 2 are then keys[5] and keys[3], the two the new comparison must get.
    bound(true, QTime(14, 0, 2));
    view()->selectionModel()->select(view()->model()->index(0, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view()->selectionModel()->select(view()->model()->index(2, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    compare(QStringLiteral("New Tab"));
    const QList<TabWidget*> opened = tabs_control().comparison_tabs();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(content(opened[0]).compared, (QStringList{keys[5], keys[3]}));

    // Opened directly and not through the menu, so the tab starts without measurements and any it
    // has later came from the dock.
    TabWidget* second = tabs_control().open_comparison_tab(control().project());
    view()->selectRow(1);
    std::unique_ptr<QMenu> menu(dock->build_menu(QPoint(-5, -5)));
    QStringList entries;
    for (QAction* action : menu->actions().at(0)->menu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(entries, (QStringList{"New Tab", "|", opened[0]->name(), second->name()}));
    // Picks the open tab by its name and adds the selected row, keys[4], to it. The first
    // comparison has to keep its two.
    compare(second->name());
    EXPECT_EQ(content(second).compared, (QStringList{keys[4]}));
    EXPECT_EQ(content(opened[0]).compared.size(), 2);
}

// Fault: a comparison of 30 spectra stood still for most of a second under the plain arrow before
// its tab painted. The tab is made and every spectrum added under the wait cursor, from the first
// moment, for a new tab and for an open one alike.
TEST_F(DataDockComparisonTest, AComparisonIsBuiltUnderTheWaitCursor)
{
    choose(spec);
    view()->selectAll();
    // Has to exist before the tab is made, since it records the cursor at the moment a widget is
    // created.
    const CursorAtBirth births;
    compare(QStringLiteral("New Tab"));
    const QList<TabWidget*> opened = tabs_control().comparison_tabs();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(births.made_under(opened[0]), Qt::WaitCursor);
    const qsizetype compared = content(opened[0]).compared.size();
    // More than one measurement is needed here, or the cursor could have been lost after the first
    // without being noticed.
    EXPECT_GT(compared, 1);
    // One cursor is noted for each measurement added, so the list shows that the wait cursor was
    // on for all of them and not just at the start.
    EXPECT_EQ(content(opened[0]).cursors, std::vector<std::optional<Qt::CursorShape>>(compared, Qt::WaitCursor));
    EXPECT_EQ(override_cursor(), std::nullopt);
    compare(opened[0]->name());
    // The second run adds to the same tab, whose notes continue: twice as many entries, again
    // without exception under the wait cursor.
    EXPECT_EQ(content(opened[0]).cursors,
              std::vector<std::optional<Qt::CursorShape>>(2 * compared, Qt::WaitCursor));
    EXPECT_EQ(override_cursor(), std::nullopt);
}

TEST_F(DataDockTest, AnnouncementsReloadOrRepaintTheShownSpecOnly)
{
    choose(spec);
    QSignalSpy resets(dock->data_table_model(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(dock->data_table_model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(dock->data_table_model(), &QAbstractItemModel::dataChanged);
    // Measurements of the capture specification that is not shown come and go first; the table
    // must not react to them.
    add_measurements(project(), other, 1);
    control().delete_multiple_data(other, project().get_data_index_list(other));
    EXPECT_EQ(removed.size(), 0);
    // The two keys are neighbours in the table, so their removal is one signal.
    control().delete_multiple_data(spec, {keys[0], keys[1]});
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(view()->model()->rowCount(), 4);

    // Written straight to the project, which does not reach the table. The event emitted next is
    // what makes it read the status again.
    project().set_data_alert_status(spec, keys[2], AlertStatus::ALERT);
    emit control().object_event_signal(control().project(), spec,
                                       std::make_shared<AlertSettingsChangedEvent>(spec, false, true));
    EXPECT_EQ(resets.size(), 0);
    ASSERT_EQ(changes.size(), 1);
    // Row 0 of the source table is keys[2] now that the two before it are gone. The source model
    // keeps the order of the store, unlike the view.
    EXPECT_EQ(dock->data_table_model()->index(0, 0).data().toInt(), 4);

    view()->selectRow(1);
    // The tree often announces what is already shown. This must not reload the table, or the
    // user's selection would be lost.
    emit selection_control().current_spec_changed(spec);
    EXPECT_EQ(resets.size(), 0);
    EXPECT_TRUE(view()->selectionModel()->hasSelection());
    emit selection_control().current_spec_changed(other);
    EXPECT_EQ(dock->data_table_model()->spec(), other);
    // The former current row went with the former capture specification, so View has nothing to
    // act on.
    EXPECT_FALSE(dock->view_action()->isEnabled());
}

// The capture specification shown goes, itself or with what holds it (which leaves the tree before
// its measurements are announced): the picker and the table show nothing, and nothing is read of
// what went. Fault: the picker went on naming a capture specification deleted beside another.
TEST_F(DataDockTest, AShownCaptureSpecificationDeletedEmptiesThePickerAndTheTable)
{
    // Finds the object to delete, starting from the one shown: the capture specification itself,
    // its point, or its unit.
    const std::function<std::shared_ptr<BaseObject>(const std::shared_ptr<BaseCaptureSpecification>&)> doomed[] = {
        [](const auto& shown) { return shown; },
        [](const auto& shown) { return shown->parent(); },
        [](const auto& shown) { return shown->parent()->parent(); },
    };
    for (const auto& of : doomed) {
        for (const bool at_once : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "level " << &of - doomed << (at_once ? " at once" : " one by one"));
            const auto shown = add_branch(QStringLiteral("gone"));
            add_measurements(project(), shown, 3);
            // A sibling under the same point. When only the shown one is deleted, the picker has a
            // neighbour it could wrongly move to or go on naming.
            control().create_spec(shown->parent());
            choose(shown);
            ASSERT_EQ(view()->model()->rowCount(), 3);
            ASSERT_FALSE(dock->top_combobox()->currentText().isEmpty());
            const std::shared_ptr<BaseObject> object = of(shown);
            LogCapture log;
            // Two ways lead to a deletion: delete_structure(), which works through steps and takes
            // any level, and the separate calls for one unit, point or capture specification. Both
            // must leave the dock in the same state.
            if (at_once) {
                ImmediateSteps steps;
                EXPECT_TRUE(control().delete_structure({object}, steps));
            } else if (const auto unit = std::dynamic_pointer_cast<BaseUnit>(object)) {
                control().delete_unit(unit);
            } else if (const auto point = std::dynamic_pointer_cast<BasePoint>(object)) {
                control().delete_point(point);
            } else {
                control().delete_spec(shown);
            }
            EXPECT_NE(dock->data_table_model()->spec(), shown);
            EXPECT_EQ(view()->model()->rowCount(), 0);
            EXPECT_EQ(dock->top_combobox()->currentText(), QString());
            // An attempt to read the keys or measurements of the deleted object would leave an
            // error line, so a log without one shows that the dock did not try.
            EXPECT_TRUE(log.lines().filter(QStringLiteral("ERROR")).isEmpty()) << log.lines().join('\n').toStdString();
            // Removes the database added for this round, the last in the list, so that each round
            // starts from the same tree.
            control().delete_database(project().databases_list().last());
        }
    }
}

// Notes the override cursor as each warning is shown.
class CursorNotingPrompts : public ScriptedPrompts {
public:
    void warning(QWidget* parent, const QString& title, const QString& text, const QString& detail) override
    {
        // Noted before the base class handles the warning, which gives the cursor as it is when
        // the message is about to appear.
        at_warnings.push_back(override_cursor());
        ScriptedPrompts::warning(parent, title, text, detail);
    }
    std::vector<std::optional<Qt::CursorShape>> at_warnings;
};

// Fault: picking a plant's capture specification read its thousands of measurements under a
// frozen window with no wait cursor, and so did a deletion of its measurements. The table of one
// of many measurements is filled and every deletion runs under the wait cursor, which goes when
// they end and is gone before a deletion's error is shown; a few measurements are listed without
// a flicker of it.
TEST_F(DataDockTest, TheTableIsFilledAndMeasurementsDeletedUnderTheWaitCursor)
{
    // Exactly as many measurements as the threshold, so the limit itself already counts as many.
    const auto many = add_branch(QStringLiteral("d3"));
    add_measurements(project(), many, int(measurements_worth_a_wait));
    // The prompts object passes to the ScopedInstance below. This raw pointer stays usable for
    // reading the notes as long as that instance lives.
    auto* noting = new CursorNotingPrompts;
    ScopedInstance<Prompts> prompts{std::unique_ptr<Prompts>(noting)};
    std::vector<std::optional<Qt::CursorShape>> seen;
    // The cursor is sampled while the table changes, because it is restored by the time the action
    // returns and could not be seen afterwards.
    QObject::connect(dock->data_table_model(), &QAbstractItemModel::modelReset, dock.get(),
                     [&] { seen.push_back(override_cursor()); });
    QObject::connect(dock->data_table_model(), &QAbstractItemModel::rowsRemoved, dock.get(),
                     [&] { seen.push_back(override_cursor()); });
    const struct {
        const char* name;
        std::function<void()> act;
        std::optional<Qt::CursorShape> cursor;
    } actions[] = {
        {"many picked", [&] { choose(many); }, Qt::WaitCursor},
        {"a few chosen in the tree", [&] { emit selection_control().current_spec_changed(other); }, std::nullopt},
        {"many chosen in the tree", [&] { emit selection_control().current_spec_changed(many); }, Qt::WaitCursor},
        {"a few picked", [&] { choose(spec); }, std::nullopt},
        {"deleted",
         [&] {
             // The deletion asks first, so the answer has to be ready before the call.
             noting->answer_button(QMessageBox::Yes);
             dock->delete_indices({keys[0]});
         },
         Qt::WaitCursor},
    };
    for (const auto& a : actions) {
        seen.clear();
        a.act();
        // Compares the whole list, so an action must change the table exactly once as well as
        // under the right cursor.
        EXPECT_EQ(seen, std::vector<std::optional<Qt::CursorShape>>{a.cursor}) << a.name;
        EXPECT_EQ(override_cursor(), std::nullopt) << a.name;
    }
    EXPECT_EQ(view()->model()->rowCount(), 5);

    noting->answer_button(QMessageBox::Yes);
    // A deletion that fails. The wait cursor has to be gone when its warning opens, since the user
    // is then expected to click.
    dock->delete_indices({QStringLiteral("990101_000000_1")});
    EXPECT_EQ(noting->at_warnings, std::vector<std::optional<Qt::CursorShape>>{std::nullopt});
    EXPECT_EQ(override_cursor(), std::nullopt);
}

// Fault: deleting one measurement, or a download bringing one or none, read every measurement of
// the capture specification again for the table: in a plant's capture specification of thousands
// it took most of a second. Only the rows of the measurements the change names are read or go,
// and the table is what reading it anew gives.
TEST_F(DataDockTest, ADeletionOrABatchStoredReadsOnlyTheRowsItNamesFault)
{
    choose(spec);
    DataTableModel* model = dock->data_table_model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    // Builds a measurement with fixed values. Its id and time are what place it in the table.
    const auto measurement = [](int id, QTime time) {
        NewMeasurement item;
        item.scalar_data = ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
        item.arguments.id = id;
        item.arguments.datetime = QDateTime(QDate(2024, 3, 5), time);
        return item;
    };
    // The cases follow one another on the same table. Deleting keys 4, 1 and 2 is two runs, 1 to 2
    // and 4, hence two removals. A measurement at 09:00 goes before the rows that are left and one
    // at 15:00 behind them, hence two insertions.
    const struct {
        const char* what;
        std::function<void()> change;
        int removals;
        int insertions;
    } cases[] = {
        {"three deleted in two runs", [&] { control().delete_multiple_data(spec, {keys[4], keys[1], keys[2]}); }, 2, 0},
        {"one deleted", [&] { control().delete_data(spec, keys[5]); }, 1, 0},
        {"nothing stored", [&] { control().create_multiple_data(spec, {}); }, 0, 0},
        {"one older, one newer stored",
         [&] { control().create_multiple_data(spec, {measurement(7, QTime(9, 0)), measurement(8, QTime(15, 0))}); }, 0, 2},
        {"of another capture specification", [&] { control().create_multiple_data(other, {measurement(9, QTime(15, 0))}); },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        removed.clear();
        inserted.clear();
        c.change();
        EXPECT_EQ(removed.size(), c.removals);
        EXPECT_EQ(inserted.size(), c.insertions);
        // The number of signals alone would not show a row put in the wrong place, so after each
        // change the table is compared with one read from scratch.
        expect_as_read_anew(*model, spec);
    }
    // Counted over all cases: none of the changes may fall back to loading the table again.
    EXPECT_EQ(resets.size(), 0);
}

// Fault: a download or a paste of thousands of measurements into the shown capture specification
// looked each key for among the keys taken before it and, where the table did not list it, along
// every row: the wait grew with the square of the rows. Each key is looked up once, among those
// listed and those taken before it; the rows are what reading the table anew gives.
TEST_F(DataDockTest, ThousandsOfKeysStoredAddTheirRowsInWorkThatGrowsWithThemAddKeysFault)
{
    const QStringList stored = add_measurements(project(), other, 1000);
    DataTableModel model(control().project());
    model.set_spec(other);
    QStringList gone;
    // Removes every second key, so the rows added later have to go between existing ones and not
    // just at the end.
    for (qsizetype i = 0; i < stored.size(); i += 2)
        gone.append(stored[i]);
    model.remove_keys(gone);
    ASSERT_EQ(model.rowCount(), 500);
    const std::uint64_t before = distinct_text_comparisons();
    // 2000 keys are given: 500 are listed already, 500 are missing, and each occurs twice. Only
    // the missing ones may become rows, and only once.
    model.add_keys(stored + stored);
    const std::uint64_t compared = distinct_text_comparisons() - before;
    // The listed and the repeated keys are each found once at least; 500 listed and 2,000 given.
    EXPECT_GE(compared, 1000u);
    // Allows four comparisons for each of the 2500 keys involved, 10,000 in all. Looking for each
    // given key along 500 rows could take up to a million.
    EXPECT_LE(compared, 4u * 2500u);
    expect_as_read_anew(model, other);
}

// Fault: deleting all of a plant's capture specification's measurements left the answered
// question drawn over the window for over a second, with no progress window. The question's place
// is painted first, and a deletion of many shows its window at once.
TEST_F(DataDockTest, ALargeDeletionPaintsOverTheQuestionAndShowsItsWindowAtOnceFault)
{
    choose(spec);
    // The limit is lowered to the number of measurements deleted below, so the test does not need
    // thousands of them.
    dock->window_at_once_measurements = 4;
    // Long enough that the window cannot appear because time has passed. If it is seen, it came
    // from the rule for large deletions.
    dock->progress_after = std::chrono::minutes(1);
    dock->show();
    // Lets the first painting of the dock happen now; otherwise it could be taken for the one that
    // has to follow the question.
    QCoreApplication::processEvents();
    // In order: the dock painted, the progress window shown, the measurements gone.
    PaintsAndProgressWindows watch_events(dock.get());
    QStringList& seen = watch_events.seen;
    QString title;
    // The window exists only while the deletion runs, so its texts are read from inside it, when
    // the controller announces the deleted measurements.
    const QMetaObject::Connection watching = QObject::connect(&control(), &ProjectControl::object_deleted_signal, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<QProgressDialog*>(widget); window && window->isVisible())
                title = window->windowTitle() + QLatin1Char('/') + window->labelText();
        watch_events.note(QStringLiteral("deleted"));
    });
    ScopedPrompts prompts;
    prompts->answer_button(QMessageBox::Yes);
    dock->delete_indices(keys.mid(0, 4));
    // The connection has no context object and refers to local variables, so it is ended by hand.
    QObject::disconnect(watching);
    ASSERT_EQ(seen.value(0), QStringLiteral("painted"));
    EXPECT_LT(seen.indexOf(QStringLiteral("window")), seen.indexOf(QStringLiteral("deleted")));
    // indexOf() gives -1 for a note that is missing, which the comparison above would accept. A
    // position above 0 proves that the window was shown, and after the first painting.
    EXPECT_GT(seen.indexOf(QStringLiteral("window")), 0);
    EXPECT_EQ(title, QStringLiteral("Deleting/Deleting the selected measurements..."));
    EXPECT_EQ(project().get_data_index_list(spec), keys.mid(4));
    EXPECT_EQ(view()->model()->rowCount(), 2);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 0);
}

TEST_F(DataDockTest, ARerateAnnouncedWithWhatItReadShowsWithoutReadingTheMeasurementsAgain)
{
    choose(spec);
    // The rules of the capture specification with one more limit, under which all six measurements
    // turn out unreliable.
    RatingRules rules = rating_rules(*spec);
    rules.min_valid_enabled = true;
    rules.min_valid_value = 5.0f;
    QList<RatedStanding> rated;
    // Stores the new flags and also hands back, through the last argument, what was found for each
    // measurement. That list goes with the event further down.
    ASSERT_TRUE(project().rate_stored_data(spec, rules, BaseProject::RatedPart::RELIABILITY, &rated));
    const auto announce = [&](const QList<RatedStanding>& with) {
        emit control().object_event_signal(control().project(), spec,
                                           std::make_shared<AlertSettingsChangedEvent>(spec, true, false, with));
    };
    const auto shown = [&] {
        QList<int> statuses;
        for (int row = 0; row < dock->data_table_model()->rowCount(); ++row)
            statuses.append(dock->data_table_model()->index(row, ALERT_STATUS).data().toInt());
        return statuses;
    };
    // A count of the attribute reads so far. If it has not moved after the event, the table took
    // the statuses from the event and not from the file.
    const h5::Lookups before = h5::lookups();
    announce(rated);
    EXPECT_EQ(h5::lookups().attributes, before.attributes);
    EXPECT_EQ(shown(), QList<int>(keys.size(), unreliable_status));

    // What does not name every row, or lacks a flag, is read from the store.
    project().set_data_reliability_status(spec, keys[1], true);
    for (const auto& with : {rated.mid(1), [&] {
             // Two incomplete lists: one without the first measurement, and one in which the
             // fourth has no reliability flag.
             QList<RatedStanding> gap = rated;
             gap[3].reliable.reset();
             return gap;
         }()}) {
        announce(with);
        EXPECT_GT(h5::lookups().attributes, before.attributes);
        // keys[1] was made reliable in the store after the rating, so the list still calls it
        // unreliable. The value shown tells which source was used: the store gives Disabled.
        EXPECT_EQ(shown()[1], int(AlertStatus::DISABLED));
        EXPECT_EQ(shown()[0], unreliable_status);
    }
}

TEST_F(DataDockTest, FilterDialogDrivesTheTableAndTheIcon)
{
    choose(spec);
    const auto icon = [&] { return dock->filter_action()->property("icon_resource").toString(); };
    const QString off = QStringLiteral("icon:filter_alt_off.svg");
    const QString on = QStringLiteral("icon:filter_alt.svg");
    // Answers the next filter dialog: `edit` on its widgets, then the button.
    const auto answer = [](std::function<void(DataFilterDialog&)> edit, QDialogButtonBox::StandardButton button) {
        // The dialog blocks filter_pressed() in its own event loop, so the answer has to be
        // scheduled beforehand and runs once that loop is turning. Scheduled afterwards, it would
        // not come, and the test would hang.
        QTimer::singleShot(0, [edit, button] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<DataFilterDialog*>(widget); dialog && dialog->isVisible()) {
                    // The widgets are changed before the button is clicked, as the click closes
                    // the dialog.
                    edit(*dialog);
                    dialog->button_box()->button(button)->click();
                }
        });
    };
    const auto tick_all = [](DataFilterDialog& d, Qt::CheckState state) {
        for (int row = 0; row < d.alert_list()->count(); ++row)
            d.alert_list()->item(row)->setCheckState(state);
    };
    // Each case starts from the filter the one before it left. Cancel therefore still shows the 4
    // rows of the From bound, and Reset brings back 6. Ticking all seven statuses again equals the
    // default, so the icon goes off without a Reset.
    const struct {
        const char* what;
        std::function<void(DataFilterDialog&)> edit;
        QDialogButtonBox::StandardButton button;
        QString icon;
        int rows;
    } cases[] = {
        {"only From", [](DataFilterDialog& d) {
             d.from_checkbox()->setChecked(true);
             d.from_datetime()->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 0, 2)));
         }, QDialogButtonBox::Apply, on, 4},
        {"Cancel keeps it", [](DataFilterDialog& d) { d.from_checkbox()->setChecked(false); },
         QDialogButtonBox::Cancel, on, 4},
        {"Reset", [](DataFilterDialog&) {}, QDialogButtonBox::Reset, off, 6},
        {"none ticked", [&](DataFilterDialog& d) { tick_all(d, Qt::Unchecked); }, QDialogButtonBox::Apply, on, 0},
        {"all seven ticked", [&](DataFilterDialog& d) { tick_all(d, Qt::Checked); }, QDialogButtonBox::Apply, off, 6},
    };
    for (const auto& c : cases) {
        answer(c.edit, c.button);
        dock->filter_pressed();
        EXPECT_EQ(icon(), c.icon) << c.what;
        EXPECT_EQ(view()->model()->rowCount(), c.rows) << c.what;
    }
    DataFilterSettings reordered = DataFilterSettings::make_default();
    // The same seven statuses in another order. No row is hidden, yet the icon says that a filter
    // is on, because the list is compared with the default in its order too.
    reordered.enabled_alert_types = {4, 3, 2, 1, 0, -1, -2};
    dock->replace_filter_settings(reordered);
    EXPECT_EQ(icon(), on);
    EXPECT_EQ(view()->model()->rowCount(), 6);
}

// Fault: with a row chosen, closing the project left the panel's View and Delete live over an
// empty panel, doing nothing; and its filter opened with nothing to filter and said nothing of
// what it was for. View and Delete are grey; the filter says that it holds for the next project.
TEST_F(DataDockTest, WithoutAProjectViewAndDeleteAreGreyAndTheFilterSaysWhatItHoldsForNoProjectFault)
{
    choose(spec);
    // The row is made current and also selected, since View depends on the first and Delete on the
    // second.
    view()->setCurrentIndex(view()->model()->index(0, 0));
    view()->selectionModel()->select(view()->model()->index(0, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(dock->view_action()->isEnabled());
    ASSERT_TRUE(dock->delete_action()->isEnabled());
    dock->set_project(nullptr, nullptr);
    EXPECT_FALSE(dock->view_action()->isEnabled());
    EXPECT_FALSE(dock->delete_action()->isEnabled());

    // The note the filter's dialog shows, read as it opens; none where no dialog opened.
    const auto note = [&] {
        // Three outcomes have to be told apart: no value when no dialog opened, an empty text when
        // its note is hidden, and otherwise the text of the note.
        std::optional<QString> shown;
        QTimer::singleShot(0, [&shown] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<DataFilterDialog*>(widget); dialog && dialog->isVisible()) {
                    shown = dialog->note()->isHidden() ? QString() : dialog->note()->text();
                    // Closes the dialog so that filter_pressed() returns, and leaves the filter as
                    // it was.
                    dialog->button_box()->button(QDialogButtonBox::Cancel)->click();
                }
        });
        dock->filter_pressed();
        return shown;
    };
    EXPECT_EQ(note(), QStringLiteral("No project is open: the filter chosen here holds for the measurements of the "
                                     "next project opened."));
    dock->set_project(control().project(), control().project_model());
    EXPECT_EQ(note(), QString());
}

TEST_F(DataDockTest, FilterChosenWithoutAProjectHoldsForTheNextOne)
{
    dock->set_project(nullptr, nullptr);
    DataFilterSettings s = DataFilterSettings::make_default();
    // Only unreliable measurements pass, and the project has none. The empty table shows that the
    // filter survived the change of project, as the default would list all six.
    s.enabled_alert_types = {-1};
    dock->replace_filter_settings(s);
    dock->set_project(control().project(), control().project_model());
    choose(spec);
    EXPECT_EQ(view()->model()->rowCount(), 0);
    EXPECT_EQ(dock->sort_data_table_model()->filter_settings().enabled_alert_types, (QList<int>{-1}));
}

TEST(DataFilterDialogTest, ApplyResetCancelAndTheCallersCopy)
{
    DataFilterSettings given;
    // The fractions of a second cannot survive the date fields of the dialog, which is why Apply
    // returns 10:00:00 and 11:00:00.
    given.from_dt = QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0, 900));
    given.to_dt = QDateTime(QDate(2024, 3, 6), QTime(11, 0, 0, 500));
    given.to_enabled = true;
    // Contains a status twice and one that the dialog does not offer. After Apply the result is
    // made from the ticked rows, so 9 and the repetition are gone and the order is that of the
    // list: -1, 3.
    given.enabled_alert_types = {3, -1, 9, 3};
    const DataFilterSettings kept = given;
    {
        DataFilterDialog dialog(given);
        dialog.button_box()->button(QDialogButtonBox::Apply)->click();
        EXPECT_TRUE(dialog.apply());
        EXPECT_FALSE(dialog.reset());
        EXPECT_EQ(dialog.filter_settings().from_dt, QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)));
        EXPECT_EQ(dialog.filter_settings().to_dt, QDateTime(QDate(2024, 3, 6), QTime(11, 0, 0)));
        EXPECT_TRUE(dialog.filter_settings().to_enabled);
        EXPECT_EQ(dialog.filter_settings().enabled_alert_types, (QList<int>{-1, 3}));
    }
    // The dialog works on its own copy. What the caller passed in is unchanged even after Apply.
    EXPECT_EQ(given.enabled_alert_types, kept.enabled_alert_types);
    {
        DataFilterDialog dialog(given);
        dialog.button_box()->button(QDialogButtonBox::Reset)->click();
        EXPECT_FALSE(dialog.apply());
        EXPECT_TRUE(dialog.reset());
    }
    // Escape must end the dialog just as Cancel does: neither flag is set, and the settings are
    // still those handed in, with the 9 and the repeated 3.
    for (const bool escape : {false, true}) {
        DataFilterDialog dialog(given);
        dialog.show();
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.button_box()->button(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(dialog.apply());
        EXPECT_FALSE(dialog.reset());
        EXPECT_EQ(dialog.filter_settings().enabled_alert_types, kept.enabled_alert_types);
    }
}

TEST(DataFilterDialogTest, BoundsShowTheirSecondsInEveryLanguage)
{
    const QLocale kept;
    DataFilterSettings given = DataFilterSettings::make_default();
    given.from_dt = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    for (const QLocale::Language language : {QLocale::Russian, QLocale::English, QLocale::C}) {
        // Set before the dialog is built, so that its date fields are created under the language
        // being tested.
        QLocale::setDefault(QLocale(language));
        DataFilterDialog dialog(given);
        EXPECT_TRUE(dialog.from_datetime()->text().endsWith(QStringLiteral("14:07:09")))
            << dialog.from_datetime()->text().toStdString();
    }
    // Puts back the process-wide default, which the other tests of the program share.
    QLocale::setDefault(kept);
}

TEST(AlertStatusDelegateTest, CircleOfTheStatusColourWithBlackOutline)
{
    QTemporaryDir dir;
    ScopedInstance<Config> config{std::make_unique<Config>(dir.filePath(QStringLiteral("config")))};
    // A status outside the known range and a cell without a value are drawn in white, like status
    // 0, so unknown data gets no colour that would mean a level.
    const struct {
        QVariant status;
        QColor color;
    } cases[] = {{-1, QColor(191, 201, 202)}, {-2, QColor(191, 201, 202)}, {0, QColor(255, 255, 255)},
                 {1, QColor(39, 174, 96)},    {2, QColor(247, 220, 111)},  {3, QColor(235, 152, 78)},
                 {4, QColor(231, 76, 60)},    {5, QColor(Qt::white)},      {QVariant(), QColor(Qt::white)}};
    // A view does not take ownership of its delegates, so this one is declared outside the loop
    // and outlives each table that uses it.
    AlertStatusDelegate delegate;
    for (const auto& c : cases) {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), c.status);
        QTableView table;
        table.setItemDelegateForColumn(0, &delegate);
        table.setModel(&model);
        // Fixed sizes keep the circle at a known place in a cell of 60 by 30 pixels, where the two
        // pixels are sampled.
        table.resize(200, 100);
        table.setColumnWidth(0, 60);
        table.setRowHeight(0, 30);
        table.show();
        // Asked after show(), so that the rectangle belongs to the table as laid out and fits the
        // picture taken from the viewport.
        const QRect cell = table.visualRect(model.index(0, 0));
        const QImage image = table.viewport()->grab().toImage();
        EXPECT_EQ(image.pixelColor(cell.center()), c.color) << c.status.toInt();
        // Six pixels to the right of the centre the outline is expected. Smoothing may mix its
        // black with the colours beside it, so the check asks for a dark pixel, with a sum below
        // 480, and not for pure black; white would give 765.
        const QColor edge = image.pixelColor(cell.center() + QPoint(6, 0));
        EXPECT_LT(edge.red() + edge.green() + edge.blue(), 3 * 160) << c.status.toInt();
    }
}

}  // namespace
}  // namespace tervalis::testing
