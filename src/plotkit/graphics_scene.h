#pragma once

#include <QGraphicsScene>
#include <QPointer>

#include <optional>
#include <vector>

#include "plotkit/events.h"

namespace plotkit {

// The scene of every plot view. It delivers the pointer to its items as click, hover and
// drag events (see events.h) instead of Qt's own mouse events:
// - a click goes to the items within click_radius of the pointer, topmost first, until one
//   accepts it; then sigMouseClicked reports it, accepted or not, for every click, single
//   or double;
// - a drag starts once the pointer has moved drag_distance pixels with a button held; it goes
//   to the item that claimed that button's drags in the last hover event, else to the items
//   under the press, topmost first, until one accepts the start;
// - while no button is held, every movement is a hover event.
// Items are hit in stacking order, so their z-values decide who comes first.
class GraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr double click_radius = 3;
    static constexpr double drag_distance = 4;

    explicit GraphicsScene(QObject* parent = nullptr);

    // The pointer left the view: every hovered item gets an exit event.
    void leave();

signals:
    void sigMouseClicked(plotkit::MouseClickEvent* event);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    struct Target {
        QPointer<QGraphicsObject> object;
        EventTarget* handler = nullptr;
        bool alive(const QGraphicsScene* scene) const;
    };
    struct Press {
        Qt::MouseButton button = Qt::NoButton;
        QPointF scene_pos;
        QPointF screen_pos;
        Qt::KeyboardModifiers modifiers;
        bool double_click = false;
    };

    std::vector<Target> targets_at(const QPointF& scene_pos) const;
    static std::optional<Target> target_of(QGraphicsItem* item);
    void dispatch_click(MouseClickEvent& event);
    void dispatch_hover(const QPointF& scene_pos, Qt::KeyboardModifiers modifiers);
    void start_drag(QGraphicsSceneMouseEvent* event);
    void continue_drag(QGraphicsSceneMouseEvent* event, bool finish);

    std::optional<Press> press_;
    bool dragging_ = false;
    Target drag_target_;
    QPointF last_drag_pos_;
    std::vector<Target> hovered_;
    std::map<Qt::MouseButton, QPointer<QGraphicsObject>> drag_claims_;
    QPointF last_hover_pos_;
};

}  // namespace plotkit
