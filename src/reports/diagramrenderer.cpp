/*
 * Draws a diagram with its point markers off screen and returns the result as PNG bytes. A
 * temporary DiagramViewer builds the scene from the machine picture and the fields, and the scene
 * is then rendered onto a transparent image; a missing picture or point throws before anything is
 * painted.
 */
#include "reports/diagramrenderer.h"

#include "api/database/base/diagram.h"
#include "api/database/base/point.h"
#include "reports/plotrenderer.h"
#include "utils/error.h"
#include "widgets/diagramviewer.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

namespace tervalis {

QByteArray generate_diagram_image(const BaseDiagram& diagram)
{
    const std::optional<QImage> picture = diagram.get_image();
    if (!picture)
        throw Error(QCoreApplication::translate("ReportGenerator", "The diagram %1 has no picture").arg(diagram.name()));

    // Destroyed before returning: a report never goes back to the event loop.
    DiagramViewer viewer(false);
    viewer.set_image(*picture);
    for (const std::shared_ptr<BaseField>& field : diagram.fields_list()) {
        const std::shared_ptr<BasePoint> point = field->point();
        if (!point)
            throw Error(QCoreApplication::translate("ReportGenerator", "A field of the diagram %1 has no point")
                            .arg(diagram.name()));
        viewer.add_field(QPoint(field->point_x(), field->point_y()), QPoint(field->field_x(), field->field_y()),
                         point->name(), point->measure_type(), point->direction());
    }

    QGraphicsScene& scene = *viewer.scene();
    QImage image = report_image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Smooth as the viewer draws on screen.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Without rectangles given, render() fits the scene rectangle to the whole image, which is
    // made from that same size.
    scene.render(&painter);
    // The painter has to let go of the image before it is encoded.
    painter.end();
    return png_bytes(image);
}

}  // namespace tervalis
