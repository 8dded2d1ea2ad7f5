/*
 * Checks a strip of diagram thumbnails together with the viewer that shows the picked one. Test
 * diagrams with different backgrounds and field counts are put into a temporary project, so a
 * pixel colour and an item count tell which diagram is on display. Setting the list fills the
 * strip and leaves no diagram current; choosing a row then loads that diagram into the viewer.
 * Later changes to fields or names are read when the current diagram is redrawn.
 */
#include "api/database/base/diagram.h"
#include "api/database/base/point.h"
#include "api/database/base/unit.h"
#include "fixtures/diagrams.h"
#include "fixtures/projects.h"
#include "support/testing.h"
#include "widgets/diagramscroller.h"
#include "widgets/diagramviewer.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>

namespace tervalis {
namespace {

// A unit with four points and three diagrams of 1, 0 and 3 fields, on different backgrounds.
struct ScrollerProject {
    // The project must be declared before the unit, because members are initialised in this order
    // and the unit is taken from the project.
    testing::TemporaryProject project{{1, 1, 4, 0}};
    std::shared_ptr<BaseUnit> unit = testing::first_unit(project.project());
    QList<std::shared_ptr<BaseDiagram>> diagrams;

    ScrollerProject()
    {
        const QColor backgrounds[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255)};
        const int fields[] = {1, 0, 3};
        for (int i = 0; i < 3; ++i)
            diagrams.append(testing::add_diagram(project.project(), unit, QStringLiteral("g%1").arg(i),
                                                 testing::machine_picture(backgrounds[i]), fields[i]));
    }
};

QColor corner_colour(const QPixmap& pixmap)
{
    // A pixel just inside the corner shows the background colour, which differs from diagram to
    // diagram.
    return pixmap.toImage().pixelColor(1, 1);
}

TEST(DiagramScroller, ShowsThumbnailsAndNoCurrentDiagram)
{
    ScrollerProject p;
    DiagramScroller scroller;
    // The spy is connected before the list is filled, so a row that became current for a moment
    // during filling would be counted as well.
    QSignalSpy rows(scroller.thumbnail_list(), &QListWidget::currentRowChanged);
    scroller.set_diagrams(p.diagrams);
    ASSERT_EQ(scroller.thumbnail_list()->count(), 3);
    const QColor backgrounds[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        const QPixmap thumb = scroller.thumbnail_list()->item(i)->data(Qt::DecorationRole).value<QPixmap>();
        // The thumbnail keeps the proportions of the 496 by 377 picture: 100 × 377 / 496 is about
        // 76.
        EXPECT_EQ(thumb.size(), QSize(100, 76));
        EXPECT_TRUE(scroller.thumbnail_list()->item(i)->text().isEmpty());
        EXPECT_EQ(corner_colour(thumb), backgrounds[i]);
    }
    EXPECT_EQ(scroller.thumbnail_list()->currentRow(), -1);
    EXPECT_EQ(scroller.current_diagram(), nullptr);
    EXPECT_TRUE(scroller.viewer()->scene()->items().isEmpty());
    EXPECT_EQ(rows.count(), 0) << "no row was current";
    const int row = scroller.thumbnail_list()->visualItemRect(scroller.thumbnail_list()->item(0)).height();
    EXPECT_GE(row, 76);
    EXPECT_LT(scroller.thumbnail_list()->sizeHint().height(), row + 40) << "the strip leaves the room to the viewer";

    scroller.set_diagrams({});
    EXPECT_EQ(scroller.thumbnail_list()->count(), 0);
}

TEST(DiagramScroller, PickingAThumbnailShowsThatDiagramAloneFitted)
{
    ScrollerProject p;
    DiagramScroller scroller;
    scroller.resize(600, 500);
    scroller.show();
    // The fit is measured on the viewport, so the window has to be on screen with its final size
    // before a diagram is picked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroller));
    scroller.set_diagrams(p.diagrams);

    scroller.thumbnail_list()->setCurrentRow(2);
    EXPECT_EQ(scroller.current_diagram(), p.diagrams[2]);
    DiagramViewerFit* viewer = scroller.viewer();
    ASSERT_NE(viewer->image_item(), nullptr);
    EXPECT_EQ(viewer->fields().size(), 3);
    // The scene holds one picture and three items for each field, so 1 + 3 × 3 = 10. A larger
    // number would mean that items of another diagram are still there.
    EXPECT_EQ(viewer->scene()->items().size(), 1 + 3 * 3);
    const auto stored = p.diagrams[2]->fields_list();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(viewer->fields()[i]->point_pos(), QPoint(stored[i]->point_x(), stored[i]->point_y()));
        EXPECT_EQ(viewer->fields()[i]->field_pos(), QPoint(stored[i]->field_x(), stored[i]->field_y()));
        EXPECT_EQ(viewer->fields()[i]->frame_object()->text(), stored[i]->point()->name());
        // The points cannot be dragged here, since this viewer shows a diagram without letting it
        // be edited.
        EXPECT_FALSE(viewer->fields()[i]->point_object()->flags().testFlag(QGraphicsItem::ItemIsMovable));
    }
    const QRect shown = viewer->mapFromScene(viewer->image_item()->sceneBoundingRect()).boundingRect();
    const QRect area = viewer->viewport()->rect();
    EXPECT_TRUE(area.adjusted(-2, -2, 2, 2).contains(shown));
    // Fitting means that at least one side fills the viewport, to within 8 pixels; the other may
    // be shorter because the proportions are kept.
    EXPECT_TRUE(std::abs(shown.width() - area.width()) <= 8 || std::abs(shown.height() - area.height()) <= 8);
    EXPECT_NEAR(double(shown.width()) / shown.height(), 496.0 / 377, 0.03);
    EXPECT_EQ(viewer->image_item()->pixmap().toImage().pixelColor(1, 1), QColor(0, 0, 255));

    scroller.thumbnail_list()->setCurrentRow(1);  // a diagram without fields
    EXPECT_TRUE(viewer->fields().isEmpty());
    // The picture alone remains, so the three fields of the diagram shown before have been taken
    // out of the scene.
    EXPECT_EQ(viewer->scene()->items().size(), 1);
    EXPECT_EQ(viewer->image_item()->pixmap().toImage().pixelColor(1, 1), QColor(0, 160, 0));

    // Setting an equal list is still a full reset: the choice is dropped and the viewer emptied,
    // so a caller has to pick a row again.
    scroller.set_diagrams(p.diagrams);  // the same list again
    EXPECT_EQ(scroller.current_diagram(), nullptr);
    EXPECT_EQ(scroller.thumbnail_list()->currentRow(), -1);
    EXPECT_TRUE(viewer->scene()->items().isEmpty());
}

// The viewer shows the state at the time of drawing. After a field or its point has changed,
// update_current_diagram() builds the items anew from the stored objects.
TEST(DiagramScroller, RedrawReadsThePresentFieldsAndNames)
{
    ScrollerProject p;
    DiagramScroller scroller;
    scroller.set_diagrams(p.diagrams);
    scroller.update_current_diagram();  // nothing current: only empties
    EXPECT_TRUE(scroller.viewer()->scene()->items().isEmpty());

    scroller.thumbnail_list()->setCurrentRow(0);
    const auto field = p.diagrams[0]->fields_list().first();
    field->set_point_x(321);
    // The frame text comes from the point and not from the field, so renaming the point is enough
    // to change it at the next redraw.
    field->point()->set_name(QStringLiteral("Renamed"));
    scroller.update_current_diagram();
    ASSERT_EQ(scroller.viewer()->fields().size(), 1);
    EXPECT_EQ(scroller.viewer()->fields()[0]->point_pos().x(), 321);
    EXPECT_EQ(scroller.viewer()->fields()[0]->frame_object()->text(), QStringLiteral("Renamed"));
}

}  // namespace
}  // namespace tervalis
