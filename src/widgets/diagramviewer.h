#pragma once

// The diagram viewer and the items that show the points placed on a diagram picture: a
// marker where the point sits, a label box with the direction icon and the name, and the line
// joining them. Scene units are pixels of the 496 x 377 picture, origin at its top-left corner.

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsScene;

namespace tervalis {

// Icon references by direction code (RANDOM, VERTICAL, TRANSVERSE, AXIAL); RANDOM has none.
inline constexpr const char* direction_icons[] = {nullptr, "icon:arrow_downward.svg", "icon:arrow_back.svg",
                                                  "icon:close.svg"};

// The picture of a direction code, loaded once and shared; a null image for a code without an
// icon or an icon file that is missing.
QImage direction_icon(int direction);

// Fixed colours of the diagram items; they do not follow the theme.
namespace diagram_palette {
inline constexpr const char* accent = "#2979ff";
inline constexpr const char* selection = "#ff917c";
inline constexpr const char* fill = "#F5F5F5";
inline constexpr const char* text = "#3c3c3c";
inline constexpr int held_alpha = 100;
}  // namespace diagram_palette

// The label of a placed point, centred on its position. With editing enabled it is dragged
// within the scene rectangle on whole pixels, reporting each move to pos_changed_func once it
// stands at the new position.
class GraphicsFieldItem : public QGraphicsItem {
public:
    static constexpr int icon_size = 15;
    static constexpr int spacing = 2;
    static constexpr int field_height = 21;
    static constexpr int pellix_field_size = 27;

    // "Arial" at 16 pixels and its metrics, shared by every label (and the report's diagrams).
    static const QFont& diagram_font();
    static const QFontMetricsF& diagram_font_metrics();

    // `point_type` (a PointMeasureType value) changes nothing that is drawn.
    GraphicsFieldItem(const QString& name, int point_type, int direction, bool editing_enabled = false,
                      QGraphicsItem* parent = nullptr);

    void set_text(const QString& name);
    // New name and direction; the position stays and the callback is not called.
    void update_frame(const QString& name, int point_type, int direction);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

    bool editing_enabled() const { return editing_enabled_; }
    bool moving() const { return moving_; }
    const QString& text() const { return text_; }
    // Null for a direction without an icon.
    const QImage& direction_image() const { return direction_icon_; }
    const QRectF& pellix_rect() const { return pellix_rect_; }
    const QRectF& basic_rect() const { return basic_rect_; }
    const QRectF& combined_rect() const { return combined_rect_; }
    const QRectF& icon_direction_rect() const { return icon_direction_rect_; }
    const QPointF& text_pos() const { return text_pos_; }

    // Called after each move that changed the position while the item is in a scene; set by the
    // owner.
    std::function<void()> pos_changed_func;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool editing_enabled_;
    bool moving_ = false;
    QString text_;
    QImage direction_icon_;
    QRectF pellix_rect_;
    QRectF basic_rect_;
    QRectF combined_rect_;
    QRectF rect_;
    QRectF icon_direction_rect_;
    QPointF text_pos_;
};

// The circular marker of a placed point, 16 pixels across. With editing enabled it is dragged
// within the scene rectangle on whole pixels like the label; in no scene its positions are
// rounded and reported all the same.
class GraphicsPointItem : public QGraphicsItem {
public:
    static constexpr int pellix_point_size = 7;

    explicit GraphicsPointItem(bool editing_enabled = false, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

    bool editing_enabled() const { return editing_enabled_; }
    bool moving() const { return moving_; }
    const QRectF& pellix_rect() const { return pellix_rect_; }

    std::function<void()> pos_changed_func;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool moving_ = false;
    bool editing_enabled_;
    QRectF pellix_rect_;
};

// One placed point: marker (z 3), label (z 4) and the line joining them (z 2). The field owns
// its three items and takes them out of their scene when it goes, so a viewer and an editor
// may share it in either order of destruction.
class DiagramField : public QObject {
    Q_OBJECT

public:
    DiagramField(QPoint point_pos, QPoint field_pos, const QString& name, int point_type, int direction,
                 bool editing_enabled = false);
    ~DiagramField() override;

    GraphicsPointItem* point_object() const { return point_object_.get(); }
    GraphicsFieldItem* frame_object() const { return frame_object_.get(); }
    QGraphicsLineItem* line_object() const { return line_object_.get(); }

    // Joins the line to the marker and the label where they stand, then emits moved_signal.
    void update_line();

    // Positions in whole pixels, truncated toward zero.
    QPoint point_pos() const;
    QPoint field_pos() const;

signals:
    void moved_signal();

private:
    std::unique_ptr<GraphicsPointItem> point_object_;
    std::unique_ptr<GraphicsFieldItem> frame_object_;
    std::unique_ptr<QGraphicsLineItem> line_object_;
};

// The view of one diagram: the picture at the scene origin and the fields on it, in a scene
// of 496 x 377. Ctrl and the wheel zoom in steps of 1.02 and 0.98.
class DiagramViewer : public QGraphicsView {
    Q_OBJECT

public:
    explicit DiagramViewer(bool editing_enabled = false, QWidget* parent = nullptr);
    ~DiagramViewer() override;

    bool editing_enabled() const { return editing_enabled_; }
    // The picture shown, or nullptr.
    QGraphicsPixmapItem* image_item() const { return image_item_; }
    // Fields added and not removed, in order of addition.
    const QList<std::shared_ptr<DiagramField>>& fields() const { return fields_; }

    void set_image(const QImage& image);
    // Places a point; emits nothing. Later moves of its items emit item_moved_signal.
    std::shared_ptr<DiagramField> add_field(QPoint point_pos, QPoint field_pos, const QString& name, int point_type,
                                            int direction);
    // Takes the field's items out of the scene; the field stays usable for whoever holds it.
    // Throws Error for a field this viewer does not show.
    void remove_field(const std::shared_ptr<DiagramField>& field);
    // Removes every field, then the picture; the zoom stays.
    void clear();

public slots:
    void selection_changed();

signals:
    void item_moved_signal();
    void scale_changed_signal();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void remove_image();

    bool editing_enabled_;
    QGraphicsPixmapItem* image_item_ = nullptr;
    QList<std::shared_ptr<DiagramField>> fields_;
};

// A diagram viewer that fits the picture into its area at every resize.
class DiagramViewerFit : public DiagramViewer {
    Q_OBJECT

public:
    using DiagramViewer::DiagramViewer;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace tervalis
