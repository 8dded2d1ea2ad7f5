/*
 * Checks the diagram widgets from the bottom up: marker and label items alone, a DiagramField that
 * joins the two with a line, and then the viewer driven by mouse, wheel and resize events. A move
 * runs from an item's setPos through its pos_changed_func to the field's line update and
 * moved_signal, and on to the viewer's item_moved_signal. The item tests therefore pin which
 * positions are accepted, and the later tests rely on that. Looks are checked by rendering the
 * scene into an image and reading pixels. The lifetime tests count destroyed child items to show
 * who owns a field once the viewer or the caller lets go of it.
 */
#include "support/events.h"
#include "support/testing.h"
#include "utils/error.h"
#include "widgets/diagramviewer.h"

#include <QDir>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace tervalis {
namespace {

// Both the outer edge and the origin count as inside: the cases below accept (496, 377) and (0,
// 0).
const QRectF diagram_rect(0, 0, 496, 377);

// A scene of the diagram's size whose items report moves to a counter.
struct MoveProbe {
    QGraphicsScene scene{diagram_rect};
    int calls = 0;
    // Holds what item.pos() returns inside the callback, which tells whether the callback runs
    // before or after the item has moved.
    QPointF pos_during_call;
};

// Each case starts at (200, 200) and proposes one position. A refused move leaves the item there,
// so (200, 200) is the expected value both for a refusal and for a move that rounds back to the
// start; neither calls the callback.
TEST(DiagramItemMoves, StayInsideTheSceneOnWholePixels)
{
    struct Case {
        QPointF proposed;
        QPointF expected;
        bool called;
    };
    // The bounds are tested on the raw value, before rounding: x = 496.2 would round to 496, which
    // is inside, yet the move is refused. A refusal covers both coordinates, so the valid y = 10
    // is not taken either.
    const std::vector<Case> label_cases = {
        {{100.5, 50.4}, {101, 50}, true},
        {{200.3, 199.8}, {200, 200}, false},  // rounds back onto where it stands
        {{496, 377}, {496, 377}, true},
        {{0, 0}, {0, 0}, true},
        {{496.2, 10}, {200, 200}, false},
        {{-0.3, 20}, {200, 200}, false},
    };
    const std::vector<Case> marker_cases = {
        {{120.4, 60.6}, {120, 61}, true},
        {{199.6, 200.4}, {200, 200}, false},
        {{496, 377}, {496, 377}, true},
        {{496.3, 10}, {200, 200}, false},
        {{-0.4, 5}, {200, 200}, false},  // would round to (0, 5), still outside
    };
    // The position is set before the item enters the scene and before the callback is installed,
    // so the starting move is not counted.
    auto run = [](QGraphicsItem& item, std::function<void()>& callback, const Case& c) {
        MoveProbe probe;
        item.setPos(200, 200);
        probe.scene.addItem(&item);
        // The callback refers to the probe, which lives only as long as this call. It must be
        // cleared before returning, because the item belongs to the caller and outlives the probe.
        callback = [&] {
            ++probe.calls;
            probe.pos_during_call = item.pos();
        };
        item.setPos(c.proposed);
        EXPECT_EQ(item.pos(), c.expected) << c.proposed.x() << ", " << c.proposed.y();
        EXPECT_EQ(probe.calls, c.called ? 1 : 0);
        if (c.called) {
            EXPECT_EQ(probe.pos_during_call, c.expected) << "the callback sees the new position";
        }
        callback = nullptr;
        // A scene deletes the items it still holds when it is destroyed. The item is a local
        // variable of the caller, so it has to leave the scene before the probe goes.
        probe.scene.removeItem(&item);
    };
    for (const Case& c : label_cases) {
        GraphicsFieldItem label(QStringLiteral("P"), 1, 1, true);
        run(label, label.pos_changed_func, c);
    }
    for (const Case& c : marker_cases) {
        GraphicsPointItem marker(true);
        run(marker, marker.pos_changed_func, c);
    }
}

// Without a scene there are no bounds to check, and the two items differ: the marker still rounds,
// 10.6 to 11 and 3.2 to 3, and reports the move, while the label keeps its fractions and stays
// silent. The shared counter therefore stays at 1 after the label's move.
TEST(DiagramItemMoves, OutsideASceneMarkerRoundsAndLabelKeepsTheValue)
{
    GraphicsPointItem marker(true);
    int calls = 0;
    marker.pos_changed_func = [&] { ++calls; };
    marker.setPos(10.6, 3.2);
    EXPECT_EQ(marker.pos(), QPointF(11, 3));
    EXPECT_EQ(calls, 1);

    GraphicsFieldItem label(QStringLiteral("P"), 1, 0, true);
    label.pos_changed_func = [&] { ++calls; };
    label.setPos(600.7, -3.2);  // placed before it enters a scene: taken as it is
    EXPECT_EQ(label.pos(), QPointF(600.7, -3.2));
    EXPECT_EQ(calls, 1);
}

TEST(DiagramItemMoves, ReadOnlyItemsAreNeitherCheckedNorReported)
{
    // With false the item is read-only: 600.5 is both fractional and right of the 496 wide scene,
    // yet it is stored unchanged and the callback stays silent. The flags are compared as a whole,
    // so an added movable flag would fail the test too.
    MoveProbe probe;
    GraphicsPointItem marker(false);
    probe.scene.addItem(&marker);
    marker.pos_changed_func = [&] { ++probe.calls; };
    marker.setPos(600.5, 10);
    EXPECT_EQ(marker.pos(), QPointF(600.5, 10));
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(marker.flags(), QGraphicsItem::ItemIsSelectable);
    probe.scene.removeItem(&marker);
}

// Positions are relative to the label's centre. The box is 23 plus the name's width, the icon
// takes 15 pixels from 2 inside the left edge, and the text starts at 21. For an empty name half
// is 11.5, so the box runs from -11.5 to 11.5, the icon starts at -9.5 and the text at 9.5.
TEST(FieldLabel, LaysItselfOutAroundItsCentre)
{
    const double w = GraphicsFieldItem::diagram_font_metrics().horizontalAdvance(QStringLiteral("Bearing 2"));
    // The name has to be wide enough for its box, over 43 pixels here, to exceed the 27 pixel
    // square that the combined rectangle must also cover. The empty name tests the opposite case,
    // where 23 is less than 27 and the square decides the width.
    ASSERT_GT(w, 20);
    struct Case {
        QString name;
        double width;  // of the name
    };
    for (const Case& c : {Case{QString(), 0.0}, Case{QStringLiteral("Bearing 2"), w}}) {
        GraphicsFieldItem label(c.name, 1, 0);
        const double half = (23 + c.width) / 2;
        EXPECT_EQ(label.basic_rect(), QRectF(-half, -10.5, 23 + c.width, 21));
        EXPECT_EQ(label.icon_direction_rect(), QRectF(2 - half, -7.5, 15, 15));
        EXPECT_EQ(label.text_pos(), QPointF(21 - half, 6));
        EXPECT_EQ(label.combined_rect(), QRectF(-std::max(half, 13.5), -13.5, std::max(23 + c.width, 27.0), 27));
        EXPECT_EQ(label.boundingRect(), label.basic_rect());
    }
    EXPECT_EQ(GraphicsFieldItem::diagram_font().pixelSize(), 16);
}

TEST(FieldLabel, UpdateFrameChangesNameAndIconButNotThePosition)
{
    GraphicsFieldItem label(QStringLiteral("A"), 1, 0, true);
    EXPECT_TRUE(label.direction_image().isNull());
    // Placed before the callback is installed, so the counter sees only what update_frame does.
    label.setPos(50, 60);
    int calls = 0;
    label.pos_changed_func = [&] { ++calls; };
    const double before = label.basic_rect().width();
    label.update_frame(QStringLiteral("A longer name"), 2, 1);
    EXPECT_EQ(label.text(), QStringLiteral("A longer name"));
    EXPECT_GT(label.basic_rect().width(), before);
    // The box grows to both sides of the origin. That is why a longer name can leave pos() alone
    // and still keep the label centred on the same scene point.
    EXPECT_DOUBLE_EQ(label.basic_rect().center().x(), 0);
    EXPECT_EQ(label.pos(), QPointF(50, 60));
    EXPECT_EQ(calls, 0);
    // A code outside the table has no icon, like RANDOM.
    label.update_frame(QStringLiteral("A"), 1, 7);
    EXPECT_TRUE(label.direction_image().isNull());
}

TEST(FieldLabel, DirectionIconsComeThroughTheIconPath)
{
    const QString icons = testing::bin_dir() + QStringLiteral("/images/icons");
    if (!QFile::exists(icons + QStringLiteral("/arrow_downward.svg")))
        GTEST_SKIP() << "the icon files are not laid out in " << icons.toStdString();
    // Registers the prefix, so that a path starting with "icon:" is looked up in this directory.
    // The search path is global to the process and stays set after this test.
    QDir::addSearchPath(QStringLiteral("icon"), icons);
    // The index is the direction code. Code 0 has no icon, so its entry is null and the loop
    // expects a null image for it.
    const char* files[] = {nullptr, "arrow_downward.svg", "arrow_back.svg", "close.svg"};
    for (int direction = 0; direction < 4; ++direction) {
        const GraphicsFieldItem label(QStringLiteral("P"), 1, direction);
        if (!files[direction]) {
            EXPECT_TRUE(label.direction_image().isNull());
            continue;
        }
        EXPECT_EQ(label.direction_image(), QImage(icons + QLatin1Char('/') + QLatin1String(files[direction])))
            << files[direction];
    }
}

// An editable viewer shown offscreen, with one field, for mouse work.
struct ShownViewer {
    DiagramViewer viewer{true};
    std::shared_ptr<DiagramField> field;

    // The window is larger than the 496 by 377 scene, so the whole scene is visible without
    // scrolling and the mouse positions used by the tests lie within the viewport. Fatal
    // assertions cannot be used in a constructor, so a failed wait is recorded and the test
    // carries on.
    ShownViewer()
    {
        viewer.resize(520, 400);
        field = viewer.add_field({100, 100}, {300, 200}, QStringLiteral("P1"), 1, 0);
        viewer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
    // Mouse events are sent to the viewport, so scene points have to be turned into its
    // coordinates first.
    QPoint at(QPointF scene_pos) const { return viewer.mapFromScene(scene_pos); }

    // The scene drawn without antialiasing on black, so that flat colours stay exact.
    QImage render() const
    {
        // The image has exactly the scene's size, so pixel (x, y) shows scene point (x, y),
        // whatever the view's own scroll position or zoom.
        QImage image(496, 377, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        viewer.scene()->render(&painter, QRectF(0, 0, 496, 377), diagram_rect);
        return image;
    }
};

// `top` at `alpha` over an opaque `below`.
QColor over(QColor top, int alpha, QColor below)
{
    // Weighted mean in whole numbers; adding 127 rounds to the nearest value. A channel of 245 at
    // alpha 100 over black gives (24500 + 127) / 255 = 96.
    auto mix = [&](int t, int b) { return (t * alpha + b * (255 - alpha) + 127) / 255; };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()), mix(top.blue(), below.blue()));
}

::testing::AssertionResult near(QColor actual, QColor expected)
{
    // Two steps per channel leave room for the painter rounding its blend differently from over().
    if (std::abs(actual.red() - expected.red()) <= 2 && std::abs(actual.green() - expected.green()) <= 2
        && std::abs(actual.blue() - expected.blue()) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not near "
                                         << expected.name().toStdString();
}

// Asks for an exact match, so a colour blended with its background does not count. The edges are
// inclusive: right() and bottom() of a QRect are the last pixels inside it.
bool has_colour(const QImage& image, const QRect& area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

// Walks one marker through rest, held and released. Pressing selects it as well, but the pure
// selection colour shows only after release, since while held the outline is blended at alpha 100
// and has_colour finds no exact match.
TEST(DiagramItemLooks, HeldTranslucentOverTheDotAndSelectedInTheSelectionColour)
{
    ShownViewer shown;
    GraphicsPointItem* marker = shown.field->point_object();
    // Covers 92 to 108 in both directions, which is 8 pixels around the marker's centre at (100,
    // 100).
    const QRect marker_area(92, 92, 17, 17);
    const QColor accent(diagram_palette::accent);
    const QColor selection(diagram_palette::selection);

    QImage rest = shown.render();
    // Five pixels beside the centre is far enough out to read the plain fill; the centre itself is
    // where the drag dot appears.
    EXPECT_EQ(rest.pixelColor(105, 100), QColor(diagram_palette::fill)) << "opaque fill at rest";
    EXPECT_TRUE(has_colour(rest, marker_area, accent));

    QTest::mousePress(shown.viewer.viewport(), Qt::LeftButton, {}, shown.at({100, 100}));
    EXPECT_TRUE(marker->moving());
    QImage held = shown.render();
    const QColor fill(diagram_palette::fill);
    // The dot lies beneath the translucent disc, so the expected colour is the fill blended over
    // the accent and not the accent itself.
    EXPECT_TRUE(near(held.pixelColor(100, 100), over(fill, 100, accent))) << "the drag dot through the disc";
    EXPECT_NEAR(held.pixelColor(105, 100).red(), 245 * 100 / 255, 2) << "fill at alpha 100 over black";
    EXPECT_FALSE(has_colour(held, marker_area, selection)) << "held and selected: outline at alpha 100";
    EXPECT_TRUE(marker->isSelected());

    QTest::mouseRelease(shown.viewer.viewport(), Qt::LeftButton, {}, shown.at({100, 100}));
    EXPECT_FALSE(marker->moving());
    QImage selected = shown.render();
    // The fill is opaque again, so an exact comparison works here where the held state needed
    // near().
    EXPECT_EQ(selected.pixelColor(100, 100), QColor(diagram_palette::fill)) << "no drag dot after release";
    EXPECT_TRUE(has_colour(selected, marker_area, selection));
}

TEST(DiagramItemLooks, HeldLabelShowsOnlyItsBoxAndGrowsToTheDot)
{
    ShownViewer shown;
    GraphicsFieldItem* label = shown.field->frame_object();
    QTest::mousePress(shown.viewer.viewport(), Qt::LeftButton, {}, shown.at({300, 200}));
    EXPECT_TRUE(label->moving());
    // The bounding rectangle must grow while held, because the dot's 27 pixel square is taller
    // than the 21 pixel box. Painting outside the bounding rectangle would leave traces when the
    // label moves.
    EXPECT_EQ(label->boundingRect(), label->combined_rect());
    const QImage held = shown.render();
    EXPECT_TRUE(near(held.pixelColor(300, 200), over(QColor(diagram_palette::fill), 100, QColor(diagram_palette::accent))));
    // The line arrives from the marker at the upper left and ends at the label's centre, so 16
    // pixels to the right only the black background lies under the box. Any part of the name drawn
    // there would change the colour.
    EXPECT_TRUE(near(held.pixelColor(300 + 16, 200), over(QColor(diagram_palette::fill), 100, Qt::black)))
        << "the box is empty while held";
    QTest::mouseRelease(shown.viewer.viewport(), Qt::LeftButton, {}, shown.at({300, 200}));
    EXPECT_EQ(label->boundingRect(), label->basic_rect());
    const QImage rest = shown.render();
    EXPECT_FALSE(near(rest.pixelColor(300, 200), over(QColor(diagram_palette::fill), 100, QColor(diagram_palette::accent))));
}

// A read-only marker can still be selected by a press, but it never enters the moving state, and
// dragging by (40, 30) leaves it where it was.
TEST(DiagramItemLooks, ReadOnlyItemsNeverShowTheDragDot)
{
    DiagramViewer viewer(false);
    viewer.resize(520, 400);
    auto field = viewer.add_field({100, 100}, {300, 200}, QStringLiteral("P1"), 1, 0);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTest::mousePress(viewer.viewport(), Qt::LeftButton, {}, viewer.mapFromScene(QPointF(100, 100)));
    EXPECT_FALSE(field->point_object()->moving());
    EXPECT_TRUE(field->point_object()->isSelected());
    QTest::mouseMove(viewer.viewport(), viewer.mapFromScene(QPointF(140, 130)));
    QTest::mouseRelease(viewer.viewport(), Qt::LeftButton, {}, viewer.mapFromScene(QPointF(140, 130)));
    EXPECT_EQ(field->point_pos(), QPoint(100, 100));
}

TEST(DiagramFieldLine, JoinsMarkerAndLabelAtEachUpdate)
{
    DiagramField field({150, 150}, {100, 100}, QStringLiteral("P"), 1, 0, true);
    QSignalSpy moved(&field, &DiagramField::moved_signal);
    EXPECT_EQ(moved.count(), 0) << "making the field emits nothing";
    // A field built on its own has a null line until update_line runs. A viewer's add_field, by
    // contrast, returns a field whose line is already joined.
    EXPECT_TRUE(field.line_object()->line().isNull());

    struct Step {
        QPointF marker;
        QPointF label;
        QPointF line_pos;
        QLineF line;
    };
    // The line item sits at the marker's position and its line runs from (0, 0) to label minus
    // marker. For the second step that is (300 - 150, 40 - 150) = (150, -110). Marker and label on
    // the same spot give a line of no length.
    const std::vector<Step> steps = {
        {{150, 150}, {100, 100}, {150, 150}, {0, 0, -50, -50}},
        {{150, 150}, {300, 40}, {150, 150}, {0, 0, 150, -110}},
        {{200, 180}, {100, 100}, {200, 180}, {0, 0, -100, -80}},
        {{60, 70}, {60, 70}, {60, 70}, {0, 0, 0, 0}},
    };
    for (const Step& s : steps) {
        // Otherwise the marker's setPos would run the update as well and the signal count would
        // rise by more than one. The label needs no such step, because outside a scene it does not
        // report its moves.
        field.point_object()->pos_changed_func = nullptr;  // place without running the update
        field.point_object()->setPos(s.marker);
        field.frame_object()->setPos(s.label);
        const int before = int(moved.count());
        field.update_line();
        EXPECT_EQ(field.line_object()->pos(), s.line_pos);
        EXPECT_EQ(field.line_object()->line(), s.line);
        EXPECT_EQ(moved.count(), before + 1);
    }
    // Stacking order from the bottom is line, marker, label, so the line's ends are hidden under
    // the items it joins.
    EXPECT_EQ(field.line_object()->zValue(), 2);
    EXPECT_EQ(field.point_object()->zValue(), 3);
    EXPECT_EQ(field.frame_object()->zValue(), 4);
}

// The line used to be joined before the item took its new position, so it was drawn one move behind.
TEST(DiagramFieldLine, MoveStepJoinsTheLineWhereTheItemNowStands)
{
    DiagramViewer viewer(true);
    auto field = viewer.add_field({150, 150}, {100, 100}, QStringLiteral("P"), 1, 0);
    QSignalSpy moved(field.get(), &DiagramField::moved_signal);
    // The viewer has put the items into its scene and connected them, so a plain setPos is enough
    // to update the line and emit once, without any mouse event.
    field->point_object()->setPos(160, 150);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(field->line_object()->pos(), QPointF(160, 150));
    // Label minus the marker's new position: (100 - 160, 100 - 150). Using the old position would
    // give (-50, -50).
    EXPECT_EQ(field->line_object()->line(), QLineF(0, 0, -60, -50));
    field->frame_object()->setPos(90.6, 120.2);
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(field->line_object()->pos(), QPointF(160, 150));
    // The label lands on (91, 120) after rounding, and (91 - 160, 120 - 150) is (-69, -30). Moving
    // the label changes only the far end; the line item stays at the marker.
    EXPECT_EQ(field->line_object()->line(), QLineF(0, 0, -69, -30));
}

// Fractions are cut off and not rounded: (12.7, 7.9) reads as (12, 7), where rounding would give
// (13, 8).
TEST(DiagramFieldLine, PositionsAreTruncated)
{
    DiagramField field({12, 7}, {40, 41}, QStringLiteral("P"), 1, 0);
    EXPECT_EQ(field.point_pos(), QPoint(12, 7));
    field.point_object()->setPos(12.7, 7.9);  // read-only items keep fractions
    field.frame_object()->setPos(40.9, 41.2);
    EXPECT_EQ(field.point_pos(), QPoint(12, 7));
    EXPECT_EQ(field.field_pos(), QPoint(40, 41));
}

TEST(DiagramViewerFields, AddingEmitsNothingAndEachDragUpdateEmitsOnce)
{
    ShownViewer shown;
    QSignalSpy moved(&shown.viewer, &DiagramViewer::item_moved_signal);
    auto second = shown.viewer.add_field({50, 300}, {80, 340}, QStringLiteral("P2"), 1, 2);
    // Adding a field joins its line, here by (80 - 50, 340 - 300) = (30, 40), without the viewer
    // reporting a move.
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(second->line_object()->line(), QLineF(0, 0, 30, 40));

    QTest::mousePress(shown.viewer.viewport(), Qt::LeftButton, {}, shown.at({100, 100}));
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(shown.viewer.viewport(), shown.at({100.0 + 10 * step, 100.0 + 5 * step}));
    // The release comes at the point of the last move, so it changes nothing and the count stays
    // at three, one for each step.
    QTest::mouseRelease(shown.viewer.viewport(), Qt::LeftButton, {}, shown.at({130, 115}));
    EXPECT_EQ(moved.count(), 3);
    EXPECT_EQ(shown.field->point_pos(), QPoint(130, 115));
}

// The line's ends in scene coordinates.
QLineF scene_line(const DiagramField& field)
{
    // The stored line is relative to the line item, which itself moves with the marker. Mapping
    // both ends to the scene makes it comparable with the positions of the marker and label.
    const QGraphicsLineItem& line = *field.line_object();
    return QLineF(line.mapToScene(line.line().p1()), line.mapToScene(line.line().p2()));
}

// A dragged marker or label used to leave the line where the item stood one move earlier, also
// after the drop.
TEST(DiagramViewerFields, DraggedItemKeepsTheLineOnItAtEveryMoveAndAfterTheDrop)
{
    struct Case {
        const char* dragged;
        QPointF grab;               // the item's position, where the drag starts
        std::vector<QPointF> path;  // pointer positions while held; the last is the drop
        QPointF marker_at_end;
        QPointF label_at_end;
    };
    // Each drag grabs the item exactly at its position, so the pointer's scene point is also the
    // position proposed for the item.
    const std::vector<Case> cases = {
        {"marker", {100, 100}, {{110, 104}, {125, 90}, {140, 131}}, {140, 131}, {300, 200}},
        {"label", {300, 200}, {{290, 210}, {250, 260}, {231, 277}}, {100, 100}, {231, 277}},
        // the last step leaves the picture: the item stays at its last accepted place
        {"marker to the edge", {100, 100}, {{40, 90}, {0, 80}, {-30, 70}}, {0, 80}, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        ShownViewer shown;
        const DiagramField& field = *shown.field;
        QTest::mousePress(shown.viewer.viewport(), Qt::LeftButton, {}, shown.at(c.grab));
        for (const QPointF& p : c.path) {
            QTest::mouseMove(shown.viewer.viewport(), shown.at(p));
            // Compared with where the items are now and not with the pointer, so the check also
            // holds for the step that is refused at the edge.
            EXPECT_EQ(scene_line(field), QLineF(field.point_object()->pos(), field.frame_object()->pos()))
                << "at " << p.x() << ", " << p.y();
        }
        QTest::mouseRelease(shown.viewer.viewport(), Qt::LeftButton, {}, shown.at(c.path.back()));
        // In the edge case the last step proposes (-30, 70). The negative x refuses the whole
        // move, so y stays at 80 as well.
        EXPECT_EQ(field.point_object()->pos(), c.marker_at_end);
        EXPECT_EQ(field.frame_object()->pos(), c.label_at_end);
        EXPECT_EQ(scene_line(field), QLineF(c.marker_at_end, c.label_at_end)) << "after the drop";
    }
}

TEST(DiagramViewerFields, RemoveAndClearKeepTheFieldsUsableAndTheZoom)
{
    DiagramViewer viewer(true);
    EXPECT_EQ(viewer.scene()->sceneRect(), diagram_rect);
    viewer.clear();  // nothing to clear
    // This picture is wider than the diagram and is replaced further down. The replacement must
    // not add a second picture item, and the scene's rectangle must keep its fixed size.
    viewer.set_image(QImage(600, 200, QImage::Format_RGB888));
    auto a = viewer.add_field({10, 10}, {30, 30}, QStringLiteral("A"), 1, 0);
    auto b = viewer.add_field({20, 20}, {40, 40}, QStringLiteral("B"), 1, 0);
    viewer.set_image(QImage(496, 377, QImage::Format_RGB888));
    // One picture item plus a marker, a label and a line for each of the two fields.
    EXPECT_EQ(viewer.scene()->items().size(), 7) << "one picture and two fields";
    EXPECT_EQ(viewer.scene()->sceneRect(), diagram_rect);

    // Removal takes the three items out of the scene but does not destroy them, since the caller
    // still shares the field. Its positions remain readable, and a second removal throws because
    // the viewer no longer knows the field.
    viewer.remove_field(a);
    EXPECT_EQ(a->point_object()->scene(), nullptr);
    EXPECT_EQ(a->frame_object()->scene(), nullptr);
    EXPECT_EQ(a->line_object()->scene(), nullptr);
    EXPECT_EQ(viewer.fields(), QList<std::shared_ptr<DiagramField>>{b});
    EXPECT_EQ(a->point_pos(), QPoint(10, 10));
    EXPECT_THROW(viewer.remove_field(a), Error);

    // The zoom belongs to the view's transform and not to the scene's contents, so clear() has to
    // leave it at 1.5.
    viewer.scale(1.5, 1.5);
    viewer.clear();
    EXPECT_TRUE(viewer.scene()->items().isEmpty());
    EXPECT_EQ(viewer.image_item(), nullptr);
    EXPECT_TRUE(viewer.fields().isEmpty());
    EXPECT_DOUBLE_EQ(viewer.transform().m11(), 1.5);
    EXPECT_EQ(b->field_pos(), QPoint(40, 40));
}

// Counts how often the items it is attached to are destroyed: a child item goes with its parent.
struct Tracer : QGraphicsItem {
    // Giving the parent to the base class makes the tracer its child, and a QGraphicsItem deletes
    // its children. The counter is held by reference, so it has to outlive the item.
    explicit Tracer(QGraphicsItem* parent, int& count) : QGraphicsItem(parent), count_(count) {}
    ~Tracer() override { ++count_; }
    // An empty rectangle and an empty paint() keep the tracer from affecting what the scene shows.
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    int& count_;
};

// Puts one tracer on each of the field's three items, so a field that is destroyed completely, and
// only once, adds exactly 3.
void trace(const DiagramField& field, int& count)
{
    new Tracer(field.point_object(), count);
    new Tracer(field.frame_object(), count);
    new Tracer(field.line_object(), count);
}

// Two fields differ only in who holds them. The one the test still shares must survive the viewer,
// while the one it has let go of is kept by the viewer alone and must die with it.
TEST(DiagramViewerLifetime, ViewerDeletedWhileTheEditorHoldsTheField)
{
    int destroyed = 0;
    auto viewer = std::make_unique<DiagramViewer>(true);
    auto field = viewer->add_field({10, 10}, {30, 30}, QStringLiteral("A"), 1, 0);
    trace(*field, destroyed);
    auto dropped = viewer->add_field({50, 50}, {80, 80}, QStringLiteral("B"), 1, 0);
    int dropped_destroyed = 0;
    trace(*dropped, dropped_destroyed);
    dropped.reset();  // the viewer still shows it
    EXPECT_EQ(dropped_destroyed, 0);

    viewer.reset();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(dropped_destroyed, 3);
    // The items have to leave the scene before it is destroyed. A scene deletes whatever it still
    // holds, and the field would then be left with dangling items.
    EXPECT_EQ(field->point_object()->scene(), nullptr);
    field->point_object()->setPos(20, 20);  // still usable, and its callback is safe
    EXPECT_EQ(field->point_pos(), QPoint(20, 20));
    field.reset();
    EXPECT_EQ(destroyed, 3);
}

// The opposite order: the field goes first. Its items are destroyed when the last reference is
// dropped, and deleting the viewer afterwards must not touch them again, so the count stays at 3.
TEST(DiagramViewerLifetime, FieldRemovedAndDroppedBeforeTheViewer)
{
    int destroyed = 0;
    auto viewer = std::make_unique<DiagramViewer>(true);
    auto field = viewer->add_field({10, 10}, {30, 30}, QStringLiteral("A"), 1, 0);
    trace(*field, destroyed);
    viewer->remove_field(field);
    field.reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(viewer->scene()->items().isEmpty());
    viewer.reset();
    EXPECT_EQ(destroyed, 3);
}

TEST(DiagramViewerWheel, CtrlZoomsOneStepPerEventAndTakesTheEvent)
{
    struct Case {
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        double factor;  // 0: no zoom
    };
    // Only the sign of the turn matters, so 15 and 480 both give one step of 1.02, and a vertical
    // turn of zero counts as downward, giving 0.98. With Shift held too, a sideways turn of 120 is
    // read as if it were vertical and zooms in.
    const std::vector<Case> cases = {
        {{0, 120}, Qt::ControlModifier, 1.02},
        {{0, -120}, Qt::ControlModifier, 0.98},
        {{0, 15}, Qt::ControlModifier, 1.02},  // a fine wheel still makes a full step
        {{0, 480}, Qt::ControlModifier, 1.02},
        {{120, 0}, Qt::ControlModifier, 0.98},  // no vertical turn
        {{0, 120}, Qt::ControlModifier | Qt::ShiftModifier, 1.02},
        {{120, 0}, Qt::ControlModifier | Qt::ShiftModifier, 1.02},  // Shift+wheel delivered sideways
        {{0, -120}, Qt::NoModifier, 0},
        {{0, -120}, Qt::ShiftModifier, 0},
    };
    for (const Case& c : cases) {
        DiagramViewer viewer;
        viewer.resize(200, 150);  // smaller than the scene: the view can scroll
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        // Starts away from the top, so that the downward turn without Ctrl can be seen as a value
        // above 100.
        viewer.verticalScrollBar()->setValue(100);
        QSignalSpy scaled(&viewer, &DiagramViewer::scale_changed_signal);
        QWheelEvent event = testing::wheel_event(c.angle, c.modifiers);
        QCoreApplication::sendEvent(viewer.viewport(), &event);
        const bool zoom = c.factor != 0;
        EXPECT_DOUBLE_EQ(viewer.transform().m11(), zoom ? c.factor : 1.0) << c.angle.x() << "," << c.angle.y();
        EXPECT_DOUBLE_EQ(viewer.transform().m22(), zoom ? c.factor : 1.0);
        EXPECT_EQ(scaled.count(), zoom ? 1 : 0);
        if (c.modifiers == Qt::NoModifier) {
            EXPECT_GT(viewer.verticalScrollBar()->value(), 100) << "without Ctrl the view scrolls";
        }
    }
}

TEST(DiagramViewerFit, FitsThePictureAtEveryResize)
{
    DiagramViewerFit viewer;
    viewer.resize(300, 300);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.set_image(QImage(496, 377, QImage::Format_RGB888));
    // One wide and one tall window, so that each dimension is the limiting one once. At 800 by 400
    // the height limits, with a scale near 400 / 377 = 1.06; at 250 by 500 the width does, near
    // 250 / 496 = 0.5.
    for (QSize size : {QSize(800, 400), QSize(250, 500)}) {
        viewer.resize(size);
        QCoreApplication::processEvents();
        const QRect shown = viewer.mapFromScene(QRectF(0, 0, 496, 377)).boundingRect();
        const QRect area = viewer.viewport()->rect();
        EXPECT_TRUE(area.adjusted(-2, -2, 2, 2).contains(shown)) << size.width();
        // Staying inside the area would also hold for a tiny picture, so at least one dimension
        // has to fill the viewport to within 8 pixels.
        EXPECT_TRUE(std::abs(shown.width() - area.width()) <= 8 || std::abs(shown.height() - area.height()) <= 8);
        EXPECT_NEAR(double(shown.width()) / shown.height(), 496.0 / 377, 0.03);
    }
}

}  // namespace
}  // namespace tervalis
