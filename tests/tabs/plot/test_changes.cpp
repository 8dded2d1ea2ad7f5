/*
 * Checks how plot tabs follow changes to the project: which deletions make a tab close, and which
 * only take curves, points or markers out of it. Most tests build tab contents directly on nodes,
 * change the project through the controller, and then pass the matching link to object_created or
 * object_deleted themselves. The last test instead opens real tabs through the tabs control and
 * lets closing the project reach them. Scripted prompts record any dialog, so an empty record
 * proves that a change was handled silently.
 */
#include <gtest/gtest.h>

#include "api/database/pellixdescription/capturecodes.h"
#include "plottabs_fixture.h"
#include "tabs/comparison/comparison.h"
#include "tabs/database/data/data.h"
#include "tabs/dynamic/dynamic.h"
#include "tabs/frequencydynamic/frequencydynamic.h"
#include "tabs/nodes/comparison.h"
#include "tabs/nodes/database/data.h"
#include "tabs/nodes/dynamic.h"
#include "tabs/nodes/frequencydynamic.h"
#include "widgets/plot/datalist.h"
#include "widgets/plot/plotitem.h"

namespace tervalis {
namespace {

using Changes = testing::PlotTabsTest;

TEST_F(Changes, ContentKindsAndTheirFlags)
{
    // One row per node kind: the content kind the registry must return for it and the flags that
    // kind must carry. Only the frequency dynamic row forbids duplicates, and only the comparison
    // and dynamic rows are editable and saved without being dirty.
    struct Case {
        NodeKind node;
        const TabContentKind* kind;
        bool duplicate_allowed;
        bool editable;
        bool save_without_dirty;
    };
    const auto registry = make_default_tabs();
    for (const Case& c : std::vector<Case>{{NodeKind::DATA, &DataTabContent::kind, true, false, false},
                                           {NodeKind::COMPARISON, &ComparisonTabContent::kind, true, true, true},
                                           {NodeKind::DYNAMIC, &DynamicTabContent::kind, true, true, true},
                                           {NodeKind::FREQUENCY_DYNAMIC, &FrequencyDynamicTabContent::kind, false,
                                            false, false}}) {
        // Both sides are pointers, so the registry has to return the static kind object itself,
        // not an equal copy.
        EXPECT_EQ(registry->find(c.node), c.kind) << c.kind->id;
        EXPECT_TRUE(c.kind->project_affected) << c.kind->id;
        EXPECT_EQ(c.kind->duplicate_allowed, c.duplicate_allowed) << c.kind->id;
        EXPECT_EQ(c.kind->editable, c.editable) << c.kind->id;
        EXPECT_EQ(c.kind->save_without_dirty, c.save_without_dirty) << c.kind->id;
    }
}

// Only asks deletion_affected and deletes nothing, so all five tabs stay intact and the order of
// the cases does not matter.
TEST_F(Changes, DeletionsThatCloseEachTab)
{
    // An equal but other capture specification: same point, same name, same key.
    const auto twin = control().create_spec(spectra->parent(), {.name = QStringLiteral("spec")});
    const QString twin_key = add(twin, CaptureType::SPECTRUM, 0);
    // The twin's measurement has the same id, and so the same time and values. Without equal keys
    // the twin cases below would prove nothing, because the key alone could tell the two apart.
    ASSERT_EQ(twin_key, spectrum_keys[0]);
    const QString key = spectrum_keys[0];
    const int set = control().create_set(SetType::ARRAY, QStringLiteral("a"), {});
    const int trend_set = control().create_set(SetType::DYNAMIC, QStringLiteral("t"), {});

    DataTabContent data(std::make_shared<DataNode>(shared_project(), spectra, key));
    // This node has no set index, so no set deletion can concern it and its column is false in
    // every row.
    ComparisonTabContent unsaved(std::make_shared<ComparisonNode>(shared_project()));
    ComparisonTabContent saved(std::make_shared<ComparisonNode>(shared_project(), 0, set));
    DynamicTabContent trend(std::make_shared<DynamicNode>(shared_project(), 0, trend_set));
    FrequencyDynamicTabContent band(
        std::make_shared<FrequencyDynamicNode>(shared_project(), spectra, std::pair(40.0, 60.0)));

    struct Case {
        const char* name;
        ChangedObject deleted;
        bool data, unsaved, saved, trend, band;
    };
    // A measurement link matches by capture specification and key together, and a list matches if
    // the key is anywhere in it. The twin rows show that the specification is compared as an
    // object, since its name and key are equal. A set link needs both the right project and the
    // right index. Deleting the specification itself affects only the frequency dynamic tab, which
    // is built on a specification rather than on one measurement or set.
    const std::vector<Case> cases = {
        {"its measurement", DataLink{spectra, key}, true, false, false, false, false},
        {"another key", DataLink{spectra, spectrum_keys[1]}, false, false, false, false, false},
        {"a list with its key", DataLink{spectra, QStringList{spectrum_keys[1], key}}, true, false, false, false, false},
        {"an empty list", DataLink{spectra, QStringList{}}, false, false, false, false, false},
        {"an equal capture specification", DataLink{twin, key}, false, false, false, false, false},
        {"the comparison set", SetLink{shared_project(), set}, false, false, true, false, false},
        {"the trend set", SetLink{shared_project(), trend_set}, false, false, false, true, false},
        {"another set", SetLink{shared_project(), 7}, false, false, false, false, false},
        {"the set of another project", SetLink{nullptr, set}, false, false, false, false, false},
        {"a marker", MarkerLink{spectra, key, QStringLiteral("1")}, false, false, false, false, false},
        {"the capture specification", std::shared_ptr<BaseObject>(spectra), false, false, false, false, true},
        {"the equal capture specification", std::shared_ptr<BaseObject>(twin), false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.deletion_affected(c.deleted), c.data) << c.name;
        EXPECT_EQ(unsaved.deletion_affected(c.deleted), c.unsaved) << c.name;
        EXPECT_EQ(saved.deletion_affected(c.deleted), c.saved) << c.name;
        EXPECT_EQ(trend.deletion_affected(c.deleted), c.trend) << c.name;
        EXPECT_EQ(band.deletion_affected(c.deleted), c.band) << c.name;
    }
}

// Three kinds of tab lose the same two spectra, then the third. The comparison has a curve per
// measurement, the trend one curve per added group with a point per measurement, and the frequency
// dynamic one curve with a point per spectrum, so the same deletion removes whole curves in the
// first and only points in the other two.
TEST_F(Changes, DeletedMeasurementsLeaveTheCurvesInStep)
{
    ComparisonTabContent comparison(std::make_shared<ComparisonNode>(shared_project()));
    for (const QString& key : spectrum_keys)
        comparison.add_data(spectra, key);
    comparison.add_data(waves, wave_key);
    DynamicTabContent trend(std::make_shared<DynamicNode>(shared_project()));
    trend.add_scalar_trend(levels, {level_key}, 0);
    trend.add_scalar_trend(spectra, spectrum_keys, 0);
    trend.add_scalar_trend(waves, {wave_key}, 0);
    // The spectra trend was added second, hence index 1. Its style is changed through the data
    // list's signal, as a user's edit would arrive, to values that a freshly made curve is
    // unlikely to have.
    CurveStyle style = trend.plot()->data()[1]->legend_style_dict();
    style.color = QStringLiteral("#abcdef");
    style.width = 4;
    emit trend.data_list_widget()->change_style_settings_signal(trend.plot()->data()[1], style);
    FrequencyDynamicTabContent band(
        std::make_shared<FrequencyDynamicNode>(shared_project(), spectra, std::pair(40.0, 60.0)));
    ASSERT_EQ(band.plot()->data().front()->x_data().size(), 3u);

    const QStringList deleted = {spectrum_keys[0], spectrum_keys[2]};
    // The project drops the data before the tabs hear of it, so a tab that rebuilds a curve finds
    // only the measurements that are left.
    control().delete_multiple_data(spectra, deleted);
    const DataLink link{spectra, deleted};
    for (PlotTabContent* tab : std::initializer_list<PlotTabContent*>{&comparison, &trend, &band})
        tab->object_deleted(shared_project(), link);

    // Four curves less two spectra leaves the middle spectrum and the waveform.
    ASSERT_EQ(comparison.plot()->data().size(), 2u);
    EXPECT_EQ(comparison.data_list_widget()->data_list().size(), 2);
    EXPECT_EQ(static_cast<const ArrayDataObject&>(*comparison.plot()->data()[0]).data_source->data_index(),
              spectrum_keys[1]);

    // The trend keeps its place and style with the measurement left; the tabs stay open.
    ASSERT_EQ(trend.plot()->data().size(), 3u);
    // The cast to a reference throws if the curve in this place is no longer a scalar trend.
    const auto& rebuilt = dynamic_cast<const ScalarDynamicObject&>(*trend.plot()->data()[1]);
    ASSERT_EQ(rebuilt.data_source_list().size(), 1);
    EXPECT_EQ(rebuilt.data_source_list().front()->data_index(), spectrum_keys[1]);
    EXPECT_EQ(rebuilt.color, QStringLiteral("#abcdef"));
    EXPECT_EQ(rebuilt.width, 4);
    // Compares shared pointers, so the list must hold the very curves of the plot, in the same
    // order. A list still holding the curve from before the rebuild would fail here.
    EXPECT_EQ(trend.data_list_widget()->data_list(), QList(trend.plot()->data().begin(), trend.plot()->data().end()));
    // Three points in the 40 to 60 Hz band have become one, for the one spectrum left.
    EXPECT_EQ(band.plot()->data().front()->x_data().size(), 1u);

    // The last measurement takes the curves with it.
    control().delete_data(spectra, spectrum_keys[1]);
    for (PlotTabContent* tab : std::initializer_list<PlotTabContent*>{&comparison, &trend, &band})
        tab->object_deleted(shared_project(), DataLink{spectra, spectrum_keys[1]});
    // What stays is the waveform in the comparison, and the level and waveform trends in the
    // dynamic tab. The frequency dynamic tab had only spectra to draw from and is left with no
    // curve.
    EXPECT_EQ(comparison.plot()->data().size(), 1u);
    EXPECT_EQ(trend.plot()->data().size(), 2u);
    EXPECT_TRUE(band.plot()->data().empty());
    EXPECT_TRUE(prompts.get().asked.empty());
}

TEST_F(Changes, MarkerAnnouncementsReachThePlotsThatShowTheMeasurement)
{
    DataTabContent first(std::make_shared<DataNode>(shared_project(), spectra, spectrum_keys[0]));
    DataTabContent other(std::make_shared<DataNode>(shared_project(), spectra, spectrum_keys[1]));
    // No measurement has the key 999, so this tab has nothing to show. It receives the same
    // announcements to prove that it copes with them.
    DataTabContent empty(std::make_shared<DataNode>(shared_project(), spectra, QStringLiteral("999")));
    const auto markers = [](const DataTabContent& tab) { return tab.plot()->main_plot_item()->markers().size(); };
    ASSERT_EQ(markers(first), 0);
    control().create_marker(spectra, spectrum_keys[0], MarkerType::DATA_INDEX, 2.0);
    // The marker's key is read back from the project, because the link sent to the tabs has to
    // name it.
    const QStringList keys = control().get_marker_indices(spectra, spectrum_keys[0]);
    ASSERT_EQ(keys.size(), 1);
    const MarkerLink link{spectra, spectrum_keys[0], keys[0]};
    for (DataTabContent* tab : {&first, &other, &empty})
        tab->object_created(shared_project(), link);
    EXPECT_EQ(markers(first), 1);
    EXPECT_EQ(markers(other), 0);
    // The marker is already gone from the project when the tabs are told, so the link's key is
    // what remains to identify it.
    control().delete_marker(spectra, spectrum_keys[0], keys[0]);
    for (DataTabContent* tab : {&first, &other, &empty})
        tab->object_deleted(shared_project(), link);
    EXPECT_EQ(markers(first), 0);
}

// The four kinds opened here are the ones whose project_affected flag is checked in the first
// test.
TEST_F(Changes, ProjectChangesCloseEveryPlotTab)
{
    // Called for its side effect: the tabs control needs the central area before it can open tabs
    // in it.
    central();
    TabWidget* data = tabs_control().open_tab(std::make_shared<DataNode>(shared_project(), spectra, spectrum_keys[0]),
                                              &DataTabContent::kind);
    TabWidget* comparison = tabs_control().open_comparison_tab(shared_project());
    TabWidget* trend = tabs_control().open_dynamic_tab(shared_project());
    TabWidget* band = tabs_control().open_frequency_dynamic_tab(shared_project(), spectra, {40.0, 60.0});
    // Gives the unsaved comparison a curve, so that closing it silently is tested on a tab with
    // unsaved content.
    tabs_control().add_comparison_data(comparison, spectra, spectrum_keys[0]);
    ASSERT_TRUE(data && comparison && trend && band);
    EXPECT_EQ(central().tab_area_connections().size(), 4);
    control().close_project();
    // Four connections fall to none, and the prompts stay unused: closing the project does not
    // offer to save the comparison.
    EXPECT_EQ(central().tab_area_connections().size(), 0);
    EXPECT_TRUE(prompts.get().asked.empty());
}

}  // namespace
}  // namespace tervalis
