/*
 * Checks trend tabs, which draw scalar values of many measurements over time, one curve per
 * capture specification. Curves reach a tab by a drop on its data list, by a direct call, or from
 * a saved set that is named by its index in the node. The fixture class describes the curves as
 * short strings, so the tests can compare which measurements were drawn and in what order.
 * Scripted prompts answer the question for a name and record the warnings. The last tests cover
 * the wait cursor during reading and the step from a point to its data tab.
 */
#include <gtest/gtest.h>

#include "api/database/pellixdescription/capturecodes.h"
#include "mainwindow/central/central.h"
#include "plotkit/axis_item.h"
#include "widgets/plot/plotitem.h"
#include "plottabs_fixture.h"
#include "support/cursor.h"
#include "support/testing.h"
#include "tabs/database/data/data.h"
#include "tabs/dynamic/dynamic.h"
#include "tabs/nodes/dynamic.h"
#include "tabs/widgets/tab.h"
#include "widgets/plot/dataframe.h"
#include "widgets/plot/datalist.h"
#include "widgets/waitcursor.h"

#include <QSignalSpy>

#include <cmath>

namespace tervalis {
namespace {

using testing::ScriptedPrompts;

// Supplies both sides of the comparisons in one format: curves() describes what a tab shows, all()
// what it should show. A specification named A with the keys 3 and 1 reads "A:3,1" in both.
class Trend : public testing::PlotTabsTest {
public:
    // Each curve's capture specification name and data keys, in plot order.
    static QStringList curves(const DynamicTabContent& tab)
    {
        QStringList described;
        for (const std::shared_ptr<BaseDataObject>& curve : tab.plot()->data()) {
            // The cast is to a reference, so a curve of another class throws and fails the test
            // instead of being passed over.
            const auto& trend = dynamic_cast<const ScalarDynamicObject&>(*curve);
            QStringList keys;
            for (const std::shared_ptr<DataSource>& source : trend.data_source_list())
                keys.append(source->data_index());
            // The name comes from the first source and stands for the whole curve. This needs at
            // least one source in the list.
            described.append(trend.data_source_list().front()->spec->name() + QLatin1Char(':') +
                             keys.join(QLatin1Char(',')));
        }
        // Each call also checks that the data list has as many rows as the plot has curves, so
        // tests that use curves() cover the two staying in step.
        EXPECT_EQ(tab.data_list_widget()->data_list().size(), qsizetype(tab.plot()->data().size()));
        return described;
    }
    QString all(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys) const
    {
        return spec->name() + QLatin1Char(':') + keys.join(QLatin1Char(','));
    }
};

TEST_F(Trend, ADropMakesOneCurveOverItsKeys)
{
    ScriptedPrompts& asked = prompts.get();
    DynamicTabContent tab(std::make_shared<DynamicNode>(shared_project()));
    EXPECT_TRUE(tab.plot()->options().datetime_axis);
    // The third key repeats the first. The expected curve has it once, at its first place, and
    // keeps the order of the drop instead of sorting it.
    const auto dropped = drag(spectra, {spectrum_keys[2], spectrum_keys[0], spectrum_keys[2]});
    // The signal carries a bare pointer. The smart pointer in this scope owns the dropped data and
    // has to outlive the emit.
    emit tab.data_list_widget()->insert_signal(dropped.get());
    EXPECT_EQ(curves(tab), QStringList{all(spectra, {spectrum_keys[2], spectrum_keys[0]})});
    // A trend of that capture specification is shown: a further drop adds nothing.
    const auto more = drag(spectra, {spectrum_keys[1]});
    emit tab.data_list_widget()->insert_signal(more.get());
    EXPECT_EQ(tab.plot()->data().size(), 1u);
    const auto levels_drop = drag(levels, {level_key});
    emit tab.data_list_widget()->insert_signal(levels_drop.get());
    EXPECT_EQ(curves(tab), (QStringList{all(spectra, {spectrum_keys[2], spectrum_keys[0]}), all(levels, {level_key})}));
    // The repeated drop of the same specification was passed over without a message: its new key
    // was not merged into the curve either.
    EXPECT_TRUE(asked.asked.empty());
}

// What the values page says of a capture specification whose menu offers no trend: its
// measurements dropped on a trend tab are drawn, under the unit they were taken in.
TEST_F(Trend, MeasurementsOfASpecificationNowOfAnotherTypeDropToATrendInTheirOwnUnitsTakenUnitsFault)
{
    // Stored while the specification still says overall level. The change below alters the
    // specification only, and both measurements keep the type and unit they were taken with.
    const QString later = add(levels, CaptureType::OVERALL_LEVEL, 5);
    control().change_spec_parameters(levels, {.capt_type = code(CaptureType::TEMPERATURE),
                                              .capt_units_type = code(UnitsType::TEMPERATURE)});
    DynamicTabContent tab(std::make_shared<DynamicNode>(shared_project()));
    const auto dropped = drag(levels, {level_key, later});
    emit tab.data_list_widget()->insert_signal(dropped.get());
    EXPECT_EQ(curves(tab), QStringList{all(levels, {level_key, later})});
    // Taken in velocity, shown as root mean square.
    const double r = 1.0 / std::sqrt(2.0);
    // The stored values 5.0 and 6.0 appear as about 3.5355 and 4.2426.
    EXPECT_TRUE(testing::same_values(tab.plot()->data().front()->y_data(), std::vector<double>{5.0 * r, 6.0 * r}));
    // The axis takes its name and unit from the measurements. Going by the specification would
    // give a temperature here.
    EXPECT_EQ(tab.plot()->main_plot_item()->getAxis(QStringLiteral("left"))->labelString(),
              QStringLiteral("Overall Level (mm/s)"));
}

TEST_F(Trend, ASavedTrendReopensTheSame)
{
    ScriptedPrompts& asked = prompts.get();
    // The node is kept in a variable because saving writes the new set's index into it, and that
    // index is used below to read the record and to reopen the trend.
    const auto node = std::make_shared<DynamicNode>(shared_project(), 2);
    DynamicTabContent tab(node);
    const auto dropped = drag(spectra, {spectrum_keys[1], spectrum_keys[0]});
    emit tab.data_list_widget()->insert_signal(dropped.get());
    tab.add_scalar_trend(levels, {level_key}, 0);
    CurveStyle style = tab.plot()->data().front()->legend_style_dict();
    style.style = Qt::DashLine;
    style.color = QStringLiteral("#abcdef");
    emit tab.data_list_widget()->change_style_settings_signal(tab.plot()->data().front(), style);
    // The answer has to be queued before save_changes(), which asks for the name of the set while
    // it runs.
    asked.answer_text(QStringLiteral("trend"));
    ASSERT_TRUE(tab.save_changes());
    ASSERT_TRUE(node->set_index());
    EXPECT_EQ(tab.name(), QStringLiteral("Dynamic: trend"));
    const SetRecord stored = project().get_set(*node->set_index());
    EXPECT_EQ(stored.set_type, SetType::DYNAMIC);
    ASSERT_EQ(stored.data.size(), 2);
    EXPECT_EQ(stored.data[0].data_type, DataType::DYNAMIC);
    // The keys are stored in the order in which they were dropped, not in the order of the
    // measurements.
    EXPECT_EQ(stored.data[0].data_indices, (QStringList{spectrum_keys[1], spectrum_keys[0]}));

    // A fresh node with nothing but the index: what this tab shows, including line style and
    // colour, can only come from the stored set.
    DynamicTabContent reopened(std::make_shared<DynamicNode>(shared_project(), 0, node->set_index()));
    EXPECT_FALSE(reopened.close_error());
    EXPECT_EQ(curves(reopened), curves(tab));
    EXPECT_EQ(reopened.plot()->data().front()->style, Qt::DashLine);
    EXPECT_EQ(reopened.plot()->data().front()->color, QStringLiteral("#abcdef"));
    EXPECT_EQ(asked.count(ScriptedPrompts::Kind::WARNING), 0);
}

TEST_F(Trend, ASetWithDeletedMeasurementsKeepsTheRest)
{
    ScriptedPrompts& asked = prompts.get();
    CurveRecord trend;
    trend.spec = spectra;
    trend.data_type = DataType::DYNAMIC;
    trend.data_indices = spectrum_keys;
    trend.pen_color = QStringLiteral("#102030");
    // A copy, so it shares the type and the colour of the first record; only the specification and
    // the keys are replaced.
    CurveRecord levels_trend = trend;
    levels_trend.spec = levels;
    levels_trend.data_indices = {level_key};
    // The set is created while all its measurements exist. The deletion that follows leaves it
    // with a key that leads nowhere.
    const int index = control().create_set(SetType::DYNAMIC, QStringLiteral("t"), {trend, levels_trend});
    control().delete_data(spectra, spectrum_keys[1]);
    DynamicTabContent tab(std::make_shared<DynamicNode>(shared_project(), 0, index));
    EXPECT_FALSE(tab.close_error());
    EXPECT_EQ(curves(tab), (QStringList{all(spectra, {spectrum_keys[0], spectrum_keys[2]}), all(levels, {level_key})}));
    EXPECT_EQ(tab.plot()->data().front()->color, QStringLiteral("#102030"));
    // One warning for the tab as a whole. The missing key is left out, and the two that remain
    // keep their order.
    EXPECT_EQ(asked.count(ScriptedPrompts::Kind::WARNING), 1);

    // Nothing left: the tab closes.
    control().delete_spec(levels);
    control().delete_multiple_data(spectra, {spectrum_keys[0], spectrum_keys[2]});
    // Drops the warning counted above, so the size checked below covers the second opening alone.
    asked.asked.clear();
    DynamicTabContent gone(std::make_shared<DynamicNode>(shared_project(), 0, index));
    EXPECT_TRUE(gone.close_error());
    ASSERT_EQ(asked.asked.size(), 1u);
    EXPECT_EQ(asked.asked[0].text, QStringLiteral("Set data not found: it was deleted from the project."));
}

// Fault: a trend over a plant's capture specification read its thousands of measurements under a
// frozen window with no wait cursor. A trend added and the trends of a saved set are read under
// the wait cursor, which goes with the reading; a trend of a few measurements without a flicker of
// it.
TEST_F(Trend, TrendsAreReadUnderTheWaitCursor)
{
    // Has to exist before the tabs are built, since it notes the cursor in force at the moment a
    // widget is created.
    testing::CursorAtBirth births;
    QStringList many;
    // Fills the list up to exactly the threshold by repeating one key, which saves storing that
    // many measurements.
    while (many.size() < measurements_worth_a_wait)
        many.append(level_key);
    // An empty optional means that no override cursor is expected. Both pairs spell out the
    // optional so that the list has a single element type.
    for (const auto& [keys, cursor] : {std::pair{QStringList{level_key}, std::optional<Qt::CursorShape>()},
                                       std::pair{many, std::optional(Qt::WaitCursor)}}) {
        DynamicTabContent tab(std::make_shared<DynamicNode>(shared_project()));
        tab.add_scalar_trend(levels, keys, 0);
        ASSERT_EQ(tab.plot()->data().size(), 1u);
        // The row in the data list is created in the course of adding the trend, so the cursor it
        // was made under tells what the user saw during the reading.
        const DataFrame* added = tab.data_list_widget()->data_widget(tab.plot()->data().front().get());
        ASSERT_TRUE(births.noted(added));
        EXPECT_EQ(births.made_under(added), cursor) << keys.size();
        // Checked after the call has returned: the override must be gone again, for the short list
        // and the long one.
        EXPECT_EQ(testing::override_cursor(), std::nullopt);
    }

    CurveRecord trend;
    trend.spec = spectra;
    trend.data_type = DataType::DYNAMIC;
    trend.data_indices = spectrum_keys;
    trend.pen_color = QStringLiteral("#102030");
    const int index = control().create_set(SetType::DYNAMIC, QStringLiteral("t"), {trend});
    DynamicTabContent reopened(std::make_shared<DynamicNode>(shared_project(), 0, index));
    ASSERT_EQ(reopened.plot()->data().size(), 1u);
    const DataFrame* restored = reopened.data_list_widget()->data_widget(reopened.plot()->data().front().get());
    ASSERT_TRUE(births.noted(restored));
    // Only three measurements, yet the wait cursor is expected: reopening a saved set shows it
    // without regard to a small number of keys.
    EXPECT_EQ(births.made_under(restored), Qt::WaitCursor);
    EXPECT_EQ(testing::override_cursor(), std::nullopt);
}

TEST_F(Trend, ADoubleClickedPointOpensItsDataTab)
{
    central();
    TabWidget* frame = tabs_control().open_dynamic_tab(shared_project());
    ASSERT_NE(frame, nullptr);
    tabs_control().add_dynamic_data(frame, spectra);
    auto* tab = dynamic_cast<DynamicTabContent*>(frame->tab_content());
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->plot()->data().size(), 1u);
    // Sent in place of the double click. The request goes from the plot through the tab to the
    // window, which opens the data tab.
    emit tab->plot()->open_data_signal(spectra, spectrum_keys[1]);
    bool found = false;
    // Looks through the open tabs in any order. Requiring a plot rules out the empty tab that an
    // unknown key would give.
    for (TabWidget* open : central().tab_area_connections().keys())
        if (const auto* data = dynamic_cast<DataTabContent*>(open->tab_content()))
            found = found || data->plot() != nullptr;
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tervalis
