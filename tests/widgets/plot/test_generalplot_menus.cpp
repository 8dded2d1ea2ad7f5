// The plot widget's context menus, indicator and display switches and export on curves in memory.

#include "curves.h"
#include "plotitem_fixture.h"
#include "popups.h"
#include "trends.h"
#include "controls/clipboard.h"
#include "plotkit/events.h"
#include "support/scriptedprompts.h"
#include "plotkit/export_dialog.h"
#include "utils/instance.h"
#include "utils/pyfloat.h"
#include "widgets/plot/generalplotwidget.h"
#include "widgets/plot/plotitem.h"
#include "widgets/plot/selection.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

namespace tervalis::testing {
namespace {

// A spectrum over 0 to 1000 Hz in steps of 1 Hz.
std::shared_ptr<SpectrumDataObject> wide_spectrum()
{
    // 1001 points include both ends, so a data index equals its frequency: index 250 is 250 Hz.
    // The tests below rely on this when they compare positions with indices.
    return spectrum(steps(0, 1, 1001), steps(1, 0.01, 1001));
}

GeneralPlotOptions options_with(MarkersMode marker_mode, bool multiple = false)
{
    // All three kinds of indicators are on, so that a test which needs one missing has to switch
    // it off itself, as the test of the switches does.
    GeneralPlotOptions options;
    options.cursors_enabled = true;
    options.harmonic_indicators_enabled = true;
    options.subharmonic_indicators_enabled = true;
    options.side_indicators_enabled = true;
    options.multiple_enabled = multiple;
    options.marker_mode = marker_mode;
    return options;
}

// Cursor 0 on `data` at `index` on the main plot item, with the harmonics shown.
Cursor* place_cursor(GeneralPlotWidget& widget, const std::shared_ptr<BaseDataObject>& data, double index)
{
    CustomPlotItem* plot = widget.main_plot_item();
    plot->set_cursor(data, 0, index);
    // Enabled after the cursor is set, so the indicators have a position to work from. Callers use
    // the harmonic lines right away.
    widget.set_harmonic_indicators_enabled(true);
    return plot->cursors()[0];
}

// Fixture for menus, switches and export on curves that need no project. Each test gets its own
// configuration, clipboard control and popup recorder. The configuration lies in a temporary
// directory, so settings of the user's machine do not influence the expected ranges.
class PlotMenusTest : public ::testing::Test {
protected:
    // Must stay ahead of config_, whose path is taken from it. Members are built in this order and
    // destroyed in reverse, so the directory also outlives the configuration.
    QTemporaryDir dir_;
    ScopedInstance<Config> config_{std::make_unique<Config>(dir_.filePath(QStringLiteral("config")))};
    ScopedInstance<ClipboardControl> clipboard_{std::make_unique<ClipboardControl>()};
    RecordedPopups popups_;
};

TEST_F(PlotMenusTest, EntriesByCurveKindAndMarkerMode)
{
    // One curve under one marker mode, with the entries expected in the menu of its cursor and in
    // that of its harmonic lines, in order.
    struct Case {
        const char* name;
        std::shared_ptr<BaseDataObject> curve;
        MarkersMode marker_mode;
        QStringList cursor_menu;
        QStringList indicator_menu;
    };
    const QStringList copy{QStringLiteral("Copy Coordinates")};
    // Three rules are covered. Frequency Dynamic is offered for a plain spectrum's cursor but not
    // for a harmonic spectrum, a waveform or a trend. Create Marker is left out when the mode is
    // NONE, and a trend in a marker mode lists it as disabled. An indicator's menu has neither
    // Disable Cursor nor Frequency Dynamic.
    const std::vector<Case> cases = {
        {"spectrum, no markers", wide_spectrum(), MarkersMode::NONE,
         {QStringLiteral("Disable Cursor"), QStringLiteral("Copy Coordinates"), QStringLiteral("Frequency Dynamic")},
         copy},
        {"spectrum, local markers", wide_spectrum(), MarkersMode::LOCAL,
         {QStringLiteral("Create Marker"), QStringLiteral("Disable Cursor"), QStringLiteral("Copy Coordinates"),
          QStringLiteral("Frequency Dynamic")},
         {QStringLiteral("Create Marker"), QStringLiteral("Copy Coordinates")}},
        {"harmonic spectrum", harmonic_spectrum(steps(1, 1, 20), steps(1, 1, 20), steps(0, 1, 20)),
         MarkersMode::LOCAL,
         {QStringLiteral("Create Marker"), QStringLiteral("Disable Cursor"), QStringLiteral("Copy Coordinates")},
         {QStringLiteral("Create Marker"), QStringLiteral("Copy Coordinates")}},
        {"waveform", waveform(steps(0, 1, 20), steps(-5, 0.5, 20)), MarkersMode::ANALYSIS,
         {QStringLiteral("Create Marker"), QStringLiteral("Disable Cursor"), QStringLiteral("Copy Coordinates")},
         {QStringLiteral("Create Marker"), QStringLiteral("Copy Coordinates")}},
        {"trend, markers", trend(steps(1, 1, 20), steps(3, 1, 20)), MarkersMode::LOCAL,
         {QStringLiteral("Create Marker (disabled)"), QStringLiteral("Disable Cursor"),
          QStringLiteral("Copy Coordinates")},
         {QStringLiteral("Create Marker (disabled)"), QStringLiteral("Copy Coordinates")}},
        {"trend, no markers", trend(steps(1, 1, 20), steps(3, 1, 20)), MarkersMode::NONE,
         {QStringLiteral("Disable Cursor"), QStringLiteral("Copy Coordinates")}, copy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneralPlotWidget widget(options_with(c.marker_mode));
        widget.add_data(c.curve);
        // Index 2 lies near the start, so multiples of its position still fall on the short curves
        // of 20 points.
        Cursor* cursor = place_cursor(widget, c.curve, 2);
        // The widget is the menu's parent, but the unique pointer owns it. Both menus are declared
        // after the widget and so are deleted first, which takes them off its list of children
        // before the widget would delete them.
        const std::unique_ptr<QMenu> cursor_menu = widget.cursor_menu(cursor, 0);
        ASSERT_TRUE(cursor_menu);
        EXPECT_EQ(cursor_menu->title(), QStringLiteral("Context Menu"));
        EXPECT_EQ(cursor_menu->parent(), &widget);
        EXPECT_EQ(RecordedPopups::entries(*cursor_menu), c.cursor_menu);
        HarmonicsIndicators* harmonics = widget.main_plot_item()->harmonics_indicators();
        ASSERT_FALSE(harmonics->data_indices().empty());
        const std::unique_ptr<QMenu> indicator_menu = widget.indicator_menu(harmonics, 0);
        ASSERT_TRUE(indicator_menu);
        EXPECT_EQ(RecordedPopups::entries(*indicator_menu), c.indicator_menu);
    }
}

TEST_F(PlotMenusTest, MarkerMenuEntriesAndCopy)
{
    GeneralPlotWidget widget(options_with(MarkersMode::LOCAL));
    auto curve = wide_spectrum();
    // Put on the source before the curve is added, so the plot draws the marker as part of adding
    // the curve.
    source_of(*curve).markers = {MarkerInfo{QStringLiteral("0"), 250.0, MarkerType::DATA_INDEX, QStringLiteral("M")}};
    widget.add_data(curve);
    ASSERT_EQ(widget.main_plot_item()->markers().size(), 1);
    const std::unique_ptr<QMenu> menu = widget.marker_menu(widget.main_plot_item()->markers().front());
    EXPECT_EQ(RecordedPopups::entries(*menu),
              (QStringList{QStringLiteral("Edit Marker"), QStringLiteral("Delete Marker"),
                           QStringLiteral("Copy Coordinates")}));
    RecordedPopups::trigger(*menu, QStringLiteral("Copy Coordinates"));
    // Units are optional. A curve without one would leave just the number and the space to
    // compare.
    const QString units = curve->x_units().value_or(QString());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(float_repr(250.0) + QLatin1Char(' ') + units))
        << QApplication::clipboard()->text().toStdString();
}

TEST_F(PlotMenusTest, CursorOnNoCurveOpensNothing)
{
    GeneralPlotWidget widget(options_with(MarkersMode::LOCAL));
    widget.add_data(wide_spectrum());
    // Cursor 1 has not been placed on a curve, so there are no coordinates for a menu to act on.
    Cursor* cursor = widget.main_plot_item()->cursors()[1];
    // The builder returns null in this case, so a caller has to check the result before showing
    // it.
    EXPECT_FALSE(widget.cursor_menu(cursor, 1));
    plotkit::MouseClickEvent click(Qt::RightButton, {}, false, {10, 10}, {200, 300});
    // The click handler is given the same cursor and must cope with the null menu: nothing is
    // shown.
    widget.cursor_context_menu(widget.main_plot_item(), cursor, 1, &click);
    EXPECT_TRUE(popups_.menus.empty());
}

TEST(FrequencyDynamicRange, PercentageAndFixedHalfWidths)
{
    struct Case {
        double x;
        Config::FrequencyDynamicMode mode;
        std::pair<double, double> expected;
    };
    // The axis spans 1000, which makes the half-width of the percentage mode easy to follow.
    const std::vector<double> x = steps(0, 1, 1001);
    // Each case passes both settings, 3.0 and 100.0, and the mode decides which one counts. As a
    // percentage, 3 of 1000 is 30, so 250 gives 220 to 280. As a fixed half-width, 100 gives 150
    // to 350.
    const std::vector<Case> cases = {
        {250, Config::FrequencyDynamicMode::PERCENTAGE, {220, 280}},
        {10, Config::FrequencyDynamicMode::PERCENTAGE, {-20, 40}},  // not clipped
        {250, Config::FrequencyDynamicMode::FIXED, {150, 350}},
    };
    for (const Case& c : cases) {
        const auto [low, high] = GeneralPlotWidget::frequency_dynamic_range(x, c.x, c.mode, 3.0, 100.0);
        EXPECT_NEAR(low, c.expected.first, 1e-9) << c.x;
        EXPECT_NEAR(high, c.expected.second, 1e-9) << c.x;
    }
}

TEST_F(PlotMenusTest, FrequencyDynamicAndCopyUseTheValuesOfTheMomentTheMenuOpened)
{
    GeneralPlotWidget widget(options_with(MarkersMode::NONE));
    auto curve = wide_spectrum();
    widget.add_data(curve);
    Cursor* cursor = place_cursor(widget, curve, 250);
    const std::unique_ptr<QMenu> menu = widget.cursor_menu(cursor, 0);
    // The menu was built at 250. Reading the cursor when an entry is triggered would give 570 to
    // 630 instead of 220 to 280.
    widget.main_plot_item()->set_cursor(curve, 0, 600);  // moved while the menu is open

    QSignalSpy asked(&widget, &GeneralPlotWidget::open_frequency_dynamic_signal);
    RecordedPopups::trigger(*menu, QStringLiteral("Frequency Dynamic"));
    ASSERT_EQ(asked.count(), 1);
    const auto range = asked.front().at(1).value<std::pair<double, double>>();
    EXPECT_NEAR(range.first, 220, 1e-9);
    EXPECT_NEAR(range.second, 280, 1e-9);

    RecordedPopups::trigger(*menu, QStringLiteral("Copy Coordinates"));
    // The copied text is also the one from 250, although the cursor now stands at 600.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(float_repr(250.0) + QLatin1Char(' ')));
    RecordedPopups::trigger(*menu, QStringLiteral("Disable Cursor"));
    // Disabling, in contrast, acts on the cursor itself and clears its curve, wherever it has
    // moved since.
    EXPECT_FALSE(cursor->data());
}

TEST_F(PlotMenusTest, HarmonicSpectrumCopiesItsOrderWithoutUnit)
{
    GeneralPlotWidget widget(options_with(MarkersMode::NONE));
    // The orders start at 1, so index 3 is order 4. An index copied by mistake would read 3.
    auto curve = harmonic_spectrum(steps(1, 1, 20), steps(2, 1, 20), steps(0, 1, 20));
    widget.add_data(curve);
    // Precondition of the test: the missing unit is what makes the copied text different from that
    // of a plain spectrum.
    ASSERT_FALSE(curve->x_units().has_value());
    const std::unique_ptr<QMenu> menu = widget.cursor_menu(place_cursor(widget, curve, 3), 0);
    RecordedPopups::trigger(*menu, QStringLiteral("Copy Coordinates"));
    // The separator follows the number directly. With a unit there would be a space and the unit
    // in between.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(float_repr(4.0) + QStringLiteral(", ")))
        << QApplication::clipboard()->text().toStdString();
}

TEST_F(PlotMenusTest, EachRightClickShowsOneMenuAtTheClickAndLeavesNothing)
{
    GeneralPlotWidget widget(options_with(MarkersMode::LOCAL));
    auto curve = wide_spectrum();
    source_of(*curve).markers = {MarkerInfo{QStringLiteral("0"), 100.0, MarkerType::DATA_INDEX, QStringLiteral("M")}};
    widget.add_data(curve);
    CustomPlotItem* plot = widget.main_plot_item();
    Cursor* cursor = place_cursor(widget, curve, 250);
    // The last pair is the position on the screen. Its fractions show that the menu position is
    // rounded to whole pixels and not cut off: 321.6 becomes 322 and 123.2 becomes 123.
    plotkit::MouseClickEvent click(Qt::RightButton, {}, false, {10, 10}, {321.6, 123.2});
    // Three rounds of three kinds of menu make the 9 expected below. Repeating them would bring
    // out menus that pile up.
    for (int i = 0; i < 3; ++i) {
        // The signals are emitted on the plot item, so the test also covers the widget's
        // connections to it and not just the handlers.
        emit plot->cursor_context_menu_signal(plot, cursor, 0, &click);
        emit plot->indicator_context_menu_signal(plot, plot->harmonics_indicators(), 1, &click);
        emit plot->marker_context_menu_signal(plot, plot->markers().front(), &click);
    }
    ASSERT_EQ(popups_.menus.size(), 9);
    for (const QPoint& at : popups_.positions)
        EXPECT_EQ(at, QPoint(322, 123));
    // A menu has the widget as its parent, so one that was not deleted after use would still be
    // found here.
    EXPECT_TRUE(widget.findChildren<QMenu*>().isEmpty());
    for (const QPointer<QObject>& shown : popups_.shown)
        EXPECT_TRUE(shown.isNull());
}

TEST_F(PlotMenusTest, IndicatorSwitchesDropOnlyASelectedLineOfTheirKind)
{
    enum class Picked { HARMONIC, SIDE, CURSOR };
    enum class Switch { HARMONIC_OFF, SIDE_OFF, SUBHARMONIC_OFF };
    struct Case {
        const char* name;
        Picked picked;
        Switch change;
        bool dropped;
    };
    // The selection is dropped when the switched kind is the kind of the selected line. Each other
    // pairing, including a selected cursor, has to survive the switch.
    const std::vector<Case> cases = {
        {"harmonic line, harmonics off", Picked::HARMONIC, Switch::HARMONIC_OFF, true},
        {"side line, harmonics off", Picked::SIDE, Switch::HARMONIC_OFF, false},
        {"cursor, harmonics off", Picked::CURSOR, Switch::HARMONIC_OFF, false},
        {"side line, side bands off", Picked::SIDE, Switch::SIDE_OFF, true},
        {"harmonic line, sub-harmonics off", Picked::HARMONIC, Switch::SUBHARMONIC_OFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two curves with multiple plots give three plot items, the main one and one for each
        // curve. Each of them takes part in a switch, so a deselection could be reported more than
        // once.
        GeneralPlotWidget widget(options_with(MarkersMode::NONE, true));
        auto first = wide_spectrum();
        auto second = wide_spectrum();
        widget.add_data(first);
        widget.add_data(second);
        // Both cursors are placed on each plot item before the indicators are enabled, so that
        // there are lines of either kind to select.
        for (CustomPlotItem* plot : widget.plots()) {
            const auto& curve = plot->plot_data_items().front().first;
            plot->set_cursor(curve, 0, 100);
            plot->set_cursor(curve, 1, 120);
        }
        widget.set_harmonic_indicators_enabled(true);
        widget.set_subharmonic_indicators_enabled(true);
        widget.set_side_indicators_enabled(true);
        // Takes the second curve's own plot, so the test does not depend on the selected line
        // being on the first plot item.
        CustomPlotItem* own = widget.additional_plot_item(second.get());
        if (c.picked == Picked::HARMONIC)
            widget.selection()->select_indicator(own, own->harmonics_indicators(), 1);
        else if (c.picked == Picked::SIDE)
            widget.selection()->select_indicator(own, own->side_indicators(), 0);
        else
            widget.selection()->select_cursor(own, own->cursors()[0], 0);

        // Created after the selection, so the signal sent by selecting is not counted.
        QSignalSpy deselected(&widget, &GeneralPlotWidget::marker_selected_signal);
        if (c.change == Switch::HARMONIC_OFF)
            widget.set_harmonic_indicators_enabled(false);
        else if (c.change == Switch::SIDE_OFF)
            widget.set_side_indicators_enabled(false);
        else
            widget.set_subharmonic_indicators_enabled(false);
        // The two sides must agree: the selection is gone exactly in the cases marked as dropped.
        EXPECT_EQ(widget.selection()->selected_object() == nullptr, c.dropped);
        EXPECT_EQ(deselected.count(), c.dropped ? 1 : 0);  // once, however many plots report
    }
}

TEST_F(PlotMenusTest, IndicatorSwitchesReachEveryPlotThatHasTheKind)
{
    // The widget is built without harmonic indicators, while the sub-harmonic ones stay available
    // for comparison.
    GeneralPlotOptions without = options_with(MarkersMode::NONE, true);
    without.harmonic_indicators_enabled = false;
    GeneralPlotWidget widget(without);
    widget.add_data(wide_spectrum());
    int harmonic_reports = 0;
    int subharmonic_reports = 0;
    for (CustomPlotItem* plot : widget.plots()) {
        plot->set_cursor(plot->plot_data_items().front().first, 0, 100);
        // Counts reports from the plot items themselves, which shows whether the widget's switch
        // got through to them.
        QObject::connect(plot, &CustomPlotItem::harmonic_indicators_changed_signal, [&](bool) { ++harmonic_reports; });
        QObject::connect(plot, &CustomPlotItem::subharmonic_indicators_changed_signal,
                         [&](bool) { ++subharmonic_reports; });
    }
    widget.set_harmonic_indicators_enabled(true);
    widget.set_subharmonic_indicators_enabled(true);
    // Switching on a kind that the options left out changes nothing on the plot items, so none of
    // them reports.
    EXPECT_EQ(harmonic_reports, 0);
    EXPECT_EQ(subharmonic_reports, 2);  // the hidden main plot item and the curve's own
    for (CustomPlotItem* plot : widget.plots())
        EXPECT_TRUE(plot->subharmonics_indicators()->enabled());
    auto later = wide_spectrum();
    widget.add_data(later);
    // The switch acts on the plot items present at that moment. The plot item of a curve added
    // later starts with its indicators off.
    EXPECT_FALSE(widget.additional_plot_item(later.get())->subharmonics_indicators()->enabled());
}

TEST_F(PlotMenusTest, DisplaySwitchesActOnEveryPlotItem)
{
    GeneralPlotWidget widget(options_with(MarkersMode::LOCAL, true));
    auto curve = wide_spectrum();
    source_of(*curve).markers = {MarkerInfo{QStringLiteral("0"), 100.0, MarkerType::DATA_INDEX, QStringLiteral("M")}};
    widget.add_data(curve);
    // Legend and properties are switched once on the widget and must then be visible on the main
    // plot item and on the curve's own.
    widget.toggle_legend(true);
    widget.toggle_properties(true);
    for (CustomPlotItem* plot : widget.plots()) {
        EXPECT_TRUE(plot->legend()->isVisible());
        EXPECT_TRUE(plot->properties_item()->isVisible());
    }

    struct Case {
        const char* name;
        bool select_marker;
        bool visible;
        bool kept;
    };
    // The cases run in this order on one widget, and each starts with the visibility the one
    // before it left. The first needs visible markers to select one, the second hides them when
    // they are already hidden, and the third shows them again.
    const std::vector<Case> cases = {
        {"hiding markers drops a selected marker", true, false, false},
        {"hiding markers keeps a selected cursor", false, false, true},
        {"showing markers keeps a selected cursor", false, true, true},
    };
    CustomPlotItem* own = widget.additional_plot_item(curve.get());
    // Without a curve under it, cursor 0 could not stand for a selected line in the cases that
    // keep the selection.
    own->set_cursor(curve, 0, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.select_marker)
            widget.selection()->select_marker(own, own->markers().front());
        else
            widget.selection()->select_cursor(own, own->cursors()[0], 0);
        QSignalSpy selected(&widget, &GeneralPlotWidget::marker_selected_signal);
        widget.toggle_markers_visibility(c.visible);
        EXPECT_EQ(widget.selection()->selected_object() != nullptr, c.kept);
        // Dropping the selected marker is reported once. A selection that is kept must cause no
        // signal at all.
        EXPECT_EQ(selected.count(), c.kept ? 0 : 1);
        for (CustomPlotItem* plot : widget.plots()) {
            EXPECT_EQ(plot->markers_visible(), c.visible);
            // The flag of the plot item is not enough: each marker's own item has to follow it.
            for (Marker* marker : plot->markers())
                EXPECT_EQ(marker->plot_data_items().front()->isVisible(), c.visible);
        }
    }
    // Hides the markers before another curve arrives, to show what the new curve takes over from
    // the plots already there.
    widget.toggle_markers_visibility(false);
    auto later = wide_spectrum();
    source_of(*later).markers = source_of(*curve).markers;
    widget.add_data(later);
    // The new curve's own plot item starts with visible markers, while the main plot item stays
    // hidden and applies that to the marker it has just received, the last in its list.
    EXPECT_TRUE(widget.additional_plot_item(later.get())->markers_visible());
    EXPECT_FALSE(widget.main_plot_item()->markers().back()->plot_data_items().front()->isVisible());

    // Cursors stay at their default here, to show that the marker switch also works on a widget
    // whose options do not ask for them.
    GeneralPlotOptions no_cursors;
    no_cursors.marker_mode = MarkersMode::LOCAL;
    GeneralPlotWidget plain(no_cursors);
    plain.add_data(curve);
    plain.toggle_markers_visibility(false);
    EXPECT_FALSE(plain.main_plot_item()->markers_visible());
}

TEST_F(PlotMenusTest, ExportOffersTheLeadingPlotAndReplacesTheDialog)
{
    struct Case {
        const char* name;
        PlotView view;
        int curves;
    };
    // The view decides which plot leads, and the last case has no plot to offer at all.
    const std::vector<Case> cases = {
        {"single view", PlotView::SINGLE, 2},
        {"multiple view", PlotView::MULTIPLE, 2},
        {"multiple view without curves", PlotView::MULTIPLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneralPlotWidget widget(options_with(MarkersMode::NONE, true));
        // A fixed size gives the plot items a real extent, from which the dialog's width and
        // height are taken.
        widget.resize(800, 600);
        std::vector<std::shared_ptr<BaseDataObject>> curves;
        for (int i = 0; i < c.curves; ++i)
            curves.push_back(widget.add_data(wide_spectrum()));
        // Set after the curves are added, so the leading plot is the one of the view in use when
        // the export is asked for.
        widget.set_plot_view(c.view);
        widget.export_plot();
        // A guarded pointer, which turns null when the dialog is deleted. The check after the
        // second export depends on that.
        const QPointer<plotkit::ExportDialog> first = widget.export_dialog();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->parent(), &widget);
        CustomPlotItem* offered = widget.leading_plot_item();
        if (c.curves == 0) {
            // Row 0 stands for the whole scene, the fallback when no plot item leads. A plot item
            // is expected in a later row.
            EXPECT_EQ(first->itemList()->currentRow(), 0);  // the whole scene
        } else {
            ASSERT_NE(offered, nullptr);
            // In the single view the main plot item leads. In the multiple view it is the first
            // curve's own plot item, not the one added last.
            EXPECT_EQ(offered, c.view == PlotView::SINGLE ? widget.main_plot_item()
                                                          : widget.additional_plot_item(curves.front().get()));
            EXPECT_EQ(offered->scene(), widget.graphics_layout_widget()->scene());
            EXPECT_GT(first->itemList()->currentRow(), 0);
            const QSizeF size = offered->sceneBoundingRect().size();
            // The size fields are filled from the plot item's extent in the scene, rounded to
            // whole pixels and at least 1, so an item of no extent would still give a valid size.
            EXPECT_EQ(first->widthBox()->value(), std::max(1, qRound(size.width())));
            EXPECT_EQ(first->heightBox()->value(), std::max(1, qRound(size.height())));
        }
        if (c.curves > 0) {  // the file is asked for through the prompts and written
            ScopedPrompts prompts;
            const QString path = dir_.filePath(QStringLiteral("plot"));
            // The answer has no file extension. The image is read back below with .png added, so
            // the export has to append it.
            prompts->answer_text(path);
            EXPECT_TRUE(first->exportToFile());
            EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::SAVE_FILE), 1);
            // Reading the file back shows that it is a valid image of the width given in the
            // dialog, since a failed load would have width 0.
            EXPECT_EQ(QImage(path + QStringLiteral(".png")).width(), first->widthBox()->value());
        }
        widget.export_plot();
        // The first dialog must be gone as soon as the second export returns. If it were deleted
        // later, two dialogs would be found below.
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(widget.findChildren<plotkit::ExportDialog*>().size(), 1);
        widget.export_dialog()->close();
    }
}

}  // namespace
}  // namespace tervalis::testing
