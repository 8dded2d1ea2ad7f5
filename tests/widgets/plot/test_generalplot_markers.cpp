// Stored markers on plot widgets of stored measurements, through the real controller.

#include "controls/clipboard.h"
#include "curves.h"
#include "markerproject.h"
#include "popups.h"
#include "support/scriptedprompts.h"
#include "trends.h"
#include "utils/pyfloat.h"
#include "widgets/plot/datasource.h"
#include "widgets/plot/generalplotwidget.h"
#include "widgets/plot/markeredit.h"
#include "widgets/plot/markerlist.h"
#include "widgets/plot/plotitem.h"
#include "widgets/plot/plottoolbar.h"
#include "widgets/plot/selection.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

namespace tervalis::testing {
namespace {

using Kind = ScriptedPrompts::Kind;

// Fixture for tests that change stored markers through the controller and then look at the plots.
// plot() wires a widget to the controller's created, changed and deleted signals, so a marker
// reaches a widget along that path whether the test or another widget made the change. place()
// puts a cursor where a new marker should go, show() adds a stored measurement as a curve, and
// markers_on() sums the markers over all plot items of a widget. Dialogs and menus are answered by
// popups_, which a test scripts through on_dialog before the action that opens them.
class PlotMarkersTest : public MarkerProjectTest {
protected:
    // A plot as a tab holds it: every marker announcement of the controller is handed on.
    std::unique_ptr<GeneralPlotWidget> plot(bool multiple = false)
    {
        GeneralPlotOptions options;
        options.cursors_enabled = true;
        options.markers_enabled = true;
        options.multiple_enabled = multiple;
        options.harmonic_indicators_enabled = true;
        options.marker_mode = MarkersMode::LOCAL;
        auto widget = std::make_unique<GeneralPlotWidget>(options);
        GeneralPlotWidget* w = widget.get();
        // Turns one of the widget's three marker slots into a handler for a controller signal. The
        // three slots share one signature, so a member function pointer is all that differs
        // between the connections below.
        const auto hand_on = [w](void (GeneralPlotWidget::*slot)(const std::shared_ptr<BaseObject>&, const QString&,
                                                                  const QString&)) {
            return [w, slot](const std::shared_ptr<BaseProject>&, const ChangedObject& object) {
                // The controller announces other kinds of objects through the same signals.
                // Anything that is not a MarkerLink is dropped here.
                if (const auto* link = std::get_if<MarkerLink>(&object))
                    (w->*slot)(link->parent_object, link->data_index, link->marker_index);
            };
        };
        // The widget is the context object of the connection, so Qt cuts it when the widget is
        // destroyed. Without it the raw pointer in the handler would be used after a test lets go
        // of its widget.
        QObject::connect(&control(), &ProjectControl::object_created_signal, w,
                         hand_on(&GeneralPlotWidget::marker_created));
        QObject::connect(&control(), &ProjectControl::object_changed_signal, w,
                         hand_on(&GeneralPlotWidget::marker_changed));
        QObject::connect(&control(), &ProjectControl::object_deleted_signal, w,
                         hand_on(&GeneralPlotWidget::marker_deleted));
        return widget;
    }

    std::shared_ptr<BaseDataObject> show(GeneralPlotWidget& widget, const std::shared_ptr<BaseCaptureSpecification>& s,
                                         const QString& k)
    {
        return widget.add_array_data(std::make_shared<DataSource>(s, k));
    }

    // Cursor 0 placed by the user on the plot item: primary, and the plot's cursor for the keys.
    static void place(GeneralPlotWidget& widget, CustomPlotItem* plot_item, double index)
    {
        // Needs at least one curve on the plot item, since the first one carries the cursor. The
        // index counts data points and is not an x value.
        plot_item->set_cursor(plot_item->plot_data_items().front().first, 0, index);
        widget.set_primary_cursor(plot_item, 0);
        widget.cursor_state_changed(0, true);
    }

    static int markers_on(GeneralPlotWidget& widget)
    {
        // With multiple plots enabled, one stored marker counts twice here: once on the main plot
        // item and once on the curve's own.
        int count = 0;
        for (CustomPlotItem* plot_item : widget.plots())
            count += int(plot_item->markers().size());
        return count;
    }

    // Declared before popups_, so it is destroyed after it.
    ScopedInstance<ClipboardControl> clipboard_{std::make_unique<ClipboardControl>()};
    RecordedPopups popups_;
};

TEST_F(PlotMarkersTest, OneAnnouncementReachesEveryPlotOfTheMeasurement)
{
    // A second measurement of the same specification under another key. A plot that matched
    // announcements by specification alone would put the marker on this curve too.
    const QString other = store_spectrum(spec, {5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5});
    auto data_view = plot();
    auto comparison = plot(true);
    auto trends = plot();
    show(*data_view, spec, key);
    const auto shown = show(*comparison, spec, key);
    const auto beside = show(*comparison, spec, other);
    // This widget gets the same announcements but shows no stored measurement, so it must ignore
    // them.
    trends->add_data(trend({1, 2, 3}, {4, 5, 6}));

    // The marker is made on this one widget. The others can learn of it through the controller
    // alone.
    place(*data_view, data_view->main_plot_item(), 3);
    data_view->create_marker_on_selected_line();

    const QStringList markers = control().get_marker_indices(spec, key);
    ASSERT_EQ(markers.size(), 1);
    // The stored position is the data index 3, not the x value under the cursor.
    EXPECT_EQ(marker_index(control().get_marker_info(spec, key, markers.front())->pos), 3.0);
    EXPECT_EQ(markers_on(*data_view), 1);
    EXPECT_EQ(comparison->main_plot_item()->markers().size(), 1);
    EXPECT_EQ(comparison->additional_plot_item(shown.get())->markers().size(), 1);
    EXPECT_TRUE(comparison->additional_plot_item(beside.get())->markers().isEmpty());
    // The main plot item holds both curves, so the count alone would not show which of them the
    // marker belongs to.
    EXPECT_EQ(comparison->main_plot_item()->markers().front()->data(), shown);
    EXPECT_EQ(markers_on(*trends), 0);
}

TEST_F(PlotMarkersTest, AnEqualCaptureSpecificationIsAnotherMeasurement)
{
    // The same names in another database, a measurement of the same time (the same key) and a
    // marker of the same key: only the object tells them apart.
    const auto twin = add_branch(QStringLiteral("d2"), QStringLiteral("Fan"), QStringLiteral("P2"), QStringLiteral("Vel"));
    const QString twin_key = add_spectrum(control(), twin, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 0, 100);
    // Precondition of the test: with different keys, comparing keys would be enough to tell the
    // two measurements apart.
    ASSERT_EQ(twin_key, key);
    MarkerOptions options;
    // Stored before the curve is shown, so the widget picks it up with the curve and not from an
    // announcement.
    control().create_marker(twin, twin_key, MarkerType::DATA_INDEX, 6, options);
    auto widget = plot();
    show(*widget, twin, twin_key);
    ASSERT_EQ(markers_on(*widget), 1);

    const QString marker = add_marker(4);
    // Both markers carry the same key. A plot that compared keys would add a second marker above,
    // or take off the twin's when the other one is deleted below.
    ASSERT_EQ(marker, control().get_marker_indices(twin, twin_key).front());
    EXPECT_EQ(markers_on(*widget), 1);
    control().delete_marker(spec, key, marker);
    EXPECT_EQ(markers_on(*widget), 1);

    // The counterpart to the unchanged counts: an announcement for the curve's own specification
    // does arrive and raises the count from 1 to 2.
    control().create_marker(twin, twin_key, MarkerType::DATA_INDEX, 7, options);
    EXPECT_EQ(markers_on(*widget), 2);
}

TEST_F(PlotMarkersTest, DeletingTheSelectedMarkerTakesItOffEveryPlotAndDeselects)
{
    const QString marker = add_marker(5, QStringLiteral("M1"));
    auto widget = plot(true);
    const auto curve = show(*widget, spec, key);
    widget->set_mode(Mode::Selection);
    CustomPlotItem* own = widget->additional_plot_item(curve.get());
    // One stored marker, drawn on the main plot item and on the curve's own.
    ASSERT_EQ(markers_on(*widget), 2);
    // The copy on the curve's own plot is selected. The copy on the main plot item has to go as
    // well, though it was not the selected one.
    widget->selection()->select_marker(own, own->markers().front());

    // Created after the selection, so that it records just what the deletion causes.
    QSignalSpy selected(widget.get(), &GeneralPlotWidget::marker_selected_signal);
    widget->delete_selected_marker();
    EXPECT_TRUE(control().get_marker_indices(spec, key).isEmpty());
    EXPECT_EQ(markers_on(*widget), 0);
    EXPECT_EQ(widget->selection()->selected_object(), nullptr);
    // Two drawn markers disappear, but the deselection is reported once, with false as its
    // argument.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_FALSE(selected.front().front().toBool());
    EXPECT_FALSE(control().get_marker_indices(spec, key).contains(marker));
}

TEST_F(PlotMarkersTest, MarkerMenuEditsAndDeletesThroughTheController)
{
    add_marker(5, QStringLiteral("M1"));
    auto widget = plot();
    show(*widget, spec, key);
    Marker* item = widget->main_plot_item()->markers().front();
    widget->set_mode(Mode::Selection);
    widget->selection()->select_marker(widget->main_plot_item(), item);

    // Stands in for the user while the dialog runs. The cast to a reference throws if some other
    // dialog is opened, so a wrong dialog cannot pass unnoticed.
    popups_.on_dialog = [](QDialog& dialog) {
        auto& edit = dynamic_cast<MarkerEditDialog&>(dialog);
        edit.name_edit()->setText(QStringLiteral("Bearing"));
        edit.save_pressed();
    };
    // The menu is built once and used for both actions, so its delete entry must still work after
    // the marker has been renamed.
    std::unique_ptr<QMenu> menu = widget->marker_menu(item);
    RecordedPopups::trigger(*menu, QStringLiteral("Edit Marker"));
    const QString marker = control().get_marker_indices(spec, key).front();
    EXPECT_EQ(control().get_marker_info(spec, key, marker)->name, QStringLiteral("Bearing"));
    ASSERT_EQ(popups_.dialogs.size(), 1);
    EXPECT_TRUE(popups_.dialogs.front().isNull());  // deleted after it ran
    // The selected line's label follows the rename without the marker being selected again.
    EXPECT_TRUE(widget->selection()->infinite_line()->label()->text().contains(QStringLiteral("Bearing")));

    RecordedPopups::trigger(*menu, QStringLiteral("Delete Marker"));
    EXPECT_TRUE(control().get_marker_indices(spec, key).isEmpty());
    EXPECT_EQ(markers_on(*widget), 0);
}

TEST_F(PlotMarkersTest, CursorMenuOnACorrectedCursor)
{
    // The peak at index 3 has uneven neighbours, 1 on the left and 3 on the right, so the
    // correction moves the cursor off the data point.
    const QString peak = store_spectrum(spec, {0, 0, 1, 5, 3, 0, 0, 0, 0, 0, 0});
    auto widget = plot();
    const auto curve = show(*widget, spec, peak);
    CustomPlotItem* main = widget->main_plot_item();
    place(*widget, main, 3);
    main->enable_cursor_correction(0);
    const double corrected = main->cursors()[0]->get_coordinates().first;
    // Index 3 lies at 30.0. If the correction left the cursor there, the checks below could not
    // tell corrected values from uncorrected ones.
    ASSERT_NE(corrected, 30.0);

    std::unique_ptr<QMenu> menu = widget->cursor_menu(main->cursors()[0], 0);
    QSignalSpy asked(widget.get(), &GeneralPlotWidget::open_frequency_dynamic_signal);
    RecordedPopups::trigger(*menu, QStringLiteral("Frequency Dynamic"));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.front().at(0).value<std::shared_ptr<BaseCaptureSpecification>>(), spec);
    const auto range = asked.front().at(1).value<std::pair<double, double>>();
    // The range is centred on the corrected position and reaches 3 to each side, so it is not the
    // 27 to 33 that the data point would give.
    EXPECT_NEAR(range.first, corrected - 3, 1e-9);
    EXPECT_NEAR(range.second, corrected + 3, 1e-9);

    RecordedPopups::trigger(*menu, QStringLiteral("Copy Coordinates"));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(float_repr(corrected)));

    RecordedPopups::trigger(*menu, QStringLiteral("Create Marker"));
    const QStringList markers = control().get_marker_indices(spec, peak);
    ASSERT_EQ(markers.size(), 1);
    // Unlike the range and the copied text, the marker is stored at the cursor's data index 3 and
    // not at the corrected position.
    EXPECT_EQ(marker_index(control().get_marker_info(spec, peak, markers.front())->pos), 3.0);
    EXPECT_EQ(main->markers().size(), 1);
}

TEST_F(PlotMarkersTest, TrendCurvesArePassedOver)
{
    auto widget = plot(true);
    const auto line = trend({1, 2, 3, 4}, {4, 5, 6, 7});
    // The trend and the spectrum share the main plot item, so the curve under the cursor decides
    // whether a marker can be created, not the plot item.
    widget->add_data(line);
    show(*widget, spec, key);
    ScopedPrompts prompts;
    // First way to a line: a cursor on the trend's own plot item, with nothing selected.
    place(*widget, widget->additional_plot_item(line.get()), 2);
    widget->create_marker_on_selected_line();
    widget->set_mode(Mode::Selection);
    // Second way: a selected cursor on the main plot item, which is then moved onto the trend
    // before the marker is asked for.
    widget->selection()->select_cursor(widget->main_plot_item(), widget->main_plot_item()->cursors()[0], 0);
    widget->main_plot_item()->set_cursor(line, 0, 1);
    widget->create_marker_on_selected_line();
    EXPECT_TRUE(control().get_marker_indices(spec, key).isEmpty());
    // A trend is skipped without an error box, in contrast to a change that the controller fails
    // to make.
    EXPECT_TRUE(prompts->asked.empty());

    QList<MarkerDataEntry> offered;
    // Copies the list while the dialog exists, because the dialog is not available after
    // open_markers_dialog() returns.
    popups_.on_dialog = [&](QDialog& dialog) { offered = dynamic_cast<MarkerListDialog&>(dialog).data_list(); };
    widget->open_markers_dialog();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.front().first, spec);
    EXPECT_EQ(offered.front().second, key);
}

TEST_F(PlotMarkersTest, PickFromTheMarkerList)
{
    // Never added to a widget in this test, so its marker can be picked from the list but has no
    // drawn counterpart to select.
    const QString hidden_key = store_spectrum(spec, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const QString marker = add_marker(4, QStringLiteral("M1"));
    MarkerOptions options;
    control().create_marker(spec, hidden_key, MarkerType::DATA_INDEX, 2, options);
    const QString unshown = control().get_marker_indices(spec, hidden_key).front();

    struct Case {
        const char* name;
        std::optional<MarkerReference> pick;
        bool selected;
    };
    // Covers no pick at all, a pick that cannot be selected, and one that can. The first two must
    // leave the plot exactly as it was.
    const std::vector<Case> cases = {
        {"closed without a pick", std::nullopt, false},
        {"a marker on no plot", MarkerReference{spec, hidden_key, unshown}, false},
        {"a marker on the plot", MarkerReference{spec, key, marker}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto widget = plot(true);
        const auto curve = show(*widget, spec, key);
        // Starts from the opposite of what a successful pick sets, with another mode and hidden
        // markers, so every change it makes shows up as a signal.
        widget->set_mode(Mode::Pan);
        widget->toggle_markers_visibility(false);
        // The list also offers a measurement of no plot, as another tab's list would.
        GeneralPlotWidget::popups().make_list_dialog = [&](QList<MarkerDataEntry> data_list, QWidget* parent) {
            data_list.append({spec, hidden_key});
            return new MarkerListDialog(data_list, parent);
        };
        popups_.on_dialog = [&](QDialog& dialog) {
            auto& list = dynamic_cast<MarkerListDialog&>(dialog);
            if (!c.pick)
                return;
            // The shown measurement is entry 0 and the one appended by the factory above is entry
            // 1.
            list.data_combobox()->setCurrentIndex(c.pick->data_index == hidden_key ? 1 : 0);
            list.cell_activated(int(list.marker_indices_list().indexOf(c.pick->marker_index)), 0);
            // Confirms that the script picked what the case asks for. A failed ASSERT in a lambda
            // leaves just the lambda, so the test would go on and report the later checks too.
            ASSERT_EQ(list.marker_for_selection(), c.pick);
        };
        // One list for all three signals, so that their order is checked as well as their number.
        QStringList order;
        QObject::connect(widget.get(), &GeneralPlotWidget::mode_changed_internally_signal,
                         [&](Mode mode) { order << QStringLiteral("internally %1").arg(int(mode)); });
        QObject::connect(widget.get(), &GeneralPlotWidget::mode_changed_signal,
                         [&](Mode mode) { order << QStringLiteral("mode %1").arg(int(mode)); });
        QObject::connect(widget.get(), &GeneralPlotWidget::change_marker_visibility_signal,
                         [&](bool visible) { order << QStringLiteral("show %1").arg(visible); });
        widget->open_markers_dialog();

        if (!c.selected) {
            EXPECT_TRUE(order.isEmpty());
            EXPECT_EQ(widget->current_mode(), Mode::Pan);
            EXPECT_EQ(widget->selection()->selected_object(), nullptr);
            continue;
        }
        // Selection has the value 0. The mode is switched first and the markers are shown
        // afterwards, each reported once.
        EXPECT_EQ(order, (QStringList{QStringLiteral("internally 0"), QStringLiteral("mode 0"),
                                      QStringLiteral("show 1")}));
        EXPECT_EQ(widget->current_mode(), Mode::Selection);
        const auto* selected = dynamic_cast<Selection::SelectedMarker*>(widget->selection()->selected_object());
        ASSERT_NE(selected, nullptr);
        // With multiple plots the marker is drawn twice, and the pick selects the copy on the main
        // plot item.
        EXPECT_EQ(selected->marker(), widget->main_plot_item()->markers().front());
        EXPECT_TRUE(widget->findChildren<QDialog*>().isEmpty());
    }
}

TEST_F(PlotMarkersTest, ToolBarFollowsAPickFromTheMarkerList)
{
    const QString marker = add_marker(4, QStringLiteral("M1"));
    auto widget = plot();
    show(*widget, spec, key);
    BasePlotToolbar toolbar(widget.get(), nullptr);
    // Leaving the selection mode and hiding the markers through the tool bar gives tool bar and
    // plot the same starting state. The pick must then change both.
    toolbar.mode_action(Mode::Pan)->trigger();
    toolbar.show_markers_action()->trigger();  // markers hidden
    ASSERT_FALSE(widget->main_plot_item()->markers_visible());
    popups_.on_dialog = [&](QDialog& dialog) {
        auto& list = dynamic_cast<MarkerListDialog&>(dialog);
        list.cell_activated(int(list.marker_indices_list().indexOf(marker)), 0);
    };
    toolbar.markers_dialog_action()->trigger();

    EXPECT_EQ(widget->current_mode(), Mode::Selection);
    // Here the plot changes the mode and the visibility by itself, so the tool bar's check marks
    // are right only if it listens to the plot.
    EXPECT_TRUE(toolbar.mode_action(Mode::Selection)->isChecked());
    EXPECT_TRUE(toolbar.show_markers_action()->isChecked());
    EXPECT_TRUE(widget->main_plot_item()->markers_visible());
    EXPECT_NE(dynamic_cast<Selection::SelectedMarker*>(widget->selection()->selected_object()), nullptr);
    // The tool bar learns of the selected marker: it can be edited and deleted from there.
    EXPECT_TRUE(toolbar.edit_marker_action()->isEnabled());
    EXPECT_TRUE(toolbar.delete_marker_action()->isEnabled());
    EXPECT_FALSE(toolbar.create_marker_action()->isEnabled());
}

TEST_F(PlotMarkersTest, FailedChangesAreShown)
{
    const QString marker = add_marker(4, QStringLiteral("M1"));
    auto widget = plot();
    show(*widget, spec, key);
    Marker* item = widget->main_plot_item()->markers().front();
    // Deleted behind the plot's back: the plot still shows it.
    {
        // Blocks the controller's signals up to the end of this scope, so the deletion is stored
        // but not handed on to the widget.
        const QSignalBlocker quiet(&control());
        control().delete_marker(spec, key, marker);
    }
    ScopedPrompts prompts;
    // The first two calls use a marker that is no longer stored, the third a measurement key that
    // does not exist.
    widget->delete_marker(item);
    widget->edit_marker(item);
    widget->create_marker(spec, QStringLiteral("no such key"), MarkerType::DATA_INDEX, 1);
    // Must stop the test on failure, since the three entries are read by position below.
    ASSERT_EQ(prompts->count(Kind::CRITICAL), 3);
    EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Delete Marker"));
    EXPECT_EQ(prompts->asked[1].title, QStringLiteral("Edit Marker"));
    EXPECT_EQ(prompts->asked[2].title, QStringLiteral("Create Marker"));
    // The edit fails before a dialog is opened for it.
    EXPECT_TRUE(popups_.dialogs.isEmpty());
}

}  // namespace
}  // namespace tervalis::testing
