#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

class QGraphicsItem;
class QGraphicsScene;
class QPainter;

namespace plotkit {

// Renders an item of a scene (a plot item, a layout) or a whole scene as a picture. A graphics
// widget is laid out at the asked size divided by the scale for the moment of rendering, so axes
// and texts keep their pixel sizes times the scale; other items and scenes are scaled to fit. The
// size defaults to the present size, the scale to 1.
class ImageExporter {
public:
    explicit ImageExporter(QGraphicsItem* item);
    explicit ImageExporter(QGraphicsScene* scene);

    void setWidth(int width) { size_.setWidth(width); }
    void setHeight(int height) { size_.setHeight(height); }
    QSize size() const { return size_; }
    // Draws the widget laid out at size / scale enlarged by the scale; a scale not above 0 counts as 1.
    void setScale(double scale) { scale_ = scale > 0 ? scale : 1.0; }
    double scale() const { return scale_; }

    // Throws Error when the item is not in a scene.
    QImage toImage() const;
    // Saves in the format of the file's suffix; false when the file cannot be written.
    bool save(const QString& path) const;

    // Renders into `painter` over `target` (used for the SVG file too).
    void render(QPainter* painter, const QRectF& target) const;

private:
    QGraphicsItem* item_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    QSize size_;
    double scale_ = 1.0;
};

// Writes the same picture as an SVG file through QSvgGenerator.
class SvgExporter {
public:
    explicit SvgExporter(QGraphicsItem* item) : image_(item) {}
    explicit SvgExporter(QGraphicsScene* scene) : image_(scene) {}

    bool save(const QString& path) const;

private:
    ImageExporter image_;
};

}  // namespace plotkit
