// The plot item: construction, modes, curves and labels, cursors, indicator sets, markers and
// the clicks on them, through the scene where a person would click.

#include "plotitem_fixture.h"
#include "plotkit/axis_item.h"
#include "plotkit/infinite_line.h"
#include "plotkit/linear_region_item.h"
#include "plotkit/target_item.h"
#include "plotkit/view_box.h"
#include "support/logcapture.h"
#include "widgets/plot/numerics.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

namespace tervalis::testing {
namespace {

using HoverMode = CustomInfiniteLine::HoverMode;

// A curve with fixed axis texts.
class LabelledCurve final : public BaseDataObject {
public:
    // The initialisers follow the order in which the members are declared, both labels before both
    // units, and not the order of the parameters. The three points are there so that the plot has
    // something to draw.
    LabelledCurve(QString x_label, std::optional<QString> x_units, QString y_label, std::optional<QString> y_units)
        : x_label_(std::move(x_label)), y_label_(std::move(y_label)), x_units_(std::move(x_units)),
          y_units_(std::move(y_units))
    {
        set_arrays(std::vector<double>{0, 1, 2}, std::vector<double>{1, 2, 3});
    }
    QString x_label() const override { return x_label_; }
    QString y_label() const override { return y_label_; }
    std::optional<QString> x_units() const override { return x_units_; }
    std::optional<QString> y_units() const override { return y_units_; }
    QString name() const override { return x_label_; }
    std::optional<MarkerInfo> marker_info(const QString&) const override { return std::nullopt; }
    // An absent list stands for a curve that has no markers at all, as opposed to one whose list
    // is empty. The plot must accept such a curve even when markers are enabled.
    std::optional<QList<MarkerInfo>> markers_info_list() const override { return std::nullopt; }

private:
    QString x_label_;
    QString y_label_;
    std::optional<QString> x_units_;
    std::optional<QString> y_units_;
};

// The state expected of a plot in one mode. The same row serves for a freshly built plot and for
// one switched to the mode, apart from the view mode, which expect_mode() takes separately.
struct ModeRow {
    Mode mode;
    plotkit::ViewBox::MouseMode view_mode;  // after set_mode; construction keeps pan
    bool view_mouse;
    HoverMode indicators;  // and marker items
    HoverMode cursors;
    bool cursors_movable;
};

// The view box gets the mouse in Pan and Zoom only, and there no line reacts to hovering. Cursors
// is the one mode with movable cursors, and it reduces the indicators to their label so that the
// cursors stand out as the lines to grab. Markers turns off both the view's mouse and the
// hovering.
const std::vector<ModeRow> mode_rows = {
    {Mode::Selection, plotkit::ViewBox::PanMode, false, HoverMode::LABEL_AND_PEN, HoverMode::LABEL_AND_PEN, false},
    {Mode::Pan, plotkit::ViewBox::PanMode, true, HoverMode::DISABLED, HoverMode::DISABLED, false},
    {Mode::Zoom, plotkit::ViewBox::RectMode, true, HoverMode::DISABLED, HoverMode::DISABLED, false},
    {Mode::Cursors, plotkit::ViewBox::PanMode, false, HoverMode::LABEL, HoverMode::LABEL_AND_PEN, true},
    {Mode::Markers, plotkit::ViewBox::PanMode, false, HoverMode::DISABLED, HoverMode::DISABLED, false},
};

// The plot must have been built with all its parts and hold exactly one marker, because the
// pointers to the sets and cursors are used here without a check.
void expect_mode(const CustomPlotItem& plot, const ModeRow& row, plotkit::ViewBox::MouseMode view_mode,
                 const std::string& when)
{
    const std::string at = when + ", mode " + std::to_string(int(row.mode));
    EXPECT_EQ(plot.current_mode(), row.mode) << at;
    EXPECT_EQ(plot.getViewBox()->mouseMode(), view_mode) << at;
    EXPECT_EQ(plot.getViewBox()->mouseEnabled(), (std::array<bool, 2>{row.view_mouse, row.view_mouse})) << at;
    for (BaseHorizontalDataIndicator* set : std::initializer_list<BaseHorizontalDataIndicator*>{
             plot.harmonics_indicators(), plot.subharmonics_indicators(), plot.side_indicators()}) {
        // The first and last items stand for the whole set, so a mode change that reaches just
        // part of it is noticed at either end.
        EXPECT_EQ(set->indicator_items().front()->hover_mode(), row.indicators) << at;
        EXPECT_EQ(set->indicator_items().back()->hover_mode(), row.indicators) << at;
    }
    for (Cursor* cursor : plot.cursors()) {
        EXPECT_EQ(cursor->line_data_item()->hover_mode(), row.cursors) << at;
        EXPECT_EQ(cursor->line_data_item()->movable(), row.cursors_movable) << at;
    }
    // This assertion returns from the function before front() would be called on an empty list.
    ASSERT_EQ(plot.markers().size(), 1) << at;
    EXPECT_EQ(plot.markers().front()->line_item()->hover_mode(), row.indicators) << at;
}

TEST(CustomPlotItemTest, ModeTableAtConstructionAndAfterSetMode)
{
    for (std::size_t i = 0; i < mode_rows.size(); ++i) {
        const ModeRow& row = mode_rows[i];
        auto curve = ramp(11);
        // The marker has to be in the source before add_data(), which creates the marker items
        // from the source's list.
        source_of(*curve).markers = {stored_marker(QStringLiteral("1"), 5)};
        CustomPlotItem built(full_options(row.mode));
        built.add_data(curve, curve->plot_arguments_dict());
        // A plot built in Zoom mode still has the pan mode in its view box; the rectangle mode
        // comes with set_mode() only. Hence the fixed value here and the row's own value below.
        expect_mode(built, row, plotkit::ViewBox::PanMode, "construction");

        // The start is two rows further on, wrapping round: row 0 starts from row 2, and row 4
        // from (4 + 2) % 5 = 1. Passing through Zoom then makes sure that the rectangle mode and
        // the enabled mouse have to be undone, and for Zoom itself that setting a mode twice does
        // no harm.
        const ModeRow& other = mode_rows[(i + 2) % mode_rows.size()];
        CustomPlotItem switched(full_options(other.mode));
        switched.add_data(curve, curve->plot_arguments_dict());
        switched.set_mode(Mode::Zoom);
        switched.set_mode(row.mode);
        expect_mode(switched, row, row.view_mode, "set_mode");
    }
}

TEST(CustomPlotItemTest, ConstructionMakesHiddenPartsOnly)
{
    CustomPlotItem bare(CustomPlotItemOptions{.mode = Mode::Cursors});
    EXPECT_EQ(bare.cursors(), (std::array<Cursor*, 2>{nullptr, nullptr}));
    EXPECT_EQ(bare.cursors_region(), nullptr);
    EXPECT_EQ(bare.harmonics_indicators(), nullptr);
    // Visible and enabled are separate switches. By default markers would be shown but are not
    // enabled, so no marker items are made until the options ask for them.
    EXPECT_TRUE(bare.markers_visible());
    EXPECT_FALSE(bare.markers_enabled());
    EXPECT_FALSE(bare.legend()->isVisible());
    EXPECT_FALSE(bare.properties_item()->isVisible());
    EXPECT_EQ(bare.legend()->offset(), QPointF(-10, 10));
    EXPECT_EQ(bare.properties_item()->offset(), QPointF(50, 10));
    // With no default padding, an automatic range ends exactly at the data, which the exact range
    // comparison in the next test relies on.
    EXPECT_EQ(bare.getViewBox()->defaultPadding(), 0);
    EXPECT_FALSE(bare.getAxis(QStringLiteral("left"))->autoSIPrefixEnabled());
    EXPECT_FALSE(bare.getAxis(QStringLiteral("bottom"))->autoSIPrefixEnabled());
    // The calls from here on reach parts that were not built. Each must return quietly, so callers
    // need not know which options a plot was made with.
    bare.set_mode(Mode::Selection);  // nothing but the view box and markers to set
    bare.set_cursor(nullptr, 0, 0);  // without cursors: nothing
    bare.enable_cursor_correction();
    bare.set_harmonic_indicators_enabled(true);

    CustomPlotItem full(full_options(Mode::Selection));
    const std::array<Cursor*, 2> cursors = full.cursors();
    EXPECT_EQ(cursors[0]->color(), QStringLiteral("green"));
    EXPECT_EQ(cursors[1]->color(), QStringLiteral("red"));
    // The plot is the QObject parent of its cursors, so they are destroyed with it.
    EXPECT_EQ(cursors[0]->parent(), &full);
    EXPECT_FALSE(full.cursors_region()->isVisible());
    EXPECT_FALSE(full.cursors_region()->movable());
    EXPECT_EQ(full.cursors_region()->brush().color(), QColor(128, 128, 128, 80));
    EXPECT_FALSE(full.harmonics_indicators()->enabled());
    // The view box holds every indicator line and target and both cursors' lines and targets.
    EXPECT_EQ(full.getViewBox()->addedItems().size(), 600 + 4 + 1);
}

TEST(CustomPlotItemTest, HiddenOverlayItemsLeaveTheAutomaticRangeExact)
{
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto curve = waveform({2, 3, 4, 7}, {-1, 5, 0.5, 2});
    plot.add_data(curve, curve->plot_arguments_dict());
    plot.set_cursor(curve, 0, 1);
    plot.set_harmonic_indicators_enabled(true);
    plot.autoRange();
    // The data alone spans 2 to 7 in x and -1 to 5 in y. If the view box counted an overlay item
    // lying outside these bounds, the range would grow and this exact comparison would fail.
    EXPECT_EQ(plot.viewRange(), (plotkit::ViewRange{{2, 7}, {-1, 5}}));
}

TEST(CustomPlotItemTest, AxisLabelsFollowTheCurves)
{
    CustomPlotItem plot(CustomPlotItemOptions{.mode = Mode::Pan});
    // Both helpers read the label again at each call, so they always reflect the curves the plot
    // holds at that moment.
    const auto bottom = [&] { return plot.getAxis(QStringLiteral("bottom"))->labelString(); };
    const auto left = [&] { return plot.getAxis(QStringLiteral("left"))->labelString(); };
    EXPECT_EQ(bottom(), QString());

    // Curves a and b agree in everything but the y units. The x label can therefore stay as it is,
    // while the y label has to give up its units and keep the common name.
    const auto a = std::make_shared<LabelledCurve>("Frequency", "Hz", "Velocity", "mm/s");
    const auto b = std::make_shared<LabelledCurve>("Frequency", "Hz", "Velocity", "in/s");
    const auto trend = std::make_shared<LabelledCurve>("Date", std::nullopt, "Level", std::nullopt);
    plot.add_data(a, a->plot_arguments_dict());
    // The text is saved so that the check after adding b can demand an unchanged label. The first
    // checks look just for the name and the unit inside it, not for the exact markup.
    const QString x_text = bottom();
    const QString y_text = left();
    EXPECT_TRUE(x_text.contains(QStringLiteral("Frequency")) && x_text.contains(QStringLiteral("Hz")));
    EXPECT_TRUE(y_text.contains(QStringLiteral("Velocity")) && y_text.contains(QStringLiteral("mm/s")));
    plot.add_data(b, b->plot_arguments_dict());
    EXPECT_EQ(bottom(), x_text);
    EXPECT_TRUE(left().contains(QStringLiteral("Velocity")));
    EXPECT_FALSE(left().contains(QStringLiteral("mm/s")) || left().contains(QStringLiteral("in/s")));
    plot.remove_data(a);
    plot.remove_data(b);
    EXPECT_EQ(bottom(), QString());
    EXPECT_EQ(left(), QString());
    plot.add_data(trend, trend->plot_arguments_dict());
    EXPECT_TRUE(bottom().contains(QStringLiteral("Date")));
    // A curve without units must not leave an empty pair of brackets behind its name.
    EXPECT_FALSE(bottom().contains(QLatin1Char('(')));
}

TEST(CustomPlotItemTest, SetCursorRefreshesAndAnnouncesInOrder)
{
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto curve = ramp(11);
    plot.add_data(curve, curve->plot_arguments_dict());
    plot.set_harmonic_indicators_enabled(true);
    plot.set_subharmonic_indicators_enabled(true);
    plot.set_side_indicators_enabled(true);
    // The recorder is created after the three switches, so the signals they cause are not in its
    // list. take() hands over what has been gathered and starts again, which lets each step be
    // checked by itself.
    Recorder recorder(plot);
    QSignalSpy positions(&plot, &CustomPlotItem::cursor_position_changed);

    plot.set_cursor(curve, 0, 2);
    // Cursor 0 refreshes all three sets before the cursor change and the position are announced,
    // so a receiver of the later signals finds the sets up to date. The side set reports 0
    // although it is switched on, because it needs both cursors.
    EXPECT_EQ(recorder.take(), (QStringList{"harmonic 1", "subharmonic 1", "side 0", "changed 0 1", "position 0 data 2"}));
    ASSERT_EQ(positions.size(), 1);
    EXPECT_EQ(positions[0][0].value<CustomPlotItem*>(), &plot);
    EXPECT_EQ(positions[0][1].value<std::shared_ptr<BaseDataObject>>(), curve);
    EXPECT_EQ(plot.cursors()[0]->position_index(), 2);
    // The cursor is at index 2 and the first harmonic at 2 * 2 = 4, so the set starts with the
    // double and not with the cursor's own position.
    EXPECT_EQ(plot.harmonics_indicators()->data_indices().front(), 4);

    // The last argument suppresses the position signal while the change is still announced. Cursor
    // 1 affects just the side set, which becomes active now that both cursors are placed.
    plot.set_cursor(curve, 1, 5, true);
    EXPECT_EQ(recorder.take(), (QStringList{"side 1", "changed 1 1"}));

    // A null curve takes the cursor off the plot. The side set loses its second cursor and reports
    // 0, and the position entry reads "none".
    plot.set_cursor(nullptr, 1, 0);
    EXPECT_EQ(recorder.take(), (QStringList{"side 0", "changed 1 0", "position 1 none 0"}));
    EXPECT_FALSE(plot.cursors()[1]->line_data_item()->isVisibleTo(&plot));

    // Neither a curve the plot does not hold nor an index outside the curve changes anything.
    const auto foreign = ramp(11);
    // The foreign curve has the same contents as the plotted one, so curves are matched by object
    // and not by value. The index 10.5 lies past the last index, 10. Both calls must fail before
    // anything is changed or announced, which the empty record and the old cursor position
    // confirm.
    EXPECT_THROW(plot.set_cursor(foreign, 0, 3), Error);
    EXPECT_THROW(plot.set_cursor(curve, 0, 10.5), CurveIndexError);
    EXPECT_EQ(recorder.take(), QStringList());
    EXPECT_EQ(plot.cursors()[0]->data(), curve);
    EXPECT_EQ(plot.cursors()[0]->position_index(), 2);
}

TEST(CustomPlotItemTest, CursorCorrectionRefreshesTheSetsOfTheCorrectedCursors)
{
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto curve = waveform({0, 1, 2, 3, 4, 5, 6}, {0, 1, 1, 2, 1, 1, 5});
    plot.add_data(curve, curve->plot_arguments_dict());
    Recorder recorder(plot);
    plot.enable_cursor_correction();
    // With no cursor placed there is nothing to correct, so no set is refreshed.
    EXPECT_EQ(recorder.take(), QStringList());

    plot.set_cursor(curve, 1, 3, true);
    recorder.take();
    plot.enable_cursor_correction();
    // Cursor 1 belongs to the side set alone, so just that one is refreshed. It reports 0 because
    // it was not switched on in this test.
    EXPECT_EQ(recorder.take(), (QStringList{"side 0"}));
    // The corrected x of 19/7 is about 2.71, a little to the left of the sample at 3, while y
    // stays at that sample's value of 2. A correction may thus lie between two points of the
    // curve.
    EXPECT_EQ(plot.cursors()[1]->position_correction_coordinates(), QPointF(19.0 / 7.0, 2));

    plot.set_cursor(curve, 0, 3, true);
    recorder.take();
    plot.enable_cursor_correction();
    // The cursors are handled one after the other: cursor 0 refreshes all three sets and cursor 1
    // the side set again. That is why "side 0" appears twice.
    EXPECT_EQ(recorder.take(), (QStringList{"harmonic 0", "subharmonic 0", "side 0", "side 0"}));
}

TEST(CustomPlotItemTest, RemovingACurveTakesItsCursorAndMarkersOnly)
{
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto kept = ramp(11);
    const auto removed = ramp(11);
    // Both curves have a marker with the index "1", so a removal that went by the index alone
    // would also take one from the curve that stays.
    source_of(*kept).markers = {stored_marker("1", 1)};
    source_of(*removed).markers = {stored_marker("1", 2), stored_marker("2", 3), stored_marker("3", 4)};
    plot.add_data(kept, kept->plot_arguments_dict());
    plot.add_data(removed, removed->plot_arguments_dict());
    // This marker is stored after add_data() has read the list, so it needs its own add_marker()
    // call. It puts an item of the kept curve behind the three of the removed one, and the removal
    // has to pick its items out of the middle of the list: 1 + 3 + 1 = 5 before, 2 after.
    source_of(*kept).markers.append(stored_marker("2", 6));
    plot.add_marker(kept, "2");
    ASSERT_EQ(plot.markers().size(), 5);
    plot.set_cursor(kept, 0, 1);
    plot.set_cursor(removed, 1, 5);
    Recorder recorder(plot);
    QSignalSpy positions(&plot, &CustomPlotItem::cursor_position_changed);

    plot.remove_data(removed);
    // Removing the curve clears cursor 1 with the same announcements as setting it to a null
    // curve. Cursor 0 sits on the other curve and is not mentioned.
    EXPECT_EQ(recorder.take(), (QStringList{"side 0", "changed 1 0", "position 1 none 0"}));
    EXPECT_EQ(positions[0][1].value<std::shared_ptr<BaseDataObject>>(), nullptr);
    ASSERT_EQ(plot.markers().size(), 2);
    EXPECT_EQ(plot.markers()[0]->data(), kept);
    EXPECT_EQ(plot.markers()[1]->marker_index(), "2");
    EXPECT_EQ(plot.cursors()[0]->data(), kept);
    ASSERT_EQ(plot.plot_data_items().size(), 1);
    EXPECT_EQ(plot.listDataItems().size(), 1);

    // The curve is no longer held, so a second removal is an error, and it must leave the
    // remaining markers untouched.
    EXPECT_THROW(plot.remove_data(removed), Error);
    EXPECT_EQ(plot.markers().size(), 2);
}

TEST(CustomPlotItemTest, LabelAnchorsAndRegionFollowTheCursors)
{
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto curve = ramp(11);
    const auto other = ramp(11);
    plot.add_data(curve, curve->plot_arguments_dict());
    plot.add_data(other, other->plot_arguments_dict());
    const auto anchors = [&](int i) { return plot.cursors()[std::size_t(i)]->line_data_item()->label()->anchors(); };
    // In the default pair the two anchors differ. The other pairs repeat one anchor, which fixes
    // the label to one side of its line wherever the line stands, so that the labels of two
    // cursors point away from each other.
    const plotkit::AnchorPair defaults{QPointF(0, 0), QPointF(1, 0)};
    const plotkit::AnchorPair left{QPointF(1, 0), QPointF(1, 0)};
    const plotkit::AnchorPair right{QPointF(0, 0), QPointF(0, 0)};
    plotkit::LinearRegionItem* region = plot.cursors_region();

    // A single cursor has no neighbour to avoid, so its label keeps the default pair, and a region
    // between two cursors does not exist yet.
    plot.set_cursor(curve, 0, 3);
    EXPECT_EQ(anchors(0), defaults);
    EXPECT_FALSE(region->isVisibleTo(&plot));

    plot.set_cursor(curve, 1, 7);
    EXPECT_EQ(anchors(0), left);
    EXPECT_EQ(anchors(1), right);
    EXPECT_TRUE(region->isVisibleTo(&plot));
    EXPECT_EQ(region->getRegion(), (plotkit::Range{3, 7}));

    plot.set_cursor(curve, 0, 9);  // crossing: the pairs swap
    EXPECT_EQ(anchors(0), right);
    EXPECT_EQ(anchors(1), left);
    // The region is given from low to high whatever the cursor numbers: cursor 0 is at 9 and
    // cursor 1 at 7, and the result is 7 to 9.
    EXPECT_EQ(region->getRegion(), (plotkit::Range{7, 9}));

    plot.set_cursor(curve, 0, 7);  // equal x: cursor 0 counts as the left one
    EXPECT_EQ(anchors(0), left);
    EXPECT_EQ(region->getRegion(), (plotkit::Range{7, 7}));

    // The region spans a stretch of one curve, so it disappears as soon as the cursors sit on
    // different curves. The labels still have to keep clear of each other and go on following x.
    plot.set_cursor(other, 0, 2);  // two curves: labels by x, no region
    EXPECT_EQ(anchors(0), left);
    EXPECT_EQ(anchors(1), right);
    EXPECT_FALSE(region->isVisibleTo(&plot));

    plot.set_cursor(nullptr, 0, 0);  // one cursor left: its default pair back
    EXPECT_EQ(anchors(1), defaults);
    plot.set_cursor(nullptr, 1, 0);  // none left: anchors stay
    EXPECT_EQ(anchors(0), left);
    EXPECT_EQ(anchors(1), defaults);
    EXPECT_FALSE(region->isVisibleTo(&plot));
}

// The left cursor's label is drawn left of its line; at x = 0 it went out of the plot.
TEST(CustomPlotItemTest, CursorLabelsStayInsideThePlotAtItsEdges)
{
    // The label boxes are compared in scene coordinates, so the plot has to be laid out in a real
    // view here, unlike in the tests that just read state.
    ShownPlotItem shown(full_options(Mode::Cursors));
    const auto curve = ramp(11);
    shown.add(curve);
    CustomPlotItem& plot = *shown.plot;
    // The cursors take the first and the last point of the curve, where a label pointing outwards
    // has no room left.
    plot.set_cursor(curve, 0, 0);
    plot.set_cursor(curve, 1, 10);
    // The half unit on each side absorbs rounding in the mapping to the scene, so a label that
    // ends exactly at the edge still passes.
    const QRectF inside = plot.getViewBox()->sceneBoundingRect().adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const plotkit::InfLineLabel* label = plot.cursors()[std::size_t(i)]->line_data_item()->label();
        // An empty box would say nothing about where the text is drawn, so the test stops if the
        // label has no size.
        ASSERT_FALSE(label->box().isEmpty());
        EXPECT_TRUE(inside.contains(label->mapRectToScene(label->box())));
    }
}

TEST(CustomPlotItemTest, DraggingACursorFollowsItAndAnnouncesTheEnd)
{
    ShownPlotItem shown(full_options(Mode::Cursors));
    const auto curve = ramp(11);
    shown.add(curve);
    CustomPlotItem& plot = *shown.plot;
    plot.set_side_indicators_enabled(true);
    plot.set_cursor(curve, 0, 2);
    plot.set_cursor(curve, 1, 5);
    // The recorder starts after both cursors are in place, so its list holds the drag's signals
    // alone.
    Recorder recorder(plot);
    shown.mouse.move(shown.at(0.5));  // the pointer enters the view first
    // The drag ends at 8.1 and the cursor settles on the nearest index, 8. On its way from 2 it
    // passes cursor 1 at 5, so the region must become 5 to 8 and the label of cursor 0 must switch
    // to the right-hand pair.
    shown.mouse.drag(shown.at(2), shown.at(8.1));
    EXPECT_EQ(plot.cursors()[0]->position_index(), 8);
    EXPECT_EQ(plot.cursors_region()->getRegion(), (plotkit::Range{5, 8}));
    EXPECT_EQ(plot.cursors()[0]->line_data_item()->label()->anchors(), (plotkit::AnchorPair{QPointF(0, 0), QPointF(0, 0)}));
    // The sets and the position follow the end of the drag only.
    EXPECT_EQ(recorder.take(), (QStringList{"primary 0", "harmonic 0", "subharmonic 0", "side 1", "position 0 data 8"}));
}

TEST(CustomPlotItemTest, IndicatorSwitchesReportTheirState)
{
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto curve = ramp(101);
    plot.add_data(curve, curve->plot_arguments_dict());
    Recorder recorder(plot);
    plot.set_cursor(curve, 0, 10, true);
    // Placing a cursor does not switch on any set: all three report 0 until they are enabled. The
    // "position" entry is missing because the last argument suppresses it.
    EXPECT_EQ(recorder.take(), (QStringList{"harmonic 0", "subharmonic 0", "side 0", "changed 0 1"}));
    plot.set_harmonic_indicators_enabled(true);
    plot.set_harmonic_indicators_enabled(true);  // again: the signal again
    plot.set_subharmonic_indicators_enabled(false);
    EXPECT_EQ(recorder.take(), (QStringList{"harmonic 1", "harmonic 1", "subharmonic 0"}));
    EXPECT_TRUE(plot.harmonics_indicators()->indicator_items()[0]->isVisibleTo(&plot));
    plot.set_cursor(nullptr, 0, 0, true);
    // The harmonic set is still switched on but has lost its cursor, and so it reports 0. The
    // reported state therefore tells whether the set is active, not how its switch stands, and the
    // lines must vanish with it.
    EXPECT_EQ(recorder.take(), (QStringList{"harmonic 0", "subharmonic 0", "side 0", "changed 0 0"}));
    EXPECT_FALSE(plot.harmonics_indicators()->indicator_items()[0]->isVisibleTo(&plot));

    CustomPlotItem bare(CustomPlotItemOptions{.mode = Mode::Cursors});
    Recorder silent(bare);
    bare.set_side_indicators_enabled(true);
    bare.set_subharmonic_indicators_enabled(true);
    // A plot without sets also has to cope with a range change, which otherwise makes them
    // rearrange their lines. Neither the switches nor this call may emit anything.
    bare.x_range_changed(bare.getViewBox(), {0, 1});
    EXPECT_EQ(silent.take(), QStringList());
}

TEST(CustomPlotItemTest, ZoomThinsTheSubharmonicLines)
{
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto curve = ramp(1001);
    plot.add_data(curve, curve->plot_arguments_dict());
    plot.set_subharmonic_indicators_enabled(true);
    // The range is set without padding so that both views have exact widths. The subharmonics of a
    // cursor at 800 crowd together towards zero, at 400, 267, 200 and so on.
    plot.setXRange(0, 1000, 0);
    plot.set_cursor(curve, 0, 800);
    SubHarmonicsIndicators& set = *plot.subharmonics_indicators();
    // This count belongs to the view from 0 to 1000. Zooming in to 0 to 10 spreads the same lines
    // a hundred times wider, so more of them can be shown.
    const std::size_t wide = set.visible_until();
    plot.setXRange(0, 10, 0);
    EXPECT_GT(set.visible_until(), wide);
    plot.setXRange(0, 1000, 0);
    // Going back to the first range must give the first count again: the thinning depends on the
    // current view and not on the zooms before it.
    EXPECT_EQ(set.visible_until(), wide);
}

// --- clicks -----------------------------------------------------------------------------------

struct ClickRow {
    Mode mode;
    bool left_selects;
    bool right_asks_menu;
};

TEST(CustomPlotItemTest, ClicksOnLinesByModeAndButton)
{
    // A left click selects in Selection mode alone, and a right click asks for a menu in Selection
    // and Cursors. In Pan, Zoom and Markers the lines leave both buttons alone.
    const std::vector<ClickRow> rows = {
        {Mode::Selection, true, true}, {Mode::Pan, false, false},    {Mode::Zoom, false, false},
        {Mode::Cursors, false, true},  {Mode::Markers, false, false},
    };
    for (const ClickRow& row : rows) {
        // Each mode gets a new plot, so no click or cursor of an earlier row can influence the
        // next.
        ShownPlotItem shown(full_options(row.mode));
        const auto curve = ramp(11);
        // The marker stands at 5, between the harmonics at 4 and 6, so each target has its own x
        // and a click meets one line.
        source_of(*curve).markers = {stored_marker("m", 5)};
        shown.add(curve);
        shown.plot->set_cursor(curve, 0, 2);  // harmonics at 4, 6, 8, 10
        shown.plot->set_harmonic_indicators_enabled(true);
        Recorder recorder(*shown.plot);
        QList<bool> accepted;
        // The scene's signal carries the event, so the list records for each click whether some
        // item has accepted it.
        QObject::connect(shown.view->scene(), &plotkit::GraphicsScene::sigMouseClicked,
                         [&](plotkit::MouseClickEvent* event) { accepted.append(event->isAccepted()); });

        struct Target {
            double x;
            QString selected;
            QString menu;
        };
        // The final 0 of the menu texts is the accepted state of the event at the moment of the
        // signal.
        const std::vector<Target> targets = {
            {2, "cursor selected 0", "cursor menu 0 0"},
            {4, "indicator selected 0", "indicator menu 0 0"},
            {5, "marker selected m", "marker menu m 0"},
        };
        for (const Target& target : targets) {
            const std::string at = "mode " + std::to_string(int(row.mode)) + ", x " + std::to_string(target.x);
            for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
                accepted.clear();
                shown.mouse.click(shown.at(target.x, 30), button);
                QStringList expected;
                if (button == Qt::LeftButton && row.left_selects)
                    expected = {target.selected};
                if (button == Qt::RightButton && row.right_asks_menu)
                    expected = {target.menu};  // emitted before the event is accepted
                EXPECT_EQ(recorder.take(), expected) << at << ", button " << int(button);
                // The list must have exactly one entry, so the scene reported the click once. The
                // event counts as accepted just when a signal was expected; a middle click, or a
                // click in a mode that does not use it, stays free for others.
                EXPECT_EQ(accepted, QList<bool>{!expected.isEmpty()}) << at << ", button " << int(button);
            }
        }
    }
}

// The menu handler deletes the very marker whose line is still delivering the click. Marker and
// line must survive until that delivery is over, although the plot gives them up at once.
TEST(CustomPlotItemTest, MarkerDeletedFromItsOwnMenuOutlivesTheClick)
{
    ShownPlotItem shown(full_options(Mode::Cursors));
    const auto curve = ramp(11);
    source_of(*curve).markers = {stored_marker("m", 5)};
    shown.add(curve);
    CustomPlotItem& plot = *shown.plot;
    QPointer<Marker> marker = plot.markers().front();
    QPointer<CustomInfiniteLine> line = marker->line_item();
    bool alive_in_handler = false;
    QObject::connect(&plot, &CustomPlotItem::marker_context_menu_signal,
                     [&](CustomPlotItem* item, Marker* clicked, plotkit::MouseClickEvent*) {
                         item->delete_marker(curve, clicked->marker_index());
                         // The index is read through the marker after delete_marker() on purpose:
                         // the object must still be usable for the rest of the handler.
                         alive_in_handler = marker && line && clicked->marker_index() == QStringLiteral("m");
                     });
    QList<bool> accepted;
    QObject::connect(shown.view->scene(), &plotkit::GraphicsScene::sigMouseClicked,
                     [&](plotkit::MouseClickEvent* event) { accepted.append(event->isAccepted()); });

    shown.mouse.click(shown.at(5, 30), Qt::RightButton);
    EXPECT_TRUE(alive_in_handler);
    // The event is accepted after the handler has returned, so the code that emitted the signal
    // went on working past the deletion.
    EXPECT_EQ(accepted, QList<bool>{true});
    EXPECT_TRUE(plot.markers().isEmpty());
    ASSERT_TRUE(line);
    // The line object still exists but has already left the scene, so it can neither be drawn nor
    // clicked again before it is destroyed.
    EXPECT_EQ(line->scene(), nullptr);
    // Delivering the deferred deletions now shows that the marker and its line were really
    // scheduled and are not kept for the life of the plot.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(line);
}

// --- markers ----------------------------------------------------------------------------------

TEST(CustomPlotItemTest, MarkersOnlyWhereEnabled)
{
    const auto curve = ramp(11);
    FakeSource& source = source_of(*curve);
    source.markers = {stored_marker("1", 2), stored_marker("2", 3)};
    CustomPlotItem off(CustomPlotItemOptions{.mode = Mode::Cursors});
    off.add_data(curve, curve->plot_arguments_dict());
    // With markers disabled the source's list is not even read, so such a plot does not cause the
    // work of fetching it.
    EXPECT_EQ(source.marker_list_reads, 0);
    off.add_marker(curve, "1");  // a comparison never shows markers
    EXPECT_TRUE(off.markers().isEmpty());

    // Enabled but not visible means that the items are made and kept hidden. set_markers_visible()
    // can then show them without reading the source again.
    CustomPlotItem on(CustomPlotItemOptions{.mode = Mode::Pan, .markers_visible = false, .markers_enabled = true});
    on.add_data(curve, curve->plot_arguments_dict());
    ASSERT_EQ(on.markers().size(), 2);
    EXPECT_FALSE(on.markers()[0]->line_item()->isVisibleTo(&on));
    EXPECT_EQ(on.markers()[0]->line_item()->hover_mode(), HoverMode::DISABLED);
    on.set_markers_visible(true);
    EXPECT_TRUE(on.markers()[1]->line_item()->isVisibleTo(&on));

    LogCapture log;
    on.add_marker(curve, "gone");  // deleted meanwhile
    source.markers.append(stored_marker("far", 40));
    on.add_marker(curve, "far");  // outside the curve
    EXPECT_EQ(on.markers().size(), 2);
    // One warning each for the missing marker and for the one at 40, beyond the curve's last index
    // of 10. The count is taken before the foreign curve is tried, so that attempt does not enter
    // into it.
    EXPECT_EQ(log.lines_starting_with("WARNING").size(), 2);
    const auto foreign = ramp(3);
    // The marker exists in the foreign curve's own source, so the refusal can only come from the
    // plot not holding that curve.
    source_of(*foreign).markers = {stored_marker("1", 1)};
    on.add_marker(foreign, "1");  // a curve the plot does not show: logged, nothing made
    EXPECT_EQ(on.markers().size(), 2);

    const auto trend = std::make_shared<LabelledCurve>("Date", std::nullopt, "Level", std::nullopt);
    // This curve returns no marker list at all. Adding it must succeed and leave the number of
    // markers as it was.
    on.add_data(trend, trend->plot_arguments_dict());
    EXPECT_EQ(on.markers().size(), 2);
}

TEST(CustomPlotItemTest, DeleteMarkerMatchesTheVeryCurveAndTheOldestItem)
{
    CustomPlotItem plot(CustomPlotItemOptions{.mode = Mode::Selection, .markers_enabled = true});
    const auto a = ramp(11);
    const auto b = ramp(11);
    source_of(*a).markers = {stored_marker("1", 2)};
    source_of(*b).markers = {stored_marker("1", 3)};
    plot.add_data(a, a->plot_arguments_dict());
    plot.add_data(b, b->plot_arguments_dict());
    // The plot does not refuse a marker it already shows, so the list now holds a, b and a again,
    // all with the index "1".
    plot.add_marker(a, "1");  // the same marker twice
    ASSERT_EQ(plot.markers().size(), 3);
    Marker* older = plot.markers()[0];
    Marker* newer = plot.markers()[2];

    // An index that the curve does not have is ignored without an error.
    plot.delete_marker(a, "9");
    EXPECT_EQ(plot.markers().size(), 3);
    plot.delete_marker(a, "1");
    // The first item of the expected list is taken from the plot itself, so this line checks the
    // size and the last item; that the first one belongs to b is checked below.
    EXPECT_EQ(plot.markers(), (QList<Marker*>{plot.markers()[0], newer}));
    // The old pointer is merely compared here and not followed, since its marker may be on its way
    // to deletion.
    EXPECT_FALSE(plot.markers().contains(older));
    EXPECT_EQ(plot.markers()[0]->data(), b);
    plot.delete_marker(a, "1");
    ASSERT_EQ(plot.markers().size(), 1);
    EXPECT_EQ(plot.markers()[0]->data(), b);
}

TEST(CustomPlotItemTest, DestroyingThePlotReleasesEverything)
{
    // The unique_ptr lets the plot be destroyed in the middle of the test while the curve, held by
    // the test as well, stays alive.
    auto plot = std::make_unique<CustomPlotItem>(full_options(Mode::Cursors));
    const auto curve = ramp(11);
    source_of(*curve).markers = {stored_marker("1", 2)};
    plot->add_data(curve, curve->plot_arguments_dict());
    plot->set_cursor(curve, 0, 3);
    QPointer<Cursor> cursor = plot->cursors()[0];
    QPointer<CustomInfiniteLine> line = cursor->line_data_item();
    QPointer<Marker> marker = plot->markers().front();
    // The checks follow without delivering any deferred deletions, so the destructor itself has to
    // delete the cursor, its line and the marker. Left to a later event loop, they would still be
    // alive here.
    plot.reset();
    EXPECT_FALSE(cursor);
    EXPECT_FALSE(line);
    EXPECT_FALSE(marker);
}

}  // namespace
}  // namespace tervalis::testing
