// The marker edit and marker list dialogs on a project file through the real controller.

#include "markerproject.h"
#include "support/scriptedprompts.h"
#include "widgets/plot/markeredit.h"
#include "widgets/plot/markerlist.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <limits>

namespace tervalis::testing {
namespace {

using Kind = ScriptedPrompts::Kind;

// The empty subclass only gives these tests a suite name of their own; spec, key, add_marker(),
// project() and control() come from the base. Two routes to the data matter below: control()
// announces its changes by signals, while project() is used to alter the stored data without the
// dialogs noticing.
class MarkerEditTest : public MarkerProjectTest {};

TEST_F(MarkerEditTest, SaveStoresBothTextsUntrimmedAndAnnouncesOnce)
{
    const QString marker = add_marker(2, QStringLiteral("M1"), QStringLiteral("old"));
    MarkerEditDialog dialog(spec, key, marker);
    EXPECT_EQ(dialog.name_edit()->text(), QStringLiteral("M1"));
    EXPECT_EQ(dialog.description_edit()->toPlainText(), QStringLiteral("old"));

    // Outer blanks, angle brackets, an ampersand and a line break are all characters that trimming
    // or markup escaping would alter, so an exact match after the save rules both out.
    dialog.name_edit()->setText(QStringLiteral("  bearing <1> & co "));
    dialog.description_edit()->setPlainText(QStringLiteral(" first line\nsecond line  "));
    // The spy starts after add_marker(), so whatever adding the marker announces is not counted.
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    // The dialog has to be visible first; otherwise isVisible() would be false after the click
    // even if saving did not close it.
    dialog.show();
    dialog.button_box()->button(QDialogButtonBox::Save)->click();

    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(described(changed), QStringList{QStringLiteral("marker:%1/%2").arg(key, marker)});
    EXPECT_FALSE(dialog.isVisible());
    const std::optional<MarkerInfo> info = control().get_marker_info(spec, key, marker);
    EXPECT_EQ(info->name, QStringLiteral("  bearing <1> & co "));
    EXPECT_EQ(info->description, QStringLiteral(" first line\nsecond line  "));
}

// Saving has no shortcut for unchanged texts: the signal is emitted even though name and
// description equal the stored ones. The null QString given as description compares equal to an
// empty one, so the last check holds for either form.
TEST_F(MarkerEditTest, SaveWithoutChangesStillStoresAndAnnounces)
{
    const QString marker = add_marker(2, QStringLiteral("M1"), QString());
    MarkerEditDialog dialog(spec, key, marker);
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    dialog.save_pressed();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control().get_marker_info(spec, key, marker)->name, QStringLiteral("M1"));
    EXPECT_EQ(control().get_marker_info(spec, key, marker)->description, QString());
}

TEST_F(MarkerEditTest, CancelStoresNothing)
{
    const QString marker = add_marker(2, QStringLiteral("M1"), QStringLiteral("d"));
    MarkerEditDialog dialog(spec, key, marker);
    dialog.name_edit()->setText(QStringLiteral("changed"));
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    dialog.show();
    // The button is clicked instead of calling reject(), which also covers the wiring of the
    // button box. The edited name must then be dropped without a signal.
    dialog.button_box()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(control().get_marker_info(spec, key, marker)->name, QStringLiteral("M1"));
}

// The constructor reports an unreadable marker by throwing Error, and the static edit() turns that
// into one critical prompt and returns. No marker was added here, so the key "99" cannot be found.
TEST_F(MarkerEditTest, UnreadableMarkerOpensNoDialogAndShowsTheError)
{
    ScopedPrompts prompts;
    MarkerEditDialog::edit(spec, key, QStringLiteral("99"));
    EXPECT_EQ(prompts->count(Kind::CRITICAL), 1);
    EXPECT_THROW(MarkerEditDialog(nullptr, key, QStringLiteral("0")), Error);
}

TEST_F(MarkerEditTest, FailedSaveKeepsTheDialogOpenWithTheUsersTexts)
{
    const QString marker = add_marker(2);
    MarkerEditDialog dialog(spec, key, marker);
    dialog.show();
    dialog.name_edit()->setText(QStringLiteral("kept"));
    // Deleting through project() leaves the open dialog unaware that its marker is gone, so the
    // save has nothing to write to and fails. The dialog must then stay open, or the typed text
    // would be lost.
    project().delete_marker(spec, key, marker);
    // The scripted prompts have to be in place before save_pressed(), because the failure is
    // reported from inside that call.
    ScopedPrompts prompts;
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    dialog.save_pressed();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.name_edit()->text(), QStringLiteral("kept"));
    EXPECT_EQ(prompts->count(Kind::CRITICAL), 1);
    EXPECT_EQ(changed.count(), 0);
}

TEST(MarkerCoordinates, TextRoundsToFourDecimalsHalfToEven)
{
    // Counted in steps of 0.0001, 0.12345 is 1234.5 and goes to the even 1234, while 0.00135 is
    // 13.5 and goes to the even 14. The sign survives rounding to zero, whole values keep one
    // decimal, and very large ones switch to exponent form.
    const std::vector<std::pair<double, const char*>> cases = {
        {0.12345, "0.1234"}, {0.00135, "0.0014"}, {-0.00001, "-0.0"}, {100, "100.0"},
        {0.123456, "0.1235"}, {12.5, "12.5"},    {32.5, "32.5"},     {1e16, "1e+16"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(marker_coordinate_text(value), QString::fromLatin1(text)) << value;
}

TEST(MarkerCoordinates, WholeFractionalAndOutsidePositions)
{
    const std::vector<double> x{0, 10, 20, 30, 40};
    const std::vector<double> y{0, 0.5, 1, 1, 2};
    using Result = std::optional<std::pair<double, double>>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Position 3.25 lies a quarter of the way from sample 3 to sample 4: x = 30 + 0.25 * 10 = 32.5
    // and y = 1 + 0.25 * (2 - 1) = 1.25. The last index 4 is valid, but 4.5 has no upper
    // neighbour. -0.5 must be refused before any truncation could turn it into 0, and 1e300 fits
    // no integer index.
    const std::vector<std::pair<double, Result>> cases = {
        {0, std::pair(0.0, 0.0)},     {4, std::pair(40.0, 2.0)},   {3.25, std::pair(32.5, 1.25)},
        {3.5, std::pair(35.0, 1.5)},  {-1, std::nullopt},          {5, std::nullopt},
        {4.5, std::nullopt},          {-0.5, std::nullopt},        {nan, std::nullopt},
        {inf, std::nullopt},          {1e300, std::nullopt}};
    for (const auto& [position, expected] : cases)
        EXPECT_EQ(marker_coordinates(x, y, position), expected) << position;
    // With no samples even position 0 is outside, so the arrays must not be read.
    EXPECT_EQ(marker_coordinates({}, {}, 0), std::nullopt);
}

class MarkerListTest : public MarkerProjectTest {
protected:
    // Collects the texts from top to bottom. Each cell is dereferenced without a check, so the
    // dialog has to put an item in every cell of the columns read this way.
    QStringList column(const MarkerListDialog& dialog, int c) const
    {
        QStringList texts;
        for (int row = 0; row < dialog.markers_table()->rowCount(); ++row)
            texts << dialog.markers_table()->item(row, c)->text();
        return texts;
    }
    // The three actions share one enabling rule. The two expectations report any disagreement, so
    // the returned state of the select action can stand for all of them.
    static bool actions_enabled(const MarkerListDialog& dialog)
    {
        EXPECT_EQ(dialog.edit_action()->isEnabled(), dialog.select_action()->isEnabled());
        EXPECT_EQ(dialog.delete_action()->isEnabled(), dialog.select_action()->isEnabled());
        return dialog.select_action()->isEnabled();
    }
};

TEST_F(MarkerListTest, RowsShowNamesCoordinatesAndDescriptions)
{
    add_marker(7, QStringLiteral("A"), QStringLiteral("bearing"));
    add_marker(3.25, QStringLiteral("B"));
    const DisplayData data = *control().get_data(spec, key);
    MarkerListDialog dialog({{spec, key}});

    EXPECT_EQ(dialog.data_combobox()->count(), 1);
    EXPECT_EQ(dialog.data_combobox()->itemText(0), control().get_data_name(spec, key));
    EXPECT_EQ(column(dialog, 0), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(column(dialog, 1), (QStringList{QStringLiteral("70.0"), QStringLiteral("32.5")}));
    // The expected y of marker B is worked out by hand: a quarter of the way from sample 3 to
    // sample 4, matching its position 3.25.
    const double y = data.y[3] + 0.25 * (data.y[4] - data.y[3]);
    EXPECT_EQ(column(dialog, 2), (QStringList{marker_coordinate_text(data.y[7]), marker_coordinate_text(y)}));
    // The description has no column of its own; it is the tooltip of all three cells in the row,
    // and is empty for a marker without one.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(dialog.markers_table()->item(0, c)->toolTip(), QStringLiteral("bearing"));
        EXPECT_EQ(dialog.markers_table()->item(1, c)->toolTip(), QString());
    }
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Markers"));
}

// The dialog opened so narrow that its "Y" column sat behind a horizontal scroll bar.
TEST_F(MarkerListTest, OpensWideEnoughForEveryColumn)
{
    for (int i = 0; i < 40; ++i)  // enough rows for a vertical scroll bar
        add_marker(i % 10, QStringLiteral("Marker %1").arg(i));
    MarkerListDialog dialog({{spec, key}});
    dialog.show();
    // Section sizes and scroll bar visibility are settled when the window is shown, so the
    // geometry is read after exposure, and the test stops here if that does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QTableWidget& table = *dialog.markers_table();
    EXPECT_FALSE(table.horizontalScrollBar()->isVisible());
    const QHeaderView& header = *table.horizontalHeader();
    for (int c = 0; c < table.columnCount(); ++c) {
        SCOPED_TRACE(c);
        // A section at least as wide as its hint shows its header in full; the next check then
        // requires its right edge to lie inside the viewport, which the vertical scroll bar has
        // already narrowed.
        EXPECT_GE(header.sectionSize(c), header.sectionSizeHint(c));
        EXPECT_LE(header.sectionViewportPosition(c) + header.sectionSize(c), table.viewport()->width());
    }
}

TEST_F(MarkerListTest, RowsFollowTheControllersKeyOrder)
{
    // Eleven markers are needed to reach a two-digit key; with single digits, text order and
    // numeric order would be the same.
    for (int i = 0; i < 11; ++i)
        add_marker(i);
    MarkerListDialog dialog({{spec, key}});
    const QStringList keys = control().get_marker_indices(spec, key);
    EXPECT_EQ(dialog.marker_indices_list(), keys);
    // Keys are sorted as text, so "10" comes before "2". The table must take over this order,
    // because a row number is used as an index into the key list.
    EXPECT_LT(keys.indexOf(QStringLiteral("10")), keys.indexOf(QStringLiteral("2")));
    QStringList names;
    for (const QString& k : keys)
        names << control().get_marker_info(spec, key, k)->name;
    EXPECT_EQ(column(dialog, 0), names);
}

TEST_F(MarkerListTest, PositionsOutsideTheArraysShowDashes)
{
    // Before the start, beyond the end, not a number, and between the last sample and a missing
    // next one; the final 10.0 is exactly the last sample and still has coordinates.
    for (double position : {-1.0, 11.0, std::nan(""), 10.5, 10.0})
        add_marker(position);
    MarkerListDialog dialog({{spec, key}});
    const QString dash = QStringLiteral("-");
    EXPECT_EQ(column(dialog, 1), (QStringList{dash, dash, dash, dash, QStringLiteral("100.0")}));
    EXPECT_EQ(column(dialog, 2).mid(0, 4), (QStringList{dash, dash, dash, dash}));
}

TEST_F(MarkerListTest, ChooserEntriesAndEnablingRule)
{
    const QString second = store_spectrum(spec, {5, 5, 5});
    add_marker(1);
    // The same measurement is passed twice on purpose: entries are kept as given, without merging
    // duplicates.
    MarkerListDialog dialog({{spec, key}, {spec, second}, {spec, key}});
    EXPECT_EQ(dialog.data_combobox()->count(), 3);
    EXPECT_EQ(dialog.data_combobox()->itemText(0), dialog.data_combobox()->itemText(2));
    EXPECT_EQ(dialog.markers_table()->rowCount(), 1);
    EXPECT_FALSE(actions_enabled(dialog));

    dialog.markers_table()->selectRow(0);
    EXPECT_TRUE(actions_enabled(dialog));
    // Switching to a measurement without markers must clear the rows, the key list and the
    // selection together, or an action could use a key of the previous measurement.
    dialog.data_combobox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.markers_table()->rowCount(), 0);
    EXPECT_TRUE(dialog.marker_indices_list().isEmpty());
    EXPECT_FALSE(actions_enabled(dialog));
    dialog.data_combobox()->setCurrentIndex(2);
    EXPECT_EQ(dialog.markers_table()->rowCount(), 1);
}

TEST_F(MarkerListTest, EmptyListDoesNothing)
{
    // Without entries the current index is -1, so every slot called below has to return before it
    // looks up a measurement or a row.
    MarkerListDialog dialog({});
    EXPECT_EQ(dialog.data_combobox()->currentIndex(), -1);
    EXPECT_EQ(dialog.markers_table()->rowCount(), 0);
    EXPECT_FALSE(actions_enabled(dialog));
    dialog.select_pressed();
    dialog.cell_activated(0, 0);
    dialog.delete_pressed();
    // The signal handler also runs without a current entry to compare the link with.
    emit control().object_changed_signal(control().project(), MarkerLink{spec, key, QStringLiteral("0")});
    EXPECT_FALSE(dialog.marker_for_selection());
}

TEST_F(MarkerListTest, RefillsOnlyForAMarkerLinkOfTheShownMeasurement)
{
    add_marker(1);
    // The twin is a different specification used with the same key, which shows that the key alone
    // does not identify the shown measurement.
    const std::shared_ptr<BaseCaptureSpecification> twin =
        add_branch(QStringLiteral("d2"), QStringLiteral("Fan"), QStringLiteral("P2"), QStringLiteral("Vel"));
    MarkerListDialog dialog({{spec, key}});
    // Stored behind the controller's back: only a refill shows it.
    project().create_marker(spec, key, MarkerType::DATA_INDEX, 2, {});

    // The signal is handled before emit returns, so the row count tells at once whether a refill
    // happened: 1 means the old rows are still there, 2 means the hidden marker was read.
    const auto announce = [&](const ChangedObject& object) {
        emit control().object_changed_signal(control().project(), object);
        return dialog.markers_table()->rowCount();
    };
    EXPECT_EQ(announce(MarkerLink{twin, key, QStringLiteral("0")}), 1);
    EXPECT_EQ(announce(MarkerLink{spec, key + QStringLiteral("x"), QStringLiteral("0")}), 1);
    EXPECT_EQ(announce(DataLink{spec, key}), 1);
    EXPECT_EQ(announce(std::shared_ptr<BaseObject>(spec)), 1);
    dialog.markers_table()->selectRow(0);
    // No marker has the key "77", yet the table refills: specification and measurement key decide,
    // not the marker key. The refill also drops the selection made just before.
    EXPECT_EQ(announce(MarkerLink{spec, key, QStringLiteral("77")}), 2);
    EXPECT_FALSE(actions_enabled(dialog));

    // One more hidden marker makes a second refill visible. Marker "0" is announced as deleted but
    // still stored, hence three rows and not two.
    project().create_marker(spec, key, MarkerType::DATA_INDEX, 3, {});
    emit control().object_deleted_signal(control().project(), MarkerLink{spec, key, QStringLiteral("0")});
    EXPECT_EQ(dialog.markers_table()->rowCount(), 3);
}

TEST_F(MarkerListTest, SelectAndCellActivationStoreTheTripleAndClose)
{
    add_marker(1);
    add_marker(2);
    const QStringList keys = control().get_marker_indices(spec, key);
    {
        MarkerListDialog dialog({{spec, key}});
        dialog.show();
        dialog.markers_table()->selectRow(1);
        dialog.select_action()->trigger();
        EXPECT_EQ(dialog.marker_for_selection(), (MarkerReference{spec, key, keys[1]}));
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        MarkerListDialog dialog({{spec, key}});
        dialog.show();
        // Nothing is selected yet, so the call must leave the result unset.
        dialog.select_pressed();
        EXPECT_FALSE(dialog.marker_for_selection());
        // Activation takes the row from the signal and not from the selection, and the column does
        // not matter: column 2 gives the marker of row 0.
        emit dialog.markers_table()->cellActivated(0, 2);
        EXPECT_EQ(dialog.marker_for_selection(), (MarkerReference{spec, key, keys[0]}));
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(MarkerListTest, DeleteAsksNothingAndRefills)
{
    add_marker(1, QStringLiteral("A"));
    add_marker(2, QStringLiteral("B"));
    ScopedPrompts prompts;
    MarkerListDialog dialog({{spec, key}});
    dialog.markers_table()->selectRow(0);
    dialog.delete_action()->trigger();
    // Deleting goes ahead without any confirmation prompt.
    EXPECT_TRUE(prompts->asked.empty());
    EXPECT_EQ(control().get_marker_indices(spec, key).size(), 1);
    EXPECT_EQ(column(dialog, 0), QStringList{QStringLiteral("B")});
    EXPECT_FALSE(actions_enabled(dialog));
}

TEST_F(MarkerListTest, FailedDeleteKeepsTheRows)
{
    const QString marker = add_marker(1);
    add_marker(2);
    ScopedPrompts prompts;
    MarkerListDialog dialog({{spec, key}});
    // The marker disappears from the project while its row stays in the table, so deleting that
    // row fails in the controller. The failure gives one critical message and no refill, which is
    // why both rows remain.
    project().delete_marker(spec, key, marker);
    dialog.markers_table()->selectRow(0);
    dialog.delete_pressed();
    EXPECT_EQ(prompts->count(Kind::CRITICAL), 1);
    EXPECT_EQ(dialog.markers_table()->rowCount(), 2);
}

TEST_F(MarkerListTest, FailedReadLeavesAnEmptyTableWithOneMessage)
{
    add_marker(1);
    ScopedPrompts prompts;
    MarkerListDialog dialog({{spec, key}});
    project().delete_data(spec, key);
    // Choosing the same entry again forces a new read of data that no longer exists. Rows and keys
    // must both end up empty, and the whole failed read gives a single warning.
    dialog.data_selected(0);
    EXPECT_EQ(dialog.markers_table()->rowCount(), 0);
    EXPECT_TRUE(dialog.marker_indices_list().isEmpty());
    EXPECT_EQ(prompts->count(Kind::WARNING), 1);
}

TEST_F(MarkerListTest, EditRefillsWhileTheEditDialogIsOpen)
{
    add_marker(1, QStringLiteral("A"));
    MarkerListDialog dialog({{spec, key}});
    dialog.markers_table()->selectRow(0);
    // The value -1 would remain if the timer callback did not reach its end, which the check after
    // the trigger would catch.
    int rows_seen = -1;
    // The edit action blocks in the modal dialog's own event loop, so the callback has to be
    // queued beforehand and runs inside that loop. It sees the list already refilled while the
    // edit dialog is still open.
    QTimer::singleShot(0, [&] {
        auto* edit = qobject_cast<MarkerEditDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->parent(), nullptr);
        edit->name_edit()->setText(QStringLiteral("renamed"));
        edit->save_pressed();
        rows_seen = dialog.markers_table()->rowCount();
        EXPECT_EQ(dialog.markers_table()->item(0, 0)->text(), QStringLiteral("renamed"));
    });
    dialog.edit_action()->trigger();
    EXPECT_EQ(rows_seen, 1);
    EXPECT_EQ(column(dialog, 0), QStringList{QStringLiteral("renamed")});
    // The edit dialog has no parent that would delete it, so this loop checks that none is left
    // among the top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<MarkerEditDialog*>(widget), nullptr);
}

TEST_F(MarkerListTest, NoRefillAfterDestruction)
{
    const QString marker = add_marker(1);
    delete new MarkerListDialog({{spec, key}});
    // The marker is deleted through the controller after the dialog is gone; a connection that
    // outlived the dialog would call into a destroyed object here.
    control().delete_marker(spec, key, marker);
    EXPECT_TRUE(control().get_marker_indices(spec, key).isEmpty());
}

}  // namespace
}  // namespace tervalis::testing
