// The general plot widget: its tree, curves and colours, limits and the range strips.

#include "curves.h"
#include "trends.h"
#include "plotkit/linear_region_item.h"
#include "plotkit/view_box.h"
#include "widgets/plot/generalplotwidget.h"
#include "widgets/plot/plotitem.h"
#include "utils/error.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QSplitter>
#include <QTest>

#include <cmath>
#include <limits>

namespace tervalis::testing {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Trends plot seconds since the epoch on x. t0 has that size, large enough for rounding to matter
// in the comparisons below.
constexpr double t0 = 1.7e9;

// One row; expected lists the x range, the y range, the smallest x span and the smallest y span.
struct LimitsCase {
    const char* name;
    std::vector<std::shared_ptr<BaseDataObject>> curves;
    PlotLimits expected;
};

TEST(GeneralPlotLimits, TableOfCurves)
{
    // A waveform from -1 to 3 gets 5% of its span of 4 on either side, hence -1.2 to 3.2, and its
    // smallest y span is a thousandth of that range, 4.4 / 1000 = 0.0044. A spectrum grows upwards
    // alone, 2 to 2.1, and keeps 0 below. The smallest x span is a tenth of the sample step, 0.5
    // giving 0.05. Trends get 5% on x too, 30 of 600. The flat waveform has no span, so 5% of its
    // value is used, 0.2 around -4.
    const std::vector<LimitsCase> cases = {
        {"spectrum 0..400 step 0.5", {spectrum(steps(0, 0.5, 801), steps(0, 2.0 / 800, 801))},
         {{0, 400}, {0, 2.1}, 0.05, 0.0021}},
        {"waveform -1..3", {waveform({0, 1, 2}, {-1, 3, 0})}, {{0, 2}, {-1.2, 3.2}, 0.1, 0.0044}},
        {"trend all 4", {trend({t0, t0 + 600}, {4, 4})}, {{t0 - 30, t0 + 630}, {3.7, 4.3}, 60, 0.0006}},
        {"trend all 10 is widened", {trend({t0, t0 + 600}, {10, 10})}, {{t0 - 30, t0 + 630}, {9.5, 10.5}, 60, 0.001}},
        {"one-point trend fits its smallest span", {trend({t0}, {3})}, {{t0 - 0.5, t0 + 0.5}, {2.65, 3.35}, 1, 0.0007}},
        {"flat spectrum at 0 keeps its lower limit", {spectrum({0, 1, 2}, {0, 0, 0})}, {{0, 2}, {0, 1}, 0.1, 0.001}},
        {"flat waveform at -4", {waveform({0, 1}, {-4, -4})}, {{0, 1}, {-4.2, -3.8}, 0.1, 0.0004}},
        {"NaN left out", {waveform({0, 1, 2, 3}, {1, nan, 3, 2})}, {{0, 3}, {0.9, 3.1}, 0.1, 0.0022}},
        {"two curves, smaller step wins",
         {spectrum(steps(0, 1, 11), steps(0, 0.1, 11)), waveform(steps(5, 0.25, 41), steps(-1, 0.05, 41))},
         {{0, 15}, {-1.1, 1.1}, 0.025, 0.0022}},
        {"empty curve left out", {waveform({}, {}), waveform({0, 1}, {0, 1})}, {{0, 1}, {-0.05, 1.05}, 0.1, 0.0011}},
    };
    for (const LimitsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<const BaseDataObject*, CurveExtents>> curves;
        // The pairs hold plain pointers; the row's shared pointers keep the curves alive during
        // the call.
        for (const auto& curve : c.curves)
            curves.emplace_back(curve.get(), curve_extents(*curve));
        // In the row with two curves the x ranges 0 to 10 and 5 to 15 join to 0 to 15, y joins to
        // -1 to 1 plus 0.1 at each end, and the finer step of 0.25 sets the smallest x span,
        // 0.025.
        const std::optional<PlotLimits> limits = combined_limits(curves);
        ASSERT_TRUE(limits.has_value());
        // The tolerance is wider for x than for y: near t0 neighbouring doubles are about 2.4e-7
        // apart, so 1e-9 would demand exact equality there.
        EXPECT_NEAR(limits->x.min, c.expected.x.min, 1e-6);
        EXPECT_NEAR(limits->x.max, c.expected.x.max, 1e-6);
        EXPECT_NEAR(limits->y.min, c.expected.y.min, 1e-9);
        EXPECT_NEAR(limits->y.max, c.expected.y.max, 1e-9);
        EXPECT_NEAR(limits->min_x_span, c.expected.min_x_span, 1e-9);
        EXPECT_NEAR(limits->min_y_span, c.expected.min_y_span, 1e-9);
        // A smallest span wider than the range could not be met inside the limits. The one-point
        // trend sits on the edge, with 1 against 1.
        EXPECT_LE(limits->min_x_span, limits->x.span());
    }
}

TEST(GeneralPlotLimits, NothingToFit)
{
    EXPECT_FALSE(combined_limits({}).has_value());
    auto empty = waveform({}, {});
    // Neither sample is usable: the first lacks x, the second lacks y. Each array holds a finite
    // number, but the two do not belong to the same point, so there is nothing to fit.
    auto all_nan = waveform({nan, 1}, {1, nan});
    EXPECT_FALSE(combined_limits({{empty.get(), curve_extents(*empty)}, {all_nan.get(), curve_extents(*all_nan)}}));
}

// With multiple_enabled the widget keeps a plot item for each curve besides the main one, so
// plots() is one longer than data() in the tests below.
GeneralPlotOptions comparison_options()
{
    GeneralPlotOptions options;
    options.horizontal_scale_enabled = true;
    options.cursors_enabled = true;
    options.multiple_enabled = true;
    return options;
}

TEST(GeneralPlotWidget, TreeAndStrips)
{
    GeneralPlotOptions options;
    options.horizontal_scale_enabled = true;
    options.cursors_enabled = false;
    // The x strip adds a second child to the vertical splitter; without a y strip the horizontal
    // one holds a single child.
    GeneralPlotWidget with_x(options);
    EXPECT_EQ(with_x.vertical_splitter()->count(), 2);
    EXPECT_EQ(with_x.horizontal_splitter()->count(), 1);
    EXPECT_NE(with_x.x_range_plot(), nullptr);
    EXPECT_EQ(with_x.y_range_plot(), nullptr);
    // A zero hint lets the splitter shrink the strip without a minimum height.
    EXPECT_EQ(with_x.x_range_plot()->minimumSizeHint(), QSize(0, 0));
    EXPECT_EQ(with_x.selection(), nullptr);
    EXPECT_EQ(with_x.plots().size(), 1u);
    EXPECT_TRUE(with_x.range_connected());

    GeneralPlotWidget bare;
    // The default options ask for no strip, so each splitter holds a single child.
    EXPECT_EQ(bare.vertical_splitter()->count(), 1);
    EXPECT_EQ(bare.horizontal_splitter()->count(), 1);
    // Cursors are on unless asked otherwise.
    EXPECT_NE(bare.selection(), nullptr);
    EXPECT_NE(bare.main_plot_item()->cursors()[0], nullptr);
}

TEST(GeneralPlotWidget, ColoursPerWidgetAndSkippedCaptureTypes)
{
    GeneralPlotWidget widget(comparison_options());
    QStringList seen;
    // Five curves on a palette of four: the fifth gets the first colour again.
    for (int i = 0; i < 5; ++i) {
        auto source = fake_source({0, 1}, {1, 2});
        seen << widget.add_array_data(source)->color;
    }
    EXPECT_EQ(seen, (QStringList{"#1F77B4", "#FF7F0E", "#2CA02C", "#D62728", "#1F77B4"}));

    // A second widget, to show that the five colours handed out above do not count here.
    GeneralPlotWidget other(comparison_options());
    auto level = fake_source({0, 1}, {1, 2});
    level->capture = 1;  // overall level
    // A skipped capture type is reported by a null pointer, not by an exception, and leaves no
    // curve behind.
    EXPECT_EQ(other.add_array_data(level), nullptr);
    EXPECT_TRUE(other.data().empty());
    EXPECT_EQ(other.add_array_data(fake_source({0, 1}, {1, 2}), QStringLiteral("#123456"))->color, "#123456");
    // The first palette colour is passed over although no curve of this widget shows it: a curve
    // with a given colour does not leave the palette's start to the next one.
    EXPECT_EQ(other.add_array_data(fake_source({0, 1}, {1, 2}))->color, "#FF7F0E");
}

TEST(GeneralPlotWidget, AddAndRemoveEverywhere)
{
    GeneralPlotWidget widget(comparison_options());
    auto a = widget.add_data(spectrum({0, 1, 2}, {0, 1, 2}));
    auto b = widget.add_data(trend({t0, t0 + 10}, {1, 2}));
    auto c = widget.add_data(waveform({0, 1}, {1, 2}));
    // The main plot item and one for each of the three curves.
    ASSERT_EQ(widget.plots().size(), 4u);
    EXPECT_EQ(widget.main_plot_item()->plot_data_items().size(), 3u);
    EXPECT_EQ(widget.x_range_plot()->plot_data_items.size(), 3u);
    // Symbols on the plots, none on the strip; the strip shares the samples.
    EXPECT_EQ(widget.main_plot_item()->data_item(b.get())->symbol(), QStringLiteral("o"));
    EXPECT_FALSE(widget.x_range_plot()->item_of(b.get())->symbol().has_value());
    EXPECT_EQ(widget.x_range_plot()->item_of(b.get())->xData().data(), b->x_data().data());
    // Limits reach every plot item, the strip's bounds too.
    for (CustomPlotItem* plot : widget.plots())
        EXPECT_EQ(plot->viewRange().x, widget.auto_scale_range().first);

    // QPointer turns null once the plot item is destroyed. It has to be taken while b is still on
    // the widget.
    QPointer<CustomPlotItem> own = widget.additional_plot_item(b.get());
    widget.remove_data(b);
    EXPECT_EQ(widget.data(), (std::vector<std::shared_ptr<BaseDataObject>>{a, c}));
    EXPECT_EQ(widget.plots().size(), 3u);
    EXPECT_EQ(widget.x_range_plot()->item_of(b.get()), nullptr);
    // With the trend near t0 gone the range covers a and c: 0 to 2 and 0 to 1 join to 0 to 2.
    EXPECT_EQ(widget.auto_scale_range().first, (plotkit::Range{0, 2}));
    // No event loop runs in the test, so a deletion left to deleteLater() is delivered by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(own.isNull());

    // Removing a curve a second time is an error, not a silent no-op.
    EXPECT_THROW(widget.remove_data(b), Error);
    // The fit shrinks to c's 0 to 1 here; once c goes too there is nothing left to fit.
    widget.remove_data(a);
    widget.remove_data(c);
    // The last fitted rectangle stays.
    EXPECT_EQ(widget.auto_scale_range().first, (plotkit::Range{0, 1}));
}

TEST(GeneralPlotWidget, AutoScaleRestoresTheFittedRectangle)
{
    GeneralPlotWidget widget(comparison_options());
    widget.add_data(waveform(steps(0, 1, 101), steps(0, 1, 101)));
    widget.add_data(waveform(steps(0, 1, 101), steps(0, 2, 101)));
    // Each plot item is moved away first; otherwise the fitted range would already be in place and
    // auto_scale() would have nothing to show.
    for (CustomPlotItem* plot : widget.plots())
        plot->setXRange(10, 20);
    widget.auto_scale();
    for (CustomPlotItem* plot : widget.plots()) {
        EXPECT_EQ(plot->viewRange().x, (plotkit::Range{0, 100}));
        // The second curve runs up to 200, and 5% of that on either side gives -10 to 210. The
        // plot item of the curve that ends at 100 gets the same rectangle.
        EXPECT_EQ(plot->viewRange().y, (plotkit::Range{-10, 210}));
    }
}

TEST(GeneralPlotWidget, StripRegionDrivesThePlotWithoutFeedback)
{
    GeneralPlotOptions options = comparison_options();
    options.vertical_scale_enabled = true;
    GeneralPlotWidget widget(options);
    widget.add_data(waveform(steps(0, 1, 101), steps(0, 1, 101)));
    plotkit::LinearRegionItem* x_span = widget.x_range_plot()->span_item;
    plotkit::LinearRegionItem* y_span = widget.y_range_plot()->span_item;
    EXPECT_EQ(x_span->getRegion(), (plotkit::Range{0, 100}));
    EXPECT_EQ(x_span->bounds(), (plotkit::Range{0, 100}));

    // The spy starts after the curve was fitted, so the region changes made by that fit are not
    // counted.
    QSignalSpy x_changes(x_span, &plotkit::LinearRegionItem::sigRegionChanged);
    // First direction, from plot to strip: the y region follows the plot's range.
    widget.main_plot_item()->setYRange(20, 30);
    EXPECT_EQ(y_span->getRegion(), (plotkit::Range{20, 30}));

    // Second direction, from strip to plot. The plot then announces its new range, which would set
    // the region once more if that path were not held back.
    x_span->setRegion(25, 40);
    EXPECT_EQ(widget.main_plot_item()->viewRange().x, (plotkit::Range{25, 40}));
    EXPECT_EQ(x_span->getRegion(), (plotkit::Range{25, 40}));
    EXPECT_EQ(x_changes.count(), 1);  // the plot's change did not move it again
    EXPECT_EQ(y_span->getRegion(), widget.main_plot_item()->viewRange().y);
    // The flag is back to false once the change is through, so it is not left standing for the
    // next one.
    EXPECT_FALSE(widget.ignore_x_range_change());
}

TEST(GeneralPlotWidget, SetModeReachesEveryPlotOnce)
{
    GeneralPlotWidget widget(comparison_options());
    widget.add_data(waveform({0, 1}, {0, 1}));
    widget.add_data(waveform({0, 1}, {0, 2}));
    QSignalSpy modes(&widget, &GeneralPlotWidget::mode_changed_signal);
    QSignalSpy creation(&widget, &GeneralPlotWidget::marker_creation_possible_signal);
    // The widget already starts in this mode, so the call changes nothing and must stay silent.
    widget.set_mode(Mode::Cursors);
    EXPECT_EQ(modes.count(), 0);
    EXPECT_EQ(creation.count(), 0);
    widget.set_mode(Mode::Pan);
    // One signal from the widget, although three plot items change their mode.
    EXPECT_EQ(modes.count(), 1);
    // How often this is emitted is left open; what counts is the last value, false in Pan mode.
    EXPECT_GE(creation.count(), 1);
    EXPECT_FALSE(creation.last().at(0).toBool());
    for (CustomPlotItem* plot : widget.plots())
        EXPECT_EQ(plot->current_mode(), Mode::Pan);
    // A plot item made later starts in the current mode.
    widget.add_data(waveform({0, 1}, {0, 3}));
    EXPECT_EQ(widget.plots().back()->current_mode(), Mode::Pan);
}

// Both cursors start on the same index, so a key that moves the wrong one shows in expected_0 or
// expected_1.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    double start;        // index of both cursors before the key
    double expected_0;   // cursor 0 afterwards
    double expected_1;   // cursor 1 afterwards
};

TEST(GeneralPlotCursors, KeyStepsStayOnTheCurve)
{
    // Shift alone picks cursor 1; no modifier, or Ctrl with Shift, picks cursor 0; the keypad flag
    // makes no difference. A step goes to the next whole index, so from 8.5 right gives 9, not
    // 9.5, and left gives 8. The ends hold: 0 stays 0, and 10, the last of 11 samples, stays 10.
    const std::vector<KeyCase> cases = {
        {"right", Qt::Key_Right, Qt::NoModifier, 3, 4, 3},
        {"shift left moves cursor 1", Qt::Key_Left, Qt::ShiftModifier, 3, 3, 2},
        {"ctrl shift left moves cursor 0", Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 3, 2, 3},
        {"shift with keypad arrow moves cursor 1", Qt::Key_Right, Qt::ShiftModifier | Qt::KeypadModifier, 3, 3, 4},
        {"fractional right", Qt::Key_Right, Qt::NoModifier, 8.5, 9, 8.5},
        {"fractional left", Qt::Key_Left, Qt::NoModifier, 8.5, 8, 8.5},
        {"fractional left near the start", Qt::Key_Left, Qt::NoModifier, 0.5, 0, 0.5},
        {"fractional right near the end", Qt::Key_Right, Qt::NoModifier, 9.5, 10, 9.5},
        {"left at the first sample", Qt::Key_Left, Qt::NoModifier, 0, 0, 0},
        {"right at the last sample", Qt::Key_Right, Qt::NoModifier, 10, 10, 10},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new widget for each row, so no cursor position carries over.
        GeneralPlotWidget widget(comparison_options());
        auto curve = widget.add_data(waveform(steps(0, 1, 11), steps(0, 1, 11)));
        for (int i = 0; i < 2; ++i)
            widget.main_plot_item()->set_cursor(curve, i, c.start);
        QSignalSpy keys(&widget, &GeneralPlotWidget::key_pressed_signal);
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        QCoreApplication::sendEvent(&widget, &event);
        // A key event is created accepted, so this fails if the widget ignores it. It holds for
        // the rows at the ends too, where the cursor does not move.
        EXPECT_TRUE(event.isAccepted());
        EXPECT_EQ(keys.count(), 0);
        EXPECT_DOUBLE_EQ(widget.main_plot_item()->cursors()[0]->position_index(), c.expected_0);
        EXPECT_DOUBLE_EQ(widget.main_plot_item()->cursors()[1]->position_index(), c.expected_1);
    }
}

TEST(GeneralPlotCursors, KeysReachTheWidgetFromTheViewAndOthersGoOn)
{
    GeneralPlotWidget widget(comparison_options());
    auto curve = widget.add_data(waveform(steps(0, 1, 11), steps(0, 1, 11)));
    widget.main_plot_item()->set_cursor(curve, 0, 5);
    QSignalSpy keys(&widget, &GeneralPlotWidget::key_pressed_signal);
    // Sent to the inner view, as when that has the focus. The key has to find its way up to the
    // widget, which then steps from 5 to 6.
    QTest::keyClick(widget.graphics_layout_widget(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(widget.main_plot_item()->cursors()[0]->position_index(), 6);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &letter);
    EXPECT_EQ(keys.count(), 1);
    // Announced by the signal and yet not accepted, so the event can travel on to a parent widget.
    EXPECT_FALSE(letter.isAccepted());

    // Before any cursor was placed the keys move nothing and stay here.
    GeneralPlotWidget fresh(comparison_options());
    QSignalSpy fresh_keys(&fresh, &GeneralPlotWidget::key_pressed_signal);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&fresh, &left);
    EXPECT_TRUE(left.isAccepted());
    // A handled arrow key is not announced, even when there was no cursor to move.
    EXPECT_EQ(fresh_keys.count(), 0);
}

TEST(GeneralPlotCursors, MultipleViewCopiesByXWithoutEcho)
{
    GeneralPlotWidget widget(comparison_options());
    // A sample every 1 Hz up to 200 Hz, against one every 0.25 Hz in fine, so the same place on x
    // has a different index on each curve.
    auto coarse = widget.add_data(spectrum(steps(0, 1, 201), steps(1, 0, 201)));
    auto fine = widget.add_data(spectrum(steps(0, 0.25, 401), steps(1, 0, 401)));  // up to 100 Hz
    CustomPlotItem* first = widget.additional_plot_item(coarse.get());
    CustomPlotItem* second = widget.additional_plot_item(fine.get());
    // Listens on the plot item that receives the copy: an announcement from there could start a
    // copy back to the first.
    QSignalSpy second_positions(second, &CustomPlotItem::cursor_position_changed);

    // Index 50 on coarse is x = 50, which is index 50 / 0.25 = 200 on fine.
    first->set_cursor(coarse, 0, 50);
    EXPECT_EQ(widget.primary_cursors_plot_item(0), first);
    EXPECT_DOUBLE_EQ(second->cursors()[0]->position_index(), 200);
    EXPECT_EQ(second_positions.count(), 0);

    first->set_cursor(coarse, 0, 150);  // beyond the fine curve: its last sample
    EXPECT_DOUBLE_EQ(second->cursors()[0]->position_index(), 400);

    // Switched off through the widget, the cursor loses its curve on both plot items, the copy
    // included.
    widget.disable_cursor(0);
    EXPECT_FALSE(second->cursors()[0]->data());
    EXPECT_FALSE(first->cursors()[0]->data());
}

TEST(GeneralPlotCursors, StateAnnouncedOnChangeOnly)
{
    GeneralPlotWidget widget(comparison_options());
    QSignalSpy states(&widget, &GeneralPlotWidget::cursor_state_changed_signal);
    // Both states start as false. The first call changes cursor 0 and is announced, the second
    // repeats it, and the third sets cursor 1 to what it already is.
    widget.cursor_state_changed(0, true);
    widget.cursor_state_changed(0, true);
    widget.cursor_state_changed(1, false);
    EXPECT_EQ(states.count(), 1);
    // The cursor was never placed on a curve; its recorded state alone makes this a second change.
    widget.disable_cursor(0);
    EXPECT_EQ(states.count(), 2);
    EXPECT_EQ(widget.cursors_state(), (std::array<bool, 2>{false, false}));
}

TEST(GeneralPlotCursors, PrimaryMarkOnOnePlot)
{
    GeneralPlotWidget widget(comparison_options());
    auto a = widget.add_data(waveform({0, 1}, {0, 1}));
    widget.add_data(waveform({0, 1}, {0, 2}));
    std::vector<CustomPlotItem*> plots = widget.plots();
    widget.set_primary_cursor(plots[1], 0);
    // The mark for cursor 0 moves here from plots[1], which must give it up. The mark is kept per
    // cursor index, so cursor 1 of the same plot item stays unmarked.
    widget.set_primary_cursor(plots[2], 0);
    EXPECT_FALSE(plots[0]->cursors()[0]->primary());
    EXPECT_FALSE(plots[1]->cursors()[0]->primary());
    EXPECT_TRUE(plots[2]->cursors()[0]->primary());
    EXPECT_FALSE(plots[2]->cursors()[1]->primary());
}

}  // namespace
}  // namespace tervalis::testing
