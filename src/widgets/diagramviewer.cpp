/*
 * Draws a diagram picture with its placed points and lets them be dragged. A drag reaches
 * itemChange of the marker or label, which checks and rounds the proposed position; once the item
 * has moved, its callback makes DiagramField redraw the joining line and emit moved_signal, which
 * the viewer passes on as item_moved_signal. The items belong to their DiagramField, held by
 * shared pointers, while the scene only displays them, so they must leave the scene before it is
 * destroyed. The picture, in contrast, belongs to the scene while it is shown.
 */
#include "widgets/diagramviewer.h"

#include "api/database/base/values.h"
#include "utils/error.h"
#include "utils/imageconversion.h"
#include "utils/log.h"
#include "widgets/wheelstep.h"

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

#include <array>
#include <cmath>
#include <iterator>
#include <utility>

namespace tervalis {
namespace {

QColor with_alpha(const char* name, int alpha)
{
    QColor color(QString::fromLatin1(name));
    color.setAlpha(alpha);
    return color;
}

// Item positions are kept on whole pixels, rounded as QPointF::toPoint rounds.
QPointF rounded(const QVariant& value)
{
    return QPointF(value.toPointF().toPoint());
}

// Cuts toward zero, so 12.9 gives 12 and -0.5 gives 0, unlike the rounding used for moves.
QPoint truncated(const QPointF& p)
{
    return QPoint(int(std::trunc(p.x())), int(std::trunc(p.y())));
}

// The held look: an opaque accent dot in `rect`, the item's own colours at held_alpha above it.
int draw_held_dot(QPainter* painter, bool moving, const QRectF& rect)
{
    // The returned alpha is meant for everything the caller draws next: 255 at rest, held_alpha
    // over the dot.
    if (!moving)
        return 255;
    const QColor accent(QString::fromLatin1(diagram_palette::accent));
    painter->setPen(accent);
    painter->setBrush(accent);
    painter->drawEllipse(rect);
    return diagram_palette::held_alpha;
}

void set_item_colours(QPainter* painter, bool selected, int alpha)
{
    painter->setPen(with_alpha(selected ? diagram_palette::selection : diagram_palette::accent, alpha));
    painter->setBrush(with_alpha(diagram_palette::fill, alpha));
}

// Qt sends position changes to itemChange only with ItemSendsGeometryChanges set; without it a
// move would be neither checked nor reported. Selecting works in read-only viewers too.
void set_editing_flags(QGraphicsItem& item, bool editing_enabled)
{
    if (editing_enabled) {
        item.setFlag(QGraphicsItem::ItemIsMovable, true);
        item.setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    }
    item.setFlag(QGraphicsItem::ItemIsSelectable, true);
}

// A proposed position of a marker or label in a scene: refused as a whole outside the scene
// rectangle (edges inside), otherwise rounded.
QVariant checked_move(const QGraphicsItem& item, const QVariant& value)
{
    // Returning the present position cancels the move on both axes: in a scene of 496 x 377, (496,
    // 100) is accepted, while (497, 100) leaves the item where it was instead of sliding it along
    // the edge. The items have no parent in the viewer, so their positions are scene coordinates.
    if (item.scene() && !item.scene()->sceneRect().contains(value.toPointF()))
        return item.pos();
    return rounded(value);
}

// Called once the item stands at its new position, so that the line follows it at once; a move
// refused or rounded back onto the old position never gets here.
void report_move(const std::function<void()>& pos_changed_func)
{
    if (pos_changed_func)
        pos_changed_func();
}

}  // namespace

QImage direction_icon(int direction)
{
    static std::array<QImage, std::size(direction_icons)> icons;
    static std::array<bool, std::size(direction_icons)> reported{};
    // Covers codes outside the table as well as the entry that has no icon.
    if (direction < 0 || direction >= int(icons.size()) || !direction_icons[direction])
        return QImage();
    QImage& icon = icons[size_t(direction)];
    if (icon.isNull()) {  // a missing file is tried again, which costs little
        const QString reference = QString::fromLatin1(direction_icons[direction]);
        icon = QImage(reference);
        // The exchange sets the flag as it reads it, so each icon's failure is logged once
        // although loading is tried at every call.
        if (icon.isNull() && !std::exchange(reported[size_t(direction)], true))
            log::warning(QCoreApplication::translate("Logging", "The icon %1 cannot be loaded").arg(reference));
    }
    return icon;
}

// GraphicsFieldItem

const QFont& GraphicsFieldItem::diagram_font()
{
    // Built at the first call, not at program start, as fonts need the running QGuiApplication.
    static const QFont font = [] {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(16);
        return f;
    }();
    return font;
}

const QFontMetricsF& GraphicsFieldItem::diagram_font_metrics()
{
    static const QFontMetricsF metrics(diagram_font());
    return metrics;
}

GraphicsFieldItem::GraphicsFieldItem(const QString& name, int /*point_type*/, int direction, bool editing_enabled,
                                     QGraphicsItem* parent)
    : QGraphicsItem(parent), editing_enabled_(editing_enabled)
{
    set_editing_flags(*this, editing_enabled_);
    direction_icon_ = direction_icon(direction);
    // Must be set before set_text, which compares the label box with it.
    pellix_rect_ = QRectF(-pellix_field_size / 2.0, -pellix_field_size / 2.0, pellix_field_size, pellix_field_size);
    set_text(name);
}

void GraphicsFieldItem::set_text(const QString& name)
{
    text_ = name;
    const double text_width = diagram_font_metrics().horizontalAdvance(text_);
    const double rect_width = 4 * spacing + icon_size + text_width;
    const double half_width = rect_width / 2;
    const double icon_y = (field_height - icon_size) / 2.0 - field_height / 2.0;
    icon_direction_rect_ = QRectF(spacing - half_width, icon_y, icon_size, icon_size);
    text_pos_ = QPointF(3 * spacing + icon_size - half_width, 6);
    // The scene has to be told before boundingRect changes, or its index keeps the old area and
    // leaves traces of it on screen.
    prepareGeometryChange();
    basic_rect_ = QRectF(-half_width, -field_height / 2.0, rect_width, field_height);
    combined_rect_ = basic_rect_;
    // The combined box covers both the label and the held dot. An empty text gives a box 23 wide,
    // which grows to the dot's 27; the height always grows, from 21 to 27. setLeft moves only the
    // left edge, so the width has to be set after it.
    if (combined_rect_.width() < pellix_rect_.width()) {
        combined_rect_.setLeft(pellix_rect_.left());
        combined_rect_.setWidth(pellix_rect_.width());
    }
    if (combined_rect_.height() < pellix_rect_.height()) {
        combined_rect_.setTop(pellix_rect_.top());
        combined_rect_.setHeight(pellix_rect_.height());
    }
    rect_ = basic_rect_;
}

void GraphicsFieldItem::update_frame(const QString& name, int /*point_type*/, int direction)
{
    direction_icon_ = direction_icon(direction);
    set_text(name);
    // Needed even if the text keeps its width, since the icon may have changed.
    update(boundingRect());
}

QRectF GraphicsFieldItem::boundingRect() const
{
    return rect_;
}

void GraphicsFieldItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const int alpha = draw_held_dot(painter, moving_, pellix_rect_);
    set_item_colours(painter, isSelected(), alpha);
    painter->drawRoundedRect(basic_rect_, 3, 3);
    // While held, the label shows just the dot and the translucent box, without icon and text, so
    // the picture below stays visible.
    if (moving_)
        return;
    painter->setPen(with_alpha(diagram_palette::accent, alpha));
    // An empty brush draws only the outline, which keeps the fill of the label box.
    painter->setBrush(QBrush());
    painter->drawRoundedRect(icon_direction_rect_, 1, 1);
    painter->setPen(with_alpha(diagram_palette::text, alpha));
    if (!direction_icon_.isNull()) {
        // The icon files are larger than the box: scale them down smoothly.
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(icon_direction_rect_, direction_icon_);
        painter->restore();
    }
    painter->setFont(diagram_font());
    painter->drawText(text_pos_, text_);
}

QVariant GraphicsFieldItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Outside a scene a position is taken as given, neither rounded nor reported; the marker
    // differs in this.
    if (!scene())
        return QGraphicsItem::itemChange(change, value);
    // This change arrives before the move, and the value returned becomes the position.
    // ItemPositionHasChanged follows once the item stands there, so pos() is then up to date for
    // the line.
    if (change == ItemPositionChange)
        return QGraphicsItem::itemChange(change, checked_move(*this, value));
    if (change == ItemPositionHasChanged)
        report_move(pos_changed_func);
    return QGraphicsItem::itemChange(change, value);
}

void GraphicsFieldItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // In a read-only viewer the item can still be selected by the press but never takes the held
    // look.
    moving_ = editing_enabled_;
    QGraphicsItem::mousePressEvent(event);
    if (editing_enabled_) {
        // The dot is 27 high and the box 21, so the bounds must grow or the dot would be cut off.
        prepareGeometryChange();
        rect_ = combined_rect_;
    }
}

void GraphicsFieldItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    moving_ = false;
    QGraphicsItem::mouseReleaseEvent(event);
    if (editing_enabled_) {
        // Comes before the bounds shrink, so that the area of the dot is still included in the
        // repaint and the dot is erased.
        update();
        prepareGeometryChange();
        rect_ = basic_rect_;
    }
}

// GraphicsPointItem

GraphicsPointItem::GraphicsPointItem(bool editing_enabled, QGraphicsItem* parent)
    : QGraphicsItem(parent), editing_enabled_(editing_enabled)
{
    set_editing_flags(*this, editing_enabled_);
    pellix_rect_ = QRectF(-pellix_point_size / 2.0, -pellix_point_size / 2.0, pellix_point_size, pellix_point_size);
}

QRectF GraphicsPointItem::boundingRect() const
{
    // The dot of 7 pixels lies well within these bounds, so unlike the label the marker keeps them
    // while held.
    return QRectF(-8, -8, 16, 16);
}

void GraphicsPointItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const int alpha = draw_held_dot(painter, moving_, pellix_rect_);
    set_item_colours(painter, isSelected(), alpha);
    painter->drawEllipse(QRect(-8, -8, 16, 16));
}

QVariant GraphicsPointItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemPositionChange)
        return QGraphicsItem::itemChange(change, checked_move(*this, value));
    if (change == ItemPositionHasChanged)
        report_move(pos_changed_func);
    return QGraphicsItem::itemChange(change, value);
}

void GraphicsPointItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    moving_ = editing_enabled_;
    QGraphicsItem::mousePressEvent(event);
}

void GraphicsPointItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    moving_ = false;
    QGraphicsItem::mouseReleaseEvent(event);
    // The bounds stay the same, so the change of look needs its own repaint.
    if (editing_enabled_)
        update();
}

// DiagramField

DiagramField::DiagramField(QPoint point_pos, QPoint field_pos, const QString& name, int point_type, int direction,
                           bool editing_enabled)
    : point_object_(std::make_unique<GraphicsPointItem>(editing_enabled)),
      frame_object_(std::make_unique<GraphicsFieldItem>(name, point_type, direction, editing_enabled)),
      line_object_(std::make_unique<QGraphicsLineItem>())
{
    point_object_->setZValue(3);
    // Both positions are set before their callbacks. The marker reports moves even outside a
    // scene, and a callback already in place would join the line to a label not yet positioned.
    point_object_->setPos(point_pos);
    point_object_->pos_changed_func = [this] { update_line(); };
    frame_object_->setZValue(4);
    frame_object_->setPos(field_pos);
    frame_object_->pos_changed_func = [this] { update_line(); };
    line_object_->setPen(QPen(QColor(QString::fromLatin1(diagram_palette::accent)), 3));
    line_object_->setZValue(2);
}

DiagramField::~DiagramField()
{
    // The callbacks hold a plain pointer to this field, so they are cut off before anything is
    // taken apart.
    point_object_->pos_changed_func = nullptr;
    frame_object_->pos_changed_func = nullptr;
    // A scene deletes the items it still holds, and these are owned by the unique pointers, so
    // they are removed first. Items that a viewer has already taken out have no scene and are
    // skipped.
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(line_object_.get()),
                                static_cast<QGraphicsItem*>(frame_object_.get()),
                                static_cast<QGraphicsItem*>(point_object_.get())})
        if (QGraphicsScene* scene = item->scene())
            scene->removeItem(item);
}

void DiagramField::update_line()
{
    // The line item sits at the marker and its end is relative to it: marker (100, 50) and label
    // (140, 30) give a line from (0, 0) to (40, -20).
    const QPointF p = point_object_->pos();
    line_object_->setPos(p);
    const QPointF f = frame_object_->pos();
    line_object_->setLine(0, 0, f.x() - p.x(), f.y() - p.y());
    emit moved_signal();
}

QPoint DiagramField::point_pos() const
{
    return truncated(point_object_->pos());
}

QPoint DiagramField::field_pos() const
{
    return truncated(frame_object_->pos());
}

// DiagramViewer

DiagramViewer::DiagramViewer(bool editing_enabled, QWidget* parent)
    : QGraphicsView(parent), editing_enabled_(editing_enabled)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    auto* diagram_scene = new QGraphicsScene(this);
    // A fixed rectangle does not grow with the items; it is also the limit that checked_move holds
    // them to.
    diagram_scene->setSceneRect(QRectF(0, 0, image_width, image_height));
    setScene(diagram_scene);
    connect(diagram_scene, &QGraphicsScene::selectionChanged, this, &DiagramViewer::selection_changed);
}

// The picture item is left in the scene, which deletes it. The scene is a child of this view and
// goes later, in the base class destructor.
DiagramViewer::~DiagramViewer()
{
    // The fields own their items: the scene must not delete them.
    for (const std::shared_ptr<DiagramField>& field : fields_)
        for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(field->line_object()),
                                    static_cast<QGraphicsItem*>(field->frame_object()),
                                    static_cast<QGraphicsItem*>(field->point_object())})
            scene()->removeItem(item);
}

void DiagramViewer::set_image(const QImage& image)
{
    remove_image();
    const QPixmap pixmap = pil2pixmap(image);
    // Keeps the default z value 0, so it lies below lines, markers and labels even if they were
    // added earlier. addItem makes the scene its owner.
    image_item_ = new QGraphicsPixmapItem(pixmap);
    scene()->addItem(image_item_);
}

std::shared_ptr<DiagramField> DiagramViewer::add_field(QPoint point_pos, QPoint field_pos, const QString& name,
                                                       int point_type, int direction)
{
    auto field = std::make_shared<DiagramField>(point_pos, field_pos, name, point_type, direction, editing_enabled_);
    scene()->addItem(field->line_object());
    scene()->addItem(field->frame_object());
    scene()->addItem(field->point_object());
    // Draws the line before the signal is connected; the other way round, adding a field would be
    // announced as a move.
    field->update_line();
    fields_.append(field);
    connect(field.get(), &DiagramField::moved_signal, this, &DiagramViewer::item_moved_signal);
    return field;
}

void DiagramViewer::remove_field(const std::shared_ptr<DiagramField>& field)
{
    if (!field || !fields_.contains(field))
        throw Error(QCoreApplication::translate("Program", "The field is not shown in this diagram viewer"));
    scene()->removeItem(field->line_object());
    scene()->removeItem(field->frame_object());
    scene()->removeItem(field->point_object());
    // Gives up only the viewer's share; the field is destroyed here unless someone else holds it.
    fields_.removeOne(field);
}

void DiagramViewer::clear()
{
    // remove_field shortens fields_, so the loop runs over a copy, which also keeps each field
    // alive during its removal.
    const QList<std::shared_ptr<DiagramField>> shown = fields_;
    for (const std::shared_ptr<DiagramField>& field : shown)
        remove_field(field);
    remove_image();
}

void DiagramViewer::selection_changed() {}

void DiagramViewer::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const double factor = wheel_step(*event);
    // Multiplies the present zoom: two steps of 1.02 give 1.0404, and a step in followed by a step
    // out gives 0.9996, not quite 1.
    scale(factor, factor);
    event->accept();
    emit scale_changed_signal();
}

void DiagramViewer::remove_image()
{
    if (!image_item_)
        return;
    // removeItem hands the ownership back, hence the delete. The pointer is then reset because
    // image_item() tells callers whether a picture is shown.
    scene()->removeItem(image_item_);
    delete image_item_;
    image_item_ = nullptr;
}

void DiagramViewerFit::resizeEvent(QResizeEvent* event)
{
    DiagramViewer::resizeEvent(event);
    // Fitting sets the scale anew, so a zoom made with the wheel is lost at the next resize.
    // Without a picture the view keeps its scale.
    if (image_item())
        fitInView(image_item(), Qt::KeepAspectRatio);
}

}  // namespace tervalis
