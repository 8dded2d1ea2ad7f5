// Hover lines, cursors, stored markers and indicator sets on in-memory curves.

#include "curves.h"
#include "plotkit/graphics_view.h"
#include "plotkit/plot_item.h"
#include "plotkit/target_item.h"
#include "plotkit/view_box.h"
#include "support/logcapture.h"
#include "support/testing.h"
#include "widgets/plot/cursor.h"
#include "widgets/plot/indicators.h"
#include "widgets/plot/marker.h"
#include "widgets/plot/numerics.h"

#include "../../plotkit/plotkit_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <numeric>
#include <tuple>

namespace tervalis::testing {
namespace {

using HoverMode = CustomInfiniteLine::HoverMode;

// Points the pointer at the line (or takes it away), optionally after another item claimed
// the left button's drags.
void hover(CustomInfiniteLine& line, bool enter, QGraphicsItem* claimant = nullptr)
{
    // The last argument marks a leave, so it is the inverse of enter. The same event type serves
    // both directions.
    plotkit::HoverEvent event({}, {}, {}, !enter);
    // The order matters: the claimant has to take the left button's drags before the line becomes
    // the current item, so that the line meets an event whose drags are already taken. That is how
    // the "c" rows reach a line that must stay unhovered.
    if (claimant != nullptr) {
        event.setCurrentItem(claimant, true);
        event.acceptDrags(Qt::LeftButton);
    }
    event.setCurrentItem(&line, true);
    line.hoverEvent(&event);
}

// One row of the hover table: the starting state, the events to replay and the state expected
// afterwards. z is 116 at rest and 120 only in rows where the line itself reveals its label. The
// pen is independent of that: with show_label_always set, LABEL_AND_PEN still changes the pen but
// leaves text, visibility and z alone.
struct HoverCase {
    HoverMode mode;
    bool show_label_always;
    bool label_shown_before;
    bool with_target;
    QString events;  // "e" enter, "l" leave, "c" enter while another item has the drags
    bool label_shown;
    QString label;
    int z;
    bool hover_pen;
};

TEST(CustomInfiniteLineTest, HoverFollowsTheMode)
{
    const QString owner = QStringLiteral("owner");
    const QString revealed = QStringLiteral("revealed");
    const std::vector<HoverCase> cases = {
        {HoverMode::DISABLED, false, false, true, "e", false, owner, 116, false},
        {HoverMode::LABEL, false, false, true, "e", true, revealed, 120, false},
        {HoverMode::LABEL, false, false, true, "el", false, revealed, 116, false},
        {HoverMode::LABEL, false, false, true, "c", false, owner, 116, false},
        {HoverMode::LABEL_AND_PEN, false, false, true, "e", true, revealed, 120, true},
        {HoverMode::LABEL_AND_PEN, false, false, true, "el", false, revealed, 116, false},
        {HoverMode::LABEL_AND_PEN, false, false, false, "e", true, revealed, 120, true},
        {HoverMode::LABEL, false, true, true, "e", true, owner, 116, false},   // shown by its owner
        {HoverMode::LABEL, true, true, true, "el", true, owner, 116, false},   // the owner's label
        {HoverMode::LABEL_AND_PEN, true, true, true, "e", true, owner, 116, true},
        {HoverMode::LABEL_AND_PEN, true, false, true, "e", false, owner, 116, true},
    };
    for (const HoverCase& c : cases) {
        // Line and target are built anew for each row, since hovering leaves pens, z and label
        // state behind that would leak into the next row.
        plotkit::TargetItem target(plotkit::TargetItemOptions{.pen = plotkit::mkPen("orange")});
        plotkit::InfiniteLineOptions options;
        options.pen = plotkit::mkPen("orange");
        options.hoverPen = plotkit::mkPen("black", 1.8);
        options.label = owner;
        CustomInfiniteLine line(options, c.with_target ? &target : nullptr, c.show_label_always, 116);
        line.setZValue(116);
        line.set_hover_mode(c.mode);
        // The text given here differs from the owner's label text, so the label shows which of the
        // two is in use. It must appear only once the line reveals the label itself, and it stays
        // in place after the leave.
        line.set_label_text(revealed);
        // Set before any event, because a label already visible at the first enter belongs to its
        // owner: the hover must neither replace its text nor raise the line.
        line.label()->setVisible(c.label_shown_before);
        plotkit::TargetItem claimant;
        for (QChar event : c.events)
            hover(line, event != QLatin1Char('l'), event == QLatin1Char('c') ? &claimant : nullptr);

        const QString row = QStringLiteral("mode %1, always %2, events %3")
                                .arg(int(c.mode))
                                .arg(c.show_label_always)
                                .arg(c.events);
        // Asked relative to the line, the label's own flag decides, whether or not the line is
        // shown in a scene.
        EXPECT_EQ(line.label()->isVisibleTo(&line), c.label_shown) << row.toStdString();
        EXPECT_EQ(line.label()->text(), c.label) << row.toStdString();
        EXPECT_EQ(line.zValue(), c.z) << row.toStdString();
        const QPen expected = c.hover_pen ? line.hoverPen() : line.pen();
        EXPECT_EQ(line.currentPen(), expected) << row.toStdString();
        // A target handed to the line shares its pen on enter and on leave. In the row without
        // one, the line takes the hover pen while this unconnected target has to stay orange.
        EXPECT_EQ(target.pen(), c.with_target ? expected : plotkit::mkPen("orange")) << row.toStdString();
    }
}

// A second enter without a leave in between must be ignored. Text and z are changed between the
// two enters, so a repeated reveal would show up as "second" or as a z other than 50.
TEST(CustomInfiniteLineTest, RepeatedHoverChangesNothing)
{
    plotkit::InfiniteLineOptions options;
    options.label = QString();
    CustomInfiniteLine line(options);
    line.label()->hide();
    line.set_hover_mode(HoverMode::LABEL);
    line.set_label_text(QStringLiteral("first"));
    hover(line, true);
    line.set_label_text(QStringLiteral("second"));
    line.setZValue(50);
    hover(line, true);
    EXPECT_EQ(line.label()->text(), QStringLiteral("first"));
    EXPECT_EQ(line.zValue(), 50);
    // The resting z is kept apart from the current one: setZValue(50) moves the line but not the
    // value stored at construction, which is 100 when none is passed.
    EXPECT_EQ(line.default_z(), 100);
    EXPECT_FALSE(line.movable());
}

// A shown plot over x 0 to 10 holding one curve.
struct CurvePlot {
    // The member order is needed: item is created from shown.plot and data, and members are
    // initialised in the order they are declared.
    plotkit::testing::ShownPlot shown;
    std::shared_ptr<BaseDataObject> data;
    plotkit::PlotDataItem* item;

    // The curve is moved into data first, so the plot arguments are read from data; the parameter
    // is empty by then.
    explicit CurvePlot(std::shared_ptr<BaseDataObject> curve)
        : data(std::move(curve)), item(shown.plot->plot(data->plot_arguments_dict()))
    {
        // Fixed ranges give mouse.at() a known mapping from data coordinates. With ramp(11), where
        // y is 10 times x, the view spans the whole curve.
        shown.plot->setRange(plotkit::ViewRange{{0, 10}, {0, 100}});
    }
    // Items have to be in the plot's scene before simulated mouse events can reach them.
    void add(QGraphicsItem* graphics) { shown.plot->addItem(graphics); }
};

TEST(CursorTest, NewCursorIsHiddenAtIndexZero)
{
    Cursor cursor(nullptr, QStringLiteral("green"));
    EXPECT_FALSE(cursor.line_data_item()->isVisible());
    EXPECT_FALSE(cursor.target()->isVisible());
    EXPECT_EQ(cursor.position_index(), 0);
    EXPECT_FALSE(cursor.primary());
    EXPECT_EQ(cursor.position_correction_coordinates(), std::nullopt);
    // The line and its target take neighbouring z values, with the target above. Both lie over the
    // stored markers (114 and 115) and the resting indicators (116 and 117).
    EXPECT_EQ(cursor.line_data_item()->zValue(), 118);
    EXPECT_EQ(cursor.target()->zValue(), 119);
    EXPECT_FALSE(cursor.line_data_item()->movable());
    EXPECT_EQ(cursor.line_data_item()->hover_mode(), HoverMode::DISABLED);
}

TEST(CursorTest, PlacementShowsTheCursorOnItsPoint)
{
    const auto curve = ramp(20);
    plotkit::PlotItem plot;
    plotkit::PlotDataItem* item = plot.plot(curve->plot_arguments_dict());
    Cursor cursor(&plot, QStringLiteral("red"));
    cursor.set_cursor_position(curve, item, 10);
    // With nullptr, isVisibleTo() checks the hidden flags up the whole parent chain, so it gives
    // an answer although this plot is never put on screen.
    EXPECT_TRUE(cursor.line_data_item()->isVisibleTo(nullptr));
    EXPECT_EQ(cursor.line_data_item()->value(), 10);
    EXPECT_EQ(cursor.target()->pos(), QPointF(10, 100));
    EXPECT_EQ(cursor.line_data_item()->label()->text(), QStringLiteral("x: 10.00, y: 100.00"));

    // A fractional index interpolates between its neighbours: 10.5 lies halfway between (10, 100)
    // and (11, 110), which gives (10.5, 105).
    cursor.set_cursor_position(curve, item, 10.5);
    EXPECT_EQ(cursor.target()->pos(), QPointF(10.5, 105));
    EXPECT_EQ(cursor.line_data_item()->label()->text(), QStringLiteral("x: 10.50, y: 105.00"));

    // The last index of 20 samples is 19, so 19.5 would need a sample 20. The call throws before
    // it changes the stored index.
    EXPECT_THROW(cursor.set_cursor_position(curve, item, 19.5), CurveIndexError);
    EXPECT_EQ(cursor.position_index(), 10.5);  // unchanged

    // Without a curve item there is nothing to stand on: line and target are hidden, and the label
    // keeps the text of the last real placement.
    cursor.set_cursor_position(curve, nullptr, 3);
    EXPECT_FALSE(cursor.line_data_item()->isVisibleTo(nullptr));
    EXPECT_FALSE(cursor.target()->isVisibleTo(nullptr));
    EXPECT_EQ(cursor.line_data_item()->label()->text(), QStringLiteral("x: 10.50, y: 105.00"));

    // Formatting edge cases: -0.004 rounds to zero at two decimals but keeps its sign, and a NaN
    // sample is written out as text instead of being rejected.
    const auto small = waveform({0, 1}, {-0.004, std::nan("")});
    cursor.set_cursor_position(small, item, 0);
    EXPECT_EQ(cursor.line_data_item()->label()->text(), QStringLiteral("x: 0.00, y: -0.00"));
    cursor.set_cursor_position(small, item, 1);
    EXPECT_EQ(cursor.line_data_item()->label()->text(), QStringLiteral("x: 1.00, y: nan"));
}

TEST(CursorTest, DraggingSnapsToTheNearestSample)
{
    CurvePlot plot(ramp(11));
    Cursor cursor(plot.shown.plot, QStringLiteral("green"), true);
    plot.add(cursor.line_data_item());
    plot.add(cursor.target());
    cursor.set_cursor_position(plot.data, plot.item, 2);
    // The spies are attached after the first placement, so they count only what the mouse causes.
    QSignalSpy steps(&cursor, &Cursor::position_changed_internally);
    QSignalSpy dragged(cursor.line_data_item(), &plotkit::InfiniteLine::sigDragged);
    QSignalSpy finished(&cursor, &Cursor::position_change_finished);

    plotkit::testing::Mouse& mouse = plot.shown.mouse;
    // A drag has to start where the line currently stands, or the press misses it. Each later drag
    // therefore begins at the x where the previous one left the cursor. The release at 6.2 snaps
    // to sample 6, and the line itself moves there too.
    mouse.drag(mouse.at({2, 50}), mouse.at({6.2, 50}));
    EXPECT_EQ(cursor.position_index(), 6);
    EXPECT_EQ(cursor.line_data_item()->value(), 6);
    EXPECT_GE(steps.size(), 1);
    // Each drag step reported by the line leads to exactly one position change from the cursor,
    // while the finished signal comes once, at the release.
    EXPECT_EQ(steps.size(), dragged.size());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].value<Cursor*>(), &cursor);
    EXPECT_EQ(finished[0][1].value<CustomInfiniteLine*>(), cursor.line_data_item());

    mouse.drag(mouse.at({6, 50}), mouse.at({9.9, 50}));
    EXPECT_EQ(cursor.position_index(), 10);
    // The view is widened so that the pointer can go past both ends of the curve. The nearest
    // sample to 18 is then the last one, and to -4 the first.
    plot.shown.plot->setRange(plotkit::ViewRange{{-5, 20}, {0, 100}});
    mouse.drag(mouse.at({10, 50}), mouse.at({18, 50}));  // beyond the last sample
    EXPECT_EQ(cursor.position_index(), 10);
    mouse.drag(mouse.at({10, 50}), mouse.at({-4, 50}));  // before the first
    EXPECT_EQ(cursor.position_index(), 0);

    // The exact midpoint is set directly and dragged() is called by hand, since a pointer position
    // goes through pixels and could land beside the tie.
    cursor.line_data_item()->setValue(3.5);  // midway: the lower sample
    cursor.dragged();
    EXPECT_EQ(cursor.position_index(), 3);
}

TEST(CursorTest, DraggingOnUnsortedAndEqualX)
{
    // The x values are neither sorted nor unique, so the nearest sample can't be found by
    // bisection; ties are settled by the lower index, not by the lower x.
    const auto curve = waveform({5, 1, 3, 3, 0}, {1, 2, 3, 4, 5});
    Cursor cursor(nullptr, QStringLiteral("green"), true);
    plotkit::PlotItem plot;
    cursor.set_cursor_position(curve, plot.plot(curve->plot_arguments_dict()), 0);
    // Samples 2 and 3 both have x 3 and lie equally far from 2.9, so only the tie rule separates
    // them.
    cursor.line_data_item()->setValue(2.9);
    cursor.dragged();
    EXPECT_EQ(cursor.position_index(), 2);  // the first of the equal x
    cursor.line_data_item()->setValue(0.5);
    cursor.dragged();
    EXPECT_EQ(cursor.position_index(), 1);  // 1 at index 1 against 0 at index 4
    // From 4.4 the distance to x 5 is 0.6 and to x 3 it is 1.4, so the nearest sample is index 0,
    // although it holds the largest x.
    cursor.line_data_item()->setValue(4.4);
    cursor.dragged();
    EXPECT_EQ(cursor.position_index(), 0);

    // A drag without a curve item only clears the correction.
    cursor.set_cursor_position(curve, nullptr, 0);
    cursor.set_position_correction(QPointF(1, 1));
    cursor.dragged();
    EXPECT_EQ(cursor.position_correction_coordinates(), std::nullopt);
}

TEST(CursorTest, PositionCorrection)
{
    // The expected x for sample 3 equals the mean of x over samples 1 to 4, weighted by squared y:
    // (1*1 + 2*1 + 3*4 + 4*1) / (1 + 1 + 4 + 1) = 19/7, about 2.71. The y is that of sample 3
    // itself.
    const auto curve = waveform({0, 1, 2, 3, 4, 5, 6}, {0, 1, 1, 2, 1, 1, 5});
    plotkit::PlotItem plot;
    plotkit::PlotDataItem* item = plot.plot(curve->plot_arguments_dict());
    Cursor cursor(&plot, QStringLiteral("green"));
    QSignalSpy moved(&cursor, &Cursor::position_changed_internally);
    cursor.set_cursor_position(curve, item, 3);
    cursor.enable_position_correction();
    // The spy was there before the placement, so a count of one also shows that
    // set_cursor_position() emits nothing and only the correction does.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(cursor.position_correction_coordinates(), QPointF(19.0 / 7.0, 2));
    EXPECT_EQ(cursor.get_coordinates(), std::pair(19.0 / 7.0, 2.0));
    EXPECT_DOUBLE_EQ(cursor.index_for_indicators(), 19.0 / 7.0);
    // The correction moves the shown point and the index used for indicators, but not
    // position_index(). That is why applying it again starts from sample 3 once more and gives the
    // same point instead of drifting.
    EXPECT_EQ(cursor.position_index(), 3);
    EXPECT_EQ(cursor.line_data_item()->value(), 19.0 / 7.0);
    EXPECT_EQ(cursor.line_data_item()->label()->text(), QStringLiteral("x: 2.71, y: 2.00"));
    cursor.enable_position_correction();  // again: the same point
    EXPECT_EQ(cursor.position_correction_coordinates(), QPointF(19.0 / 7.0, 2));

    // A fractional index starts from its nearest sample, the lower on a tie.
    cursor.set_cursor_position(curve, item, 3.5);
    cursor.enable_position_correction();
    EXPECT_EQ(cursor.position_correction_coordinates(), QPointF(19.0 / 7.0, 2));
    // 3.6 is nearer to sample 4, whose y is 1; the y alone tells which sample was chosen.
    cursor.set_cursor_position(curve, item, 3.6);
    cursor.enable_position_correction();
    EXPECT_EQ(cursor.position_correction_coordinates()->y(), 1);  // sample 4

    // The last x is accepted.
    const auto peak = waveform({0, 1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0, 5});
    // Only sample 6 has a non-zero y, so the weighted mean is 6 * 25 / 25 = 6, exactly the last x
    // of the curve. The limit is inclusive.
    cursor.set_cursor_position(peak, item, 6);
    cursor.enable_position_correction();
    EXPECT_EQ(cursor.position_correction_coordinates(), QPointF(6, 5));

    // Beyond the last x: ignored, an earlier correction stays.
    const auto folded = waveform({0, 1, 2, 3, 4, 5, 3}, {0, 0, 0, 0, 0, 5, 0});
    // The x values turn back at the end. Around sample 6 only x 5 carries weight, so the corrected
    // x would be 5, past the last x of 3.
    cursor.set_cursor_position(folded, item, 6);
    cursor.set_position_correction(QPointF(1, 2));
    // Cleared so that the count below covers only the rejected correction, which must not emit a
    // change.
    moved.clear();
    cursor.enable_position_correction();
    EXPECT_EQ(moved.size(), 0);
    EXPECT_EQ(cursor.position_correction_coordinates(), QPointF(1, 2));

    // No frequency at the start of the curve.
    cursor.set_cursor_position(curve, item, 1);
    cursor.enable_position_correction();
    // The (1, 2) set by hand on the previous curve must not survive the new placement either.
    EXPECT_EQ(cursor.position_correction_coordinates(), std::nullopt);
}

TEST(CursorTest, HarmonicSpectrumLabelShowsThePhase)
{
    const auto spectrum = harmonic_spectrum({0, 1, 2, 3, 4, 5}, {0, 1, 1, 2, 1, 1}, {0, 10, 20, 30, 40, 50});
    plotkit::PlotItem plot;
    plotkit::PlotDataItem* item = plot.plot(spectrum->plot_arguments_dict());
    Cursor cursor(&plot, QStringLiteral("green"));
    // Phase is interpolated like y: halfway between samples 2 and 3, y is (1 + 2) / 2 = 1.50 and
    // the phase (20 + 30) / 2 = 25.00.
    cursor.set_cursor_position(spectrum, item, 2.5);
    EXPECT_EQ(cursor.line_data_item()->label()->text(), QStringLiteral("x: 2.50, y: 1.50/25.00°"));
    cursor.set_cursor_position(spectrum, item, 3);
    cursor.enable_position_correction();
    ASSERT_TRUE(cursor.corrected_phase());
    // The phase is 10 times x on this curve, so at the corrected x of 19/7 it interpolates to
    // about 27.14.
    EXPECT_DOUBLE_EQ(*cursor.corrected_phase(), 10 * 19.0 / 7.0);
    EXPECT_EQ(cursor.line_data_item()->label()->text(), QStringLiteral("x: 2.71, y: 2.00/27.14°"));
    // get_phase() still answers for the uncorrected sample 3; the corrected value is kept
    // separately in corrected_phase().
    EXPECT_EQ(cursor.get_phase(), 30);
}

TEST(CursorTest, PrimaryCursorCarriesOneCircle)
{
    Cursor cursor(nullptr, QStringLiteral("green"));
    // Clearing a cursor that was never primary, and setting one that already is, both have to be
    // harmless: the circle must not be added twice.
    cursor.set_primary(false);
    EXPECT_TRUE(cursor.line_data_item()->markers().empty());
    cursor.set_primary(true);
    cursor.set_primary(true);
    ASSERT_EQ(cursor.line_data_item()->markers().size(), 1U);
    EXPECT_EQ(cursor.line_data_item()->markers()[0].style, QStringLiteral("o"));
    EXPECT_EQ(cursor.line_data_item()->markers()[0].position, 1);
    EXPECT_EQ(cursor.line_data_item()->markers()[0].size, 8);
    cursor.set_primary(false);
    EXPECT_TRUE(cursor.line_data_item()->markers().empty());
}

TEST(MarkerTest, MarkerStandsOnItsPosition)
{
    const auto curve = ramp(20);
    Marker whole(nullptr, MarkerType::DATA_INDEX, QStringLiteral("0"), 12.0, curve, nullptr);
    EXPECT_EQ(whole.get_coordinates(), std::pair(12.0, 120.0));
    ASSERT_NE(whole.line_item(), nullptr);
    EXPECT_EQ(whole.plot_data_items().size(), 2);
    // The line comes first in the list and its target second; the checks on plot_data_items()[1]
    // here and further down rely on that order.
    EXPECT_EQ(whole.plot_data_items()[0], whole.line_item());
    EXPECT_EQ(whole.line_item()->value(), 12);
    EXPECT_EQ(whole.line_item()->zValue(), 114);
    EXPECT_EQ(whole.plot_data_items()[1]->zValue(), 115);
    // The label is prepared at construction but stays hidden, since in the default hover mode it
    // appears only under the pointer.
    EXPECT_FALSE(whole.line_item()->label()->isVisibleTo(whole.line_item()));
    EXPECT_EQ(whole.line_item()->label_text(), QStringLiteral("x: 12.00, y: 120.00"));
    EXPECT_EQ(whole.line_item()->hover_mode(), HoverMode::LABEL_AND_PEN);

    const Marker quarter(nullptr, MarkerType::DATA_INDEX, QStringLiteral("1"), 12.25, curve, nullptr);
    EXPECT_EQ(quarter.get_coordinates(), std::pair(12.25, 122.5));

    const auto spectrum = harmonic_spectrum({49, 50}, {0.0123, 0.0123}, {-12.5, -12.5});
    // Position 0.8712 between x 49 and 50 gives 49.8712, shown as 49.87. Both samples carry the
    // same y and phase, so interpolation leaves those unchanged. The waveform with the same x and
    // y below gets no phase part.
    const Marker phased(nullptr, MarkerType::DATA_INDEX, QStringLiteral("2"), 0.8712, spectrum, nullptr);
    EXPECT_EQ(phased.line_item()->label_text(), QStringLiteral("x: 49.87, y: 0.01/-12.50°"));
    const Marker on_waveform(nullptr, MarkerType::DATA_INDEX, QStringLiteral("3"), 0.8712,
                             waveform({49, 50}, {0.0123, 0.0123}), nullptr);
    EXPECT_EQ(on_waveform.line_item()->label_text(), QStringLiteral("x: 49.87, y: 0.01"));
}

TEST(MarkerTest, PositionOutsideTheCurveGivesNoItems)
{
    const auto curve = ramp(20);
    LogCapture log;
    // 19.5 lies before the end of the count but needs a sample 20. NaN and infinity have to be
    // refused as well, although NaN fails every ordinary range comparison.
    for (double position : {-1.0, 20.0, 19.5, std::nan(""), double(INFINITY)}) {
        Marker marker(nullptr, MarkerType::DATA_INDEX, QStringLiteral("0"), position, curve, nullptr);
        EXPECT_EQ(marker.line_item(), nullptr) << position;
        EXPECT_TRUE(marker.plot_data_items().isEmpty());
        // A marker without items still exists and can be managed with the others, so these setters
        // must accept it; only asking for its coordinates throws.
        marker.set_visible(true);
        marker.set_hover_mode(HoverMode::LABEL);
        EXPECT_THROW(marker.get_coordinates(), CurveIndexError);
    }
    // One warning for each of the five rejected positions. The later calls on the same marker must
    // not log another.
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:Marker 0")).size(), 5);
    // The last sample itself is valid: a whole index needs no neighbour to interpolate with.
    const Marker last(nullptr, MarkerType::DATA_INDEX, QStringLiteral("0"), 19.0, curve, nullptr);
    EXPECT_NE(last.line_item(), nullptr);
}

TEST(MarkerTest, HoverVisibilityAndClicks)
{
    CurvePlot plot(ramp(11));
    Marker marker(plot.shown.plot, MarkerType::DATA_INDEX, QStringLiteral("0"), 5.0, plot.data, plot.item,
                  HoverMode::DISABLED);
    for (QGraphicsObject* item : marker.plot_data_items())
        plot.add(item);
    CustomInfiniteLine* line = marker.line_item();
    hover(*line, true);
    EXPECT_FALSE(line->label()->isVisibleTo(line));
    // The line has to be left before it can be entered again, because a repeated enter is ignored
    // and the new mode would not show.
    hover(*line, false);
    marker.set_hover_mode(HoverMode::LABEL);
    hover(*line, true);
    EXPECT_TRUE(line->label()->isVisibleTo(line));
    EXPECT_EQ(line->zValue(), 120);
    hover(*line, false);

    marker.set_visible(false);
    EXPECT_FALSE(line->isVisible());
    EXPECT_FALSE(marker.plot_data_items()[1]->isVisible());
    // Shown again before the click, as a hidden item gets no mouse events.
    marker.set_visible(true);

    std::vector<std::pair<Marker*, plotkit::InfiniteLine*>> clicked;
    QObject::connect(&marker, &Marker::marker_clicked_signal,
                     [&](Marker* from, plotkit::InfiniteLine* item, plotkit::MouseClickEvent* event) {
                         EXPECT_NE(event, nullptr);
                         clicked.emplace_back(from, item);
                     });
    // The marker stands at (5, 50); clicking at y 90 hits its vertical line well away from the
    // target.
    plot.shown.mouse.click(plot.shown.mouse.at({5, 90}));
    ASSERT_EQ(clicked.size(), 1U);
    EXPECT_EQ(clicked[0], std::pair(&marker, static_cast<plotkit::InfiniteLine*>(line)));
}

// Lines of a set that are shown.
std::vector<std::size_t> shown_lines(const BaseHorizontalDataIndicator& set)
{
    std::vector<std::size_t> shown;
    const QList<CustomInfiniteLine*> lines = set.indicator_items();
    const QList<plotkit::TargetItem*> targets = set.target_items();
    for (qsizetype k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k]->isVisibleTo(nullptr), targets[k]->isVisibleTo(nullptr)) << k;
        if (lines[k]->isVisibleTo(nullptr))
            shown.push_back(std::size_t(k));
    }
    return shown;
}

std::vector<std::size_t> first(std::size_t count)
{
    std::vector<std::size_t> lines(count);
    std::iota(lines.begin(), lines.end(), 0);
    return lines;
}

TEST(IndicatorSetTest, NewSetShowsNothing)
{
    const HarmonicsIndicators set(nullptr);
    // The lines and targets are all created up front and reused by later placements, so a new set
    // already has 100 of each, all hidden.
    EXPECT_EQ(set.indicator_items().size(), 100);
    EXPECT_EQ(set.target_items().size(), 100);
    EXPECT_TRUE(shown_lines(set).empty());
    EXPECT_FALSE(set.enabled());
    EXPECT_EQ(set.data(), nullptr);
    EXPECT_TRUE(set.data_indices().empty());
    EXPECT_EQ(set.indicator_items()[0]->zValue(), 116);
    EXPECT_EQ(set.target_items()[0]->zValue(), 117);
    EXPECT_EQ(set.indicator_items()[0]->markers()[0].style, QStringLiteral("<|"));
    EXPECT_EQ(BaseHorizontalDataIndicator::target_painter_path().boundingRect(), QRectF(-0.8, 0, 1.6, 0));
}

TEST(IndicatorSetTest, HarmonicsAreNumberedAndShownWhileEnabled)
{
    const auto curve = ramp(35);
    plotkit::PlotItem plot;
    plotkit::PlotDataItem* item = plot.plot(curve->plot_arguments_dict());
    HarmonicsIndicators set(&plot, HoverMode::LABEL);
    // Line k stands at (k + 2) times the index: 20 and 30 for index 10. The next would be 40, past
    // the last index 34. The index itself gets no line, and the label numbers start at 1.
    set.set_harmonic_indicators(curve, item, 10);
    set.update_visibility();
    EXPECT_TRUE(shown_lines(set).empty());  // not enabled
    set.set_enabled(true);
    EXPECT_EQ(shown_lines(set), first(2));
    EXPECT_EQ(set.data_indices(), (std::vector<double>{20, 30}));
    EXPECT_EQ(set.indicator_items()[0]->label_text(), QStringLiteral("1: x: 20.00, y: 200.00"));
    EXPECT_EQ(set.indicator_items()[1]->label()->text(), QStringLiteral("2: x: 30.00, y: 300.00"));
    EXPECT_EQ(set.get_coordinates(1), std::pair(30.0, 300.0));
    EXPECT_EQ(set.target_items()[1]->pos(), QPointF(30, 300));

    // Index 0 keeps the positions and the curve, and shows nothing.
    set.set_harmonic_indicators(curve, item, 0);
    set.update_visibility();
    EXPECT_TRUE(shown_lines(set).empty());
    EXPECT_EQ(set.data_indices(), (std::vector<double>{20, 30}));
    EXPECT_EQ(set.data(), curve);

    // Near the end of a short curve no position needs a sample past it.
    const auto short_curve = ramp(10);
    // Index 3.2 gives 6.4, and 9.6 would be next. That is below the sample count of 10 but past
    // the last index 9, so it is left out.
    set.set_harmonic_indicators(short_curve, item, 3.2);
    set.update_visibility();
    EXPECT_EQ(set.data_indices(), (std::vector<double>{6.4}));
    EXPECT_EQ(shown_lines(set), first(1));

    // Without a curve the set is cleared whatever the index.
    set.set_harmonic_indicators(nullptr, nullptr, 4);
    set.update_visibility();
    EXPECT_EQ(set.data(), nullptr);
    EXPECT_TRUE(shown_lines(set).empty());
    EXPECT_EQ(set.visible_until(), 0U);
    EXPECT_THROW(set.get_coordinates(0), CurveIndexError);

    // No update_visibility() follows here: set_enabled() has to refresh the lines itself whenever
    // the state really changes.
    set.set_harmonic_indicators(curve, item, 10);
    set.set_enabled(false);
    EXPECT_TRUE(shown_lines(set).empty());
    set.set_enabled(true);  // the last placement again
    EXPECT_EQ(shown_lines(set), first(2));
    set.indicator_items()[0]->hide();
    set.target_items()[0]->hide();
    set.set_enabled(true);  // unchanged: no update
    EXPECT_EQ(shown_lines(set), (std::vector<std::size_t>{1}));
}

TEST(IndicatorSetTest, PlacementMovesOnlyTheLinesGiven)
{
    const auto curve = ramp(200);
    plotkit::PlotItem plot;
    plotkit::PlotDataItem* item = plot.plot(curve->plot_arguments_dict());
    SideIndicators set(&plot, HoverMode::LABEL, true);
    QList<QPointF> points;
    std::vector<double> indices;
    // More points than the set has lines: the first 100 are placed and the remaining 20 are
    // dropped without an error.
    for (int k = 0; k < 120; ++k) {
        points.append(QPointF(k, k));
        indices.push_back(k);
    }
    set.set_indicators(curve, item, points, indices);
    EXPECT_EQ(set.indicator_items()[99]->value(), 99);
    EXPECT_EQ(set.indicator_items()[0]->label()->text(), QStringLiteral("x: ") + datetime_string(0.0) +
                                                              QStringLiteral(", y: 0.00"));
    set.set_indicators(curve, item, points.mid(50, 3), {});
    EXPECT_EQ(set.indicator_items()[2]->value(), 52);
    EXPECT_EQ(set.indicator_items()[3]->value(), 3);

    set.set_enabled(true);
    set.set_indicators(curve, nullptr, points, indices);  // no curve item: everything hidden
    EXPECT_TRUE(shown_lines(set).empty());
    EXPECT_EQ(set.data(), curve);
}

TEST(IndicatorSetTest, HarmonicSpectrumLabelsCarryThePhase)
{
    std::vector<double> x(40), y(40), pha(40);
    for (std::size_t i = 0; i < 40; ++i) {
        x[i] = double(i);
        y[i] = 1;
        pha[i] = 2.0 * double(i);
    }
    const auto spectrum = harmonic_spectrum(x, y, pha);
    plotkit::PlotItem plot;
    HarmonicsIndicators set(&plot);
    // Only one multiple fits into 40 samples: 2 * 15 = 30, with phase 2 * 30 = 60. The next, 45,
    // is out of range.
    set.set_harmonic_indicators(spectrum, plot.plot(spectrum->plot_arguments_dict()), 15);
    EXPECT_EQ(set.indicator_items()[0]->label_text(), QStringLiteral("1: x: 30.00, y: 1.00/60.00°"));
}

TEST(IndicatorSetTest, SubHarmonicsShowTheRunThatStaysApart)
{
    const auto curve = ramp(20);
    plotkit::PlotItem plot;
    plotkit::PlotDataItem* item = plot.plot(curve->plot_arguments_dict());
    SubHarmonicsIndicators set(&plot);
    set.set_enabled(true);
    // Filtering before any placement has no distances to work on and must simply leave everything
    // hidden.
    set.filter_by_range(100);
    set.update_visibility();
    EXPECT_TRUE(shown_lines(set).empty());

    set.set_subharmonic_indicators(curve, item, 8);
    EXPECT_EQ(set.data_indices().size(), 100U);
    EXPECT_EQ(set.indicator_distances().size(), 99U);
    // The first line stands at half the index, 8 / 2 = 4, and the gap of 2 puts the next at 2.
    // There is one distance fewer than there are lines.
    EXPECT_EQ(set.indicator_distances()[0], 2);
    // The wider the visible range, the closer the lines crowd and the fewer are shown. A width of
    // 0 shows nothing, though no gap would be too small for it.
    const std::vector<std::pair<double, std::size_t>> widths = {{100, 3}, {10, 6}, {1000, 0}, {0, 0}};
    for (const auto& [width, count] : widths) {
        set.filter_by_range(width);
        set.update_visibility();
        EXPECT_EQ(shown_lines(set), first(count)) << width;
    }
    // The last width in the loop was 0, which left no visible lines; filtering at 10 brings back
    // the count of 6 that the next placement must leave alone.
    set.filter_by_range(10);
    set.set_subharmonic_indicators(curve, item, 7);
    EXPECT_EQ(set.get_coordinates(0), std::pair(3.5, 35.0));
    EXPECT_EQ(set.visible_until(), 6U);  // left to the next filter

    set.set_subharmonic_indicators(curve, item, 0);
    // Index 0 keeps the old positions, so the filter could still find gaps among them; it must
    // show nothing all the same.
    set.filter_by_range(10);
    set.update_visibility();
    EXPECT_TRUE(shown_lines(set).empty());
    EXPECT_EQ(set.data_indices()[0], 3.5);
    EXPECT_EQ(set.data(), curve);

    set.set_subharmonic_indicators(curve, nullptr, 8);
    set.filter_by_range(10);
    EXPECT_EQ(set.visible_until(), 0U);
}

TEST(IndicatorSetTest, SideBandsNeedBothCursorsOnOneCurve)
{
    const auto curve = ramp(1000);
    const auto twin = ramp(1000);
    plotkit::PlotItem plot;
    plotkit::PlotDataItem* item = plot.plot(curve->plot_arguments_dict());
    plotkit::PlotDataItem* other = plot.plot(twin->plot_arguments_dict());
    SideIndicators set(&plot);
    set.set_enabled(true);

    set.set_cursor_data(0, curve, item, 100);
    set.update_visibility();
    EXPECT_EQ(set.data(), nullptr);
    // The twin holds equal samples but is a different object with its own item; the cursors have
    // to share the curve itself, not merely its values.
    set.set_cursor_data(1, twin, other, 110);
    EXPECT_EQ(set.data(), nullptr);
    // Both cursors on one index give a spacing of zero, from which no side bands can be built.
    set.set_cursor_data(1, curve, item, 100.0);
    EXPECT_EQ(set.data(), nullptr);

    // The spacing is 10. Below the lower cursor come 90 down to 10, nine lines at numbers 0 to 8.
    // Above the upper one they start at 120 and stop after 50 lines at 610, although the curve
    // goes on. That makes 59.
    set.set_cursor_data(1, curve, item, 110);
    set.update_visibility();
    EXPECT_EQ(set.visible_until(), 59U);
    EXPECT_EQ(shown_lines(set), first(59));
    EXPECT_EQ(set.data_indices().front(), 90);
    EXPECT_EQ(set.data_indices()[9], 120);
    EXPECT_EQ(set.data_indices().back(), 610);
    EXPECT_EQ(set.indicator_items()[0]->label_text(), QStringLiteral("x: 90.00, y: 900.00"));
    const std::vector<double> placed = set.data_indices();

    // Swapping takes two calls, with both cursors on 110 in between. The result depends on the
    // pair and not on which cursor is the lower one.
    set.set_cursor_data(0, curve, item, 110);
    set.set_cursor_data(1, curve, item, 100);
    EXPECT_EQ(set.data_indices(), placed);

    // The spacing of 994 leads below 0 on one side and past index 999 on the other.
    set.set_cursor_data(0, curve, item, 5);
    set.set_cursor_data(1, curve, item, 999);
    set.update_visibility();
    EXPECT_EQ(set.data(), curve);  // no position fits: placed, nothing shown
    EXPECT_EQ(set.visible_until(), 0U);
    EXPECT_TRUE(set.data_indices().empty());
    EXPECT_TRUE(shown_lines(set).empty());

    // The spacing of 2.5 gives 7.5, 5 and 2.5 downwards, then the upper side follows directly with
    // 12.5 + 2.5 = 15.
    set.set_cursor_data(0, curve, item, 10);
    set.set_cursor_data(1, curve, item, 12.5);
    EXPECT_EQ(set.data_indices()[2], 2.5);  // 0 is not marked
    EXPECT_EQ(set.data_indices()[3], 15);
    EXPECT_EQ(set.get_coordinates(0), std::pair(7.5, 75.0));
    set.set_enabled(false);
    EXPECT_TRUE(shown_lines(set).empty());
    set.set_cursor_data(7, curve, item, 5);  // no such cursor: ignored
}

TEST(IndicatorSetTest, ClickOnALineNamesItsIndex)
{
    CurvePlot plot(ramp(11));
    HarmonicsIndicators set(plot.shown.plot);
    for (CustomInfiniteLine* line : set.indicator_items())
        plot.add(line);
    for (plotkit::TargetItem* target : set.target_items())
        plot.add(target);
    set.set_enabled(true);
    // With index 1, line k stands at x = k + 2, so the click at x 9 has to report number 7. The
    // number is the line's place in the set, not its x or its harmonic.
    set.set_harmonic_indicators(plot.data, plot.item, 1);
    set.update_visibility();
    std::vector<std::tuple<BaseHorizontalDataIndicator*, plotkit::InfiniteLine*, int>> clicked;
    QObject::connect(&set, &BaseHorizontalDataIndicator::line_clicked_signal,
                     [&](BaseHorizontalDataIndicator* from, plotkit::InfiniteLine* line, plotkit::MouseClickEvent* event,
                         int index) {
                         EXPECT_NE(event, nullptr);
                         clicked.emplace_back(from, line, index);
                     });
    plot.shown.mouse.click(plot.shown.mouse.at({9, 90}));  // line 7
    ASSERT_EQ(clicked.size(), 1U);
    EXPECT_EQ(clicked[0], std::tuple(static_cast<BaseHorizontalDataIndicator*>(&set),
                                     static_cast<plotkit::InfiniteLine*>(set.indicator_items()[7]), 7));
}

}  // namespace
}  // namespace tervalis::testing
