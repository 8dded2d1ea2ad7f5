#pragma once

// The crop view: a picture that the user moves, scales and turns under a fixed frame of the
// diagram picture's size (496 x 377), or sees stretched onto the frame in fit mode. The view
// keeps the placement, from which the cropper dialog makes the diagram picture.

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QImage>
#include <QPoint>
#include <QTransform>

#include <functional>
#include <optional>

namespace tervalis {

// The crop frame: a blue outline over (0, 0, 496, 377), above every picture (z 100).
class SelectionRectangle : public QGraphicsRectItem {
public:
    explicit SelectionRectangle(QGraphicsItem* parent = nullptr);
};

// The movable picture. In a scene its positions are rounded to whole units and each proposed
// one is reported to position_signal before it is taken.
class DraggableImage : public QGraphicsPixmapItem {
public:
    explicit DraggableImage(const QPixmap& pixmap, QGraphicsItem* parent = nullptr);

    // Set by the view; empty sends nothing.
    std::function<void(int x, int y)> position_signal;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};

class ImageCropperView : public QGraphicsView {
    Q_OBJECT

public:
    explicit ImageCropperView(QWidget* parent = nullptr);

    // Shows a picture afresh at (0, 0), rotation 0 and scale 1, or none; fit mode keeps its
    // flag but the movable picture is shown.
    void set_image(const std::optional<QImage>& image);
    // The operations below act on a picture and do nothing without one.
    void change_image_scale(double scale);
    void set_image_rotation(int angle);
    // Adds to the angle; a sum above 360 loses 360 once, one below 0 gains 360 once.
    void change_image_rotation(int angle_change);
    void flip_image();
    void toggle_fit_image(bool enabled);
    void reset_image();

    // Truncated toward zero; (0, 0), 0 and 1.0 without a picture.
    QPoint image_position() const;
    int image_rotation() const;
    double image_scale() const;

    bool fit_enabled() const { return fit_enabled_; }
    DraggableImage* image_item() const { return image_item_; }
    QGraphicsPixmapItem* fit_image_item() const { return fit_image_item_; }
    const std::optional<QTransform>& image_transform() const { return image_transform_; }
    SelectionRectangle* cropping_border() const { return cropping_border_; }

signals:
    void position_changed_signal(int x, int y);
    void rotation_changed_signal(int angle);
    void scale_changed_signal();
    void zoom_changed_signal();

protected:
    // Ctrl zooms the view, Shift scales the picture; the event then goes on to the base view.
    void wheelEvent(QWheelEvent* event) override;

private:
    bool fit_enabled_ = false;
    DraggableImage* image_item_ = nullptr;
    QGraphicsPixmapItem* fit_image_item_ = nullptr;
    std::optional<QTransform> image_transform_;
    SelectionRectangle* cropping_border_;
};

}  // namespace tervalis
