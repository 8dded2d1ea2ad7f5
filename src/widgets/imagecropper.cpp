/*
 * Places a picture under a fixed frame by changing the scene item's position, rotation and
 * transform. A loaded picture is two items, made and deleted together: the movable one and a copy
 * stretched to the frame, and toggle_fit_image shows one of them. The getters read the placement
 * back from the movable item, so no second record of it has to be kept in step. Dragging reports
 * through the item's callback, which the view passes on as its own signal.
 */
#include "widgets/imagecropper.h"

#include "api/database/base/values.h"
#include "utils/imageconversion.h"
#include "widgets/wheelstep.h"

#include <QGraphicsScene>
#include <QPen>

#include <cmath>

namespace tervalis {

SelectionRectangle::SelectionRectangle(QGraphicsItem* parent) : QGraphicsRectItem(parent)
{
    setPen(QColor(QStringLiteral("blue")));
    setZValue(100);
    setRect(0.0, 0.0, image_width, image_height);
}

DraggableImage::DraggableImage(const QPixmap& pixmap, QGraphicsItem* parent) : QGraphicsPixmapItem(pixmap, parent)
{
    setFlag(ItemIsMovable);
    // Without this flag Qt doesn't call itemChange for a move, and positions would be neither
    // rounded nor reported.
    setFlag(ItemSendsGeometryChanges);
}

QVariant DraggableImage::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change != ItemPositionChange || !scene())
        return QGraphicsPixmapItem::itemChange(change, value);
    // Rounds to the nearest unit: (10.6, 3.2) is reported and taken as (11, 3). The report goes
    // out before the item moves, so image_position() still gives the old place to a listener that
    // asks then.
    const QPoint position = value.toPointF().toPoint();
    if (position_signal)
        position_signal(position.x(), position.y());
    return QGraphicsPixmapItem::itemChange(change, QPointF(position));
}

ImageCropperView::ImageCropperView(QWidget* parent) : QGraphicsView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    auto* cropper_scene = new QGraphicsScene(this);
    setScene(cropper_scene);
    cropping_border_ = new SelectionRectangle();
    cropper_scene->addItem(cropping_border_);
    // The frame widened by a quarter of its size on every side.
    cropper_scene->setSceneRect(-124.0, -94.25, 744.0, 565.5);
}

void ImageCropperView::set_image(const std::optional<QImage>& image)
{
    delete image_item_;  // an item leaves its scene when it is destroyed
    image_item_ = nullptr;
    delete fit_image_item_;
    fit_image_item_ = nullptr;
    image_transform_.reset();
    // Sent before the check below, so that listeners are reset when the picture is taken away too.
    emit rotation_changed_signal(0);
    emit position_changed_signal(0, 0);
    emit scale_changed_signal();
    if (!image || image->isNull())
        return;
    const QPixmap pixmap = pil2pixmap(*image);
    // Both shown smoothly: a photo is usually scaled far down, and a nearest-pixel preview of it
    // would look broken.
    const QPixmap fit_pixmap = pixmap.scaled(image_width, image_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image_item_ = new DraggableImage(pixmap);
    image_item_->setTransformationMode(Qt::SmoothTransformation);
    image_item_->position_signal = [this](int x, int y) { emit position_changed_signal(x, y); };
    scene()->addItem(image_item_);
    image_transform_ = image_item_->transform();
    fit_image_item_ = new QGraphicsPixmapItem(fit_pixmap);
    fit_image_item_->setVisible(false);
    scene()->addItem(fit_image_item_);
}

void ImageCropperView::change_image_scale(double scale)
{
    // Multiplies the scale already there: 1.1 applied twice gives 1.21. No signal is sent from
    // here; wheelEvent sends it after the call.
    if (image_item_)
        image_item_->setTransform(image_item_->transform().scale(scale, scale));
}

void ImageCropperView::set_image_rotation(int angle)
{
    if (!image_item_)
        return;
    image_item_->setRotation(angle);
    emit rotation_changed_signal(angle);
}

void ImageCropperView::change_image_rotation(int angle_change)
{
    if (!image_item_)
        return;
    // 350 + 20 = 370 becomes 10, and 10 - 30 = -20 becomes 340; sums of exactly 0 and 360 stay as
    // they are.
    int result = image_rotation() + angle_change;
    if (result > 360)
        result -= 360;
    else if (result < 0)
        result += 360;
    set_image_rotation(result);
}

void ImageCropperView::flip_image() {}

void ImageCropperView::toggle_fit_image(bool enabled)
{
    // Kept even without a picture. One check then covers both items, since neither exists without
    // the other.
    fit_enabled_ = enabled;
    if (!image_item_)
        return;
    image_item_->setVisible(!enabled);
    fit_image_item_->setVisible(enabled);
}

void ImageCropperView::reset_image()
{
    if (!image_item_)
        return;
    image_item_->setPos(QPoint(0, 0));
    set_image_rotation(0);
    image_item_->setTransform(image_transform_.value_or(QTransform()));
}

QPoint ImageCropperView::image_position() const
{
    if (!image_item_)
        return QPoint(0, 0);
    const QPointF p = image_item_->pos();
    return QPoint(int(std::trunc(p.x())), int(std::trunc(p.y())));
}

int ImageCropperView::image_rotation() const
{
    return image_item_ ? int(std::trunc(image_item_->rotation())) : 0;
}

double ImageCropperView::image_scale() const
{
    // Rotation is held by the item apart from its transform, so m11 is the scale alone at any
    // angle.
    return image_item_ ? image_item_->transform().m11() : 1.0;
}

void ImageCropperView::wheelEvent(QWheelEvent* event)
{
    const double factor = wheel_step(*event);
    // Ctrl wins when both keys are held. It changes the view's own transform, so the picture's
    // placement under the frame stays the same.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        scale(factor, factor);
        emit zoom_changed_signal();
    } else if (event->modifiers().testFlag(Qt::ShiftModifier) && image_item_) {
        change_image_scale(factor);
        emit scale_changed_signal();
    }
    QGraphicsView::wheelEvent(event);
}

}  // namespace tervalis
