// The database, point and unit editors, and what every editor shares: opening clean, a save with
// nothing changed writing nothing, closing with its object or an ancestor.

#include "tabs/database/editors_fixture.h"

#include "support/scriptedprompts.h"
#include "tabs/database/database.h"
#include "tabs/database/diagram.h"
#include "tabs/database/point.h"
#include "tabs/database/route.h"
#include "tabs/database/unit.h"
#include "models/specscheckbox.h"
#include "tabs/nodes/database/database.h"
#include "tabs/nodes/database/diagram.h"
#include "widgets/numberentry.h"
#include "tabs/nodes/database/point.h"
#include "tabs/nodes/database/route.h"
#include "tabs/nodes/database/unit.h"
#include "tabs/widgets/toolbar.h"
#include "widgets/diagramscroller.h"
#include "widgets/projectedit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace tervalis {
namespace {

using testing::EditorTest;

template <typename Content>
Content& content_of(TabWidget& frame)
{
    auto* content = dynamic_cast<Content*>(frame.tab_content());
    if (!content)
        throw Error(QStringLiteral("Another content"));
    return *content;
}

// One node of each editor kind on the plant.
std::vector<std::pair<const char*, std::shared_ptr<BaseNode>>> editor_nodes(const testing::Plant& plant)
{
    // The texts only label failures. The nodes are made anew on every call, so tests do not share
    // them, but they wrap the plant's own objects.
    return {{"database", std::make_shared<DatabaseNode>(plant.database)},
            {"unit", std::make_shared<UnitNode>(plant.unit)},
            {"point", std::make_shared<PointNode>(plant.points[0])},
            {"route", std::make_shared<RouteNode>(plant.route)},
            {"diagram", std::make_shared<DiagramNode>(plant.diagram)}};
}

using EditorsTest = EditorTest;

TEST_F(EditorsTest, EveryEditorOpensCleanAndItsCleanSaveWritesNothing)
{
    for (const auto& [what, node] : editor_nodes(plant())) {
        SCOPED_TRACE(what);
        const auto frame = open(node);
        BaseTabContent* content = frame->tab_content();
        EXPECT_FALSE(content->dirty());
        // A trailing star in the name marks unsaved changes, so it has to agree with dirty().
        EXPECT_FALSE(content->name().endsWith(QLatin1Char('*')));
        // The assertion guards the button's use on the next line.
        ASSERT_NE(frame->toolbar()->save_button(), nullptr);
        EXPECT_FALSE(frame->toolbar()->save_button()->isEnabled());
        // The save still returns true: having nothing to write counts as success. The unchanged
        // number of announcements is what shows that nothing was written.
        const int before = announcements();
        EXPECT_TRUE(frame->save_changes());
        EXPECT_EQ(announcements(), before);
    }
}

TEST_F(EditorsTest, EveryEditorClosesWithItsObjectOrAnAncestorByIdentity)
{
    std::vector<std::unique_ptr<TabWidget>> frames;
    for (const auto& entry : editor_nodes(plant()))
        frames.push_back(open(entry.second));
    // An object of equal name elsewhere closes nothing.
    const auto other_unit = control().create_unit(plant().database, {.name = QStringLiteral("Pump2")});
    // The point repeats a name from the plant under the other unit, so a comparison by name would
    // close the point's tab when that unit is deleted.
    const auto other_point = control().create_point(other_unit, {.name = QStringLiteral("P1")});
    QList<BaseTabContent*> closed;
    QObject::connect(&control(), &ProjectControl::object_deleted_signal,
                     [&](const std::shared_ptr<BaseProject>&, const ChangedObject& object) {
                         // A tab is listed once even if several announcements of one deletion
                         // affect it, so the final count is a count of different tabs.
                         for (const auto& frame : frames)
                             if (frame->deletion_affected(object) && !closed.contains(frame->tab_content()))
                                 closed.append(frame->tab_content());
                     });
    control().delete_unit(other_unit);
    EXPECT_TRUE(closed.isEmpty());
    // The unit, point, route and diagram all lie under the database, so its deletion has to reach
    // the five tabs, its own included.
    control().delete_database(plant().database);
    EXPECT_EQ(closed.size(), 5);
}

TEST_F(EditorsTest, DatabaseTemperatureRowIsPositionFiveAndUntouchedPositionsKeepTheirValues)
{
    // Codes 3 and 5 are both 2, so the code alone cannot tell which position the editor's fourth
    // row shows. The levels can: 3.0 is at position 3 and 7.25 at position 5.
    const CollectorZeroDbLevels stored_levels{1e-7f, 0.5f, 2.0f, 3.0f, 4.0f, 7.25f, 6.0f};
    control().change_database_parameters(plant().database,
                                         {.collector_units_types = CollectorUnitsTypes{2, 0, 1, 2, 0, 2, 0},
                                          .collector_zero_db_levels = stored_levels});
    const auto frame = open(std::make_shared<DatabaseNode>(plant().database));
    auto& editor = content_of<DatabaseTabContent>(*frame);
    EXPECT_EQ(editor.value_types_comboboxes[3]->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(editor.zero_db_edits[3]->value(), 7.25);
    EXPECT_FALSE(editor.dirty());

    // Changing the temperature code and the velocity level writes those two positions only.
    editor.value_types_comboboxes[3]->setCurrentIndex(1);
    // Row 1 stands for position 1, unlike row 3, which stands for position 5. Using the row number
    // as the position would therefore pass here and fail for the temperature.
    editor.zero_db_edits[1]->setValue(0.25);
    EXPECT_TRUE(editor.dirty());
    EXPECT_TRUE(frame->save_changes());
    EXPECT_FALSE(editor.dirty());
    const CollectorUnitsTypes codes{2, 0, 1, 2, 0, 1, 0};
    // The levels are compared exactly, so the 1e-7 at position 0 must come back as stored and not
    // as a box might round it.
    const CollectorZeroDbLevels levels{1e-7f, 0.25f, 2.0f, 3.0f, 4.0f, 7.25f, 6.0f};
    EXPECT_EQ(plant().database->collector_units_types(), codes);
    EXPECT_EQ(plant().database->collector_zero_db_levels(), levels);
    EXPECT_EQ(plant().database->name(), QStringLiteral("Plant"));
}

// Fault: a stored 0 dB level below the box's limits showed as 0, unlike every other editor.
TEST_F(EditorsTest, DatabaseShowsAStoredLevelOutsideTheBoxAsItIs)
{
    const CollectorZeroDbLevels stored_levels{0.0003f, -2.5f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    control().change_database_parameters(plant().database, {.collector_zero_db_levels = stored_levels});
    const auto frame = open(std::make_shared<DatabaseNode>(plant().database));
    auto& editor = content_of<DatabaseTabContent>(*frame);
    EXPECT_DOUBLE_EQ(editor.zero_db_edits[1]->value(), -2.5);
    // The value alone could also come from a wider range; this asks the box whether it is still
    // showing what was stored.
    EXPECT_TRUE(editor.zero_db_edits[1]->shows_stored_value());
    EXPECT_FALSE(editor.dirty());
}

TEST_F(EditorsTest, DatabaseRowChangedBackWritesNothingAndANameEditIsSaved)
{
    const auto frame = open(std::make_shared<DatabaseNode>(plant().database));
    auto& editor = content_of<DatabaseTabContent>(*frame);
    // The stored code is 1, so the row goes to 2 and back. The tab turns dirty at the first change
    // and stays so, but the save compares with the stored codes, finds no difference, writes
    // nothing and clears the mark.
    editor.value_types_comboboxes[0]->setCurrentIndex(2);
    editor.value_types_comboboxes[0]->setCurrentIndex(1);
    EXPECT_TRUE(editor.dirty());
    int before = announcements();
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(announcements(), before);
    EXPECT_FALSE(editor.dirty());

    // Selecting the text first makes the typing replace the old name instead of adding to it.
    editor.name_edit->selectAll();
    QTest::keyClicks(editor.name_edit, QStringLiteral("Boiler house"));
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(plant().database->name(), QStringLiteral("Boiler house"));
    // The inner parentheses keep the commas of the braced list from being taken as separators of
    // macro arguments.
    EXPECT_EQ(plant().database->collector_units_types(), (CollectorUnitsTypes{1, 0, 2, 1, 1, 1, 1}));
}

TEST_F(EditorsTest, PointValuesWithoutAnItemAreShownDisabledAndKept)
{
    const std::shared_ptr<BasePoint> point = plant().points[2];
    // Neither 2 nor 7 has an item of its own in its box, so the editor has to add one to show the
    // value.
    control().change_point_parameters(point, {.channel_id = 2, .direction = 7});
    const auto frame = open(std::make_shared<PointNode>(point));
    auto& editor = content_of<PointTabContent>(*frame);
    for (QComboBox* box : {editor.channel_combobox, editor.direction_combobox}) {
        // The added item comes last and is the current one. Being disabled, it shows the stored
        // value but cannot be picked again once another item is chosen.
        ASSERT_EQ(box->currentIndex(), box->count() - 1);
        // Whether a single item is enabled is known to the standard item model behind the box, so
        // the model is reached through a cast that may give null.
        const auto* items = qobject_cast<QStandardItemModel*>(box->model());
        ASSERT_NE(items, nullptr);
        EXPECT_FALSE(items->item(box->currentIndex())->isEnabled());
    }
    EXPECT_EQ(editor.channel_combobox->currentText(), QStringLiteral("2"));
    EXPECT_EQ(editor.direction_combobox->currentText(), QStringLiteral("7"));
    EXPECT_FALSE(editor.dirty());

    // Nothing is selected, so the text is added at the end: "Bearing P3" becomes "Bearing P3 x".
    // This edit makes the save write the point while both boxes stay untouched.
    QTest::keyClicks(editor.description_edit, QStringLiteral(" x"));
    EXPECT_TRUE(frame->save_changes());
    // Saving another property must leave these two values alone, although no selectable item
    // stands for them.
    EXPECT_EQ(point->channel_id(), 2);
    EXPECT_EQ(point->direction(), 7);
    EXPECT_EQ(point->description(), QStringLiteral("Bearing P3 x"));
    EXPECT_EQ(point->last_change_datetime(), clock().time);

    // A chosen item is saved as its index.
    editor.channel_combobox->setCurrentIndex(1);
    editor.direction_combobox->setCurrentIndex(3);
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(point->channel_id(), 1);
    EXPECT_EQ(point->direction(), 3);
}

TEST_F(EditorsTest, PointSaveAnnouncesThePointAndItsFields)
{
    const auto frame = open(std::make_shared<PointNode>(plant().points[0]));
    auto& editor = content_of<PointTabContent>(*frame);
    // The table shows the capture specifications under this point, S1 to S3, so the rows are
    // counted below its root index.
    EXPECT_EQ(editor.specs_table->model()->rowCount(editor.specs_table->rootIndex()), 3);
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    editor.name_edit->selectAll();
    QTest::keyClicks(editor.name_edit, QStringLiteral("DE1"));
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(plant().points[0]->name(), QStringLiteral("DE1"));
    EXPECT_EQ(changed.size(), 2);  // the point, then its field on the diagram
    // The tab takes the new name, without the star, once the save is through.
    EXPECT_EQ(frame->name(), QStringLiteral("DE1"));
}

TEST_F(EditorsTest, UnitKeepsAStationaryTimeOutsideTheBoxAndALongNameNotEdited)
{
    // The time lies above the box's usual maximum of 100, and the name has ten characters. Both
    // are stored values that opening the editor must neither cut nor count as an edit.
    control().change_unit_parameters(plant().unit, {.name = QStringLiteral("Pump-0001A"), .stationary_time = 150});
    const auto frame = open(std::make_shared<UnitNode>(plant().unit));
    auto& editor = content_of<UnitTabContent>(*frame);
    EXPECT_EQ(editor.stationary_time_edit->value(), 150);
    EXPECT_FALSE(editor.dirty());

    editor.description_edit->selectAll();
    QTest::keyClicks(editor.description_edit, QStringLiteral("Spare pump"));
    // Only the description was edited. A save that read back all the boxes could change the name
    // or the time on the way.
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(plant().unit->name(), QStringLiteral("Pump-0001A"));
    EXPECT_EQ(plant().unit->stationary_time(), 150);
    EXPECT_EQ(plant().unit->description(), QStringLiteral("Spare pump"));

    // A value within the limits replaces the kept one, and the name is still left as it was.
    editor.stationary_time_edit->setValue(12);
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(plant().unit->stationary_time(), 12);
    EXPECT_EQ(plant().unit->name(), QStringLiteral("Pump-0001A"));
}

// Fault: the widened range of a stored stationary time stayed, so 150 could be typed and saved.
TEST_F(EditorsTest, UnitStationaryTimeKeepsTheEditorsLimitsOnceEdited)
{
    control().change_unit_parameters(plant().unit, {.stationary_time = 150});
    const auto frame = open(std::make_shared<UnitNode>(plant().unit));
    auto& editor = content_of<UnitTabContent>(*frame);
    QSpinBox* box = editor.stationary_time_edit;
    EXPECT_EQ(box->value(), 150);
    box->setFocus();
    // Selects the middle digit of 150, so that typing 4 makes 140: less than the stored value, but
    // still above the limit.
    box->findChild<QLineEdit*>()->setSelection(1, 1);
    QTest::keyClicks(box, QStringLiteral("4"));  // 140
    // Makes the box take the typed text at once, without waiting for Enter or for the focus to
    // leave.
    box->interpretText();
    // The 140 is pulled down to 100. The wider range served to show the stored 150 and is given up
    // with the first edit, as the maximum on the next line confirms.
    EXPECT_EQ(box->value(), 100);
    EXPECT_EQ(box->maximum(), 100);
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(plant().unit->stationary_time(), 100);
}

// Counts the strip's refills and redraws.
class CountingUnitTab final : public UnitTabContent {
public:
    using UnitTabContent::UnitTabContent;
    // Counts the call and passes it on, so the strip behaves as usual. Calls made while the base
    // constructor runs do not get here, as the object is not yet a CountingUnitTab then.
    void update_diagrams_list() override
    {
        ++refills;
        UnitTabContent::update_diagrams_list();
    }
    void update_current_diagram() override
    {
        ++redraws;
        UnitTabContent::update_current_diagram();
    }
    int refills = 0;
    int redraws = 0;
};

TEST_F(EditorsTest, UnitStripAnswersABurstOfAnnouncementsOnce)
{
    // The content is built without a frame, so the signals are linked straight to its own slots.
    CountingUnitTab editor(std::make_shared<UnitNode>(plant().unit));
    QObject::connect(&control(), &ProjectControl::object_changed_signal, &editor, &UnitTabContent::object_changed);
    QObject::connect(&control(), &ProjectControl::object_created_signal, &editor, &UnitTabContent::object_created);
    DiagramScroller* strip = editor.points_widget->diagram_widget;
    ASSERT_EQ(strip->diagrams().size(), 1);
    // A diagram has to be current, or there would be nothing to redraw when its field changes.
    strip->thumbnail_list()->setCurrentRow(0);
    ASSERT_EQ(strip->current_diagram(), plant().diagram);
    const std::shared_ptr<BaseField> field = plant().diagram->fields_list().at(0);
    for (int step = 0; step < 50; ++step)
        control().change_field_parameters(field, {.point_x = 100 + step});
    // The fifty changes, with x from 100 to 149, are announced at once, but the redraw is put off
    // until the event loop runs. That is how one redraw can answer them all.
    EXPECT_EQ(editor.redraws, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.redraws, 1);
    EXPECT_EQ(strip->current_diagram(), plant().diagram);

    // A diagram of the unit refills the strip once, and then nothing is left to redraw.
    const int refills = editor.refills;
    // Both changes fall into one burst. The refill brings in the new diagram and leaves none
    // selected, so the redraw asked for by the field has no diagram left to draw and the count
    // stays at 1.
    control().create_diagram(plant().unit, {.name = QStringLiteral("Back")});
    control().change_field_parameters(field, {.point_x = 10});
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.refills, refills + 1);
    EXPECT_EQ(editor.redraws, 1);
    EXPECT_EQ(strip->diagrams().size(), 2);
    EXPECT_EQ(strip->current_diagram(), nullptr);
}

TEST_F(EditorsTest, FailingSaveIsReportedThroughTheFrameAndLeavesTheTabDirty)
{
    // The prompts are recorded instead of shown, so a message box cannot hold up the test and its
    // title and text can be checked afterwards.
    testing::ScopedPrompts prompts;
    const auto frame = open(std::make_shared<RouteNode>(plant().route));
    auto& editor = content_of<RouteTabContent>(*frame);
    editor.name_edit->selectAll();
    QTest::keyClicks(editor.name_edit, QStringLiteral("Round"));
    // Adds S5, so the save has more to write than the new name.
    editor.list_activated(editor.specs_model->mapFromSource(project_tree_index(*plant().specs[4])));
    // The number of the failing write is counted from the start of the store, not from here: with
    // 12 writes done, the 13th fails.
    store().fail_at = store().writes + 1;
    // The frame catches the error, reports it and returns false. Calling save_changes on the
    // content itself lets the error through, as the route tests use.
    EXPECT_FALSE(frame->save_changes());
    EXPECT_TRUE(editor.dirty());
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Saving error"));
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("The disk is full"));
}

}  // namespace
}  // namespace tervalis
