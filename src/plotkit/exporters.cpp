/*
 * Draws one graphics item or a whole scene through a QPainter and writes the result as a raster
 * image or an SVG file. The constructors take the picture size from the source's rectangle in the
 * scene, and render() maps that source onto the target it is given. toImage() supplies a painter
 * on a QImage and the SVG exporter one on a QSvgGenerator, so both share the background, the
 * antialiasing and the temporary relayout of widgets.
 */
#include "plotkit/exporters.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QPainter>
#include <QSvgGenerator>

#include "plotkit/graphics_object.h"
#include "plotkit/plotkit.h"

namespace plotkit {

ImageExporter::ImageExporter(QGraphicsItem* item) : item_(item)
{
    if (item != nullptr)
        size_ = item->sceneBoundingRect().size().toSize();
}

ImageExporter::ImageExporter(QGraphicsScene* scene) : scene_(scene)
{
    if (scene != nullptr)
        size_ = scene->sceneRect().size().toSize();
}

void ImageExporter::render(QPainter* painter, const QRectF& target) const
{
    QGraphicsScene* scene = item_ != nullptr ? item_->scene() : scene_;
    if (scene == nullptr)
        throw Error(QCoreApplication::translate("Program", "Only an item in a scene can be exported"));
    painter->setRenderHint(QPainter::Antialiasing, config_options().antialias);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->fillRect(target, config_options().background);
    if (item_ == nullptr) {
        scene->render(painter, target, scene->sceneRect(), Qt::IgnoreAspectRatio);
        return;
    }
    auto* widget = dynamic_cast<QGraphicsWidget*>(item_);
    if (widget == nullptr) {
        scene->render(painter, target, item_->sceneBoundingRect(), Qt::IgnoreAspectRatio);
        return;
    }
    // Lay the widget out at the target size over the scale, render it enlarged and put it back.
    const QRectF old_geometry = widget->geometry();
    auto lay_out = [widget](const QRectF& geometry) {
        widget->setGeometry(geometry);
        settle_layout(widget);
    };
    // For an 800 x 600 target and a scale of 2 the widget is laid out at 400 x 300 and then drawn
    // twice as large.
    lay_out(QRectF(old_geometry.topLeft(), target.size() / scale_));
    // The source is read back from the widget, since setGeometry() keeps it within its minimum and
    // maximum size.
    scene->render(painter, target, widget->mapRectToScene(widget->rect()), Qt::IgnoreAspectRatio);
    lay_out(old_geometry);
}

QImage ImageExporter::toImage() const
{
    QImage image(size_, QImage::Format_ARGB32_Premultiplied);
    image.fill(config_options().background);
    QPainter painter(&image);
    render(&painter, QRectF(QPointF(0, 0), QSizeF(size_)));
    painter.end();
    return image;
}

bool ImageExporter::save(const QString& path) const
{
    return toImage().save(path);
}

bool SvgExporter::save(const QString& path) const
{
    const QSize size = image_.size();
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    // Opening the output happens here, so a path that cannot be written ends in false before
    // anything is rendered.
    if (!painter.begin(&generator))
        return false;
    image_.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return painter.end();
}

}  // namespace plotkit
