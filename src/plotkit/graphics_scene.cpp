/*
 * Turns Qt's mouse events into click, hover and drag events for the items under the pointer. A
 * press only records the gesture; later moves turn it into a drag once the threshold is passed,
 * and a release without a drag makes it a click at the press position. Hover runs between gestures
 * and remembers which items were entered and who claimed each button's drags, which start_drag()
 * consults first. Handlers run inside guarded() and may delete or hide items, so targets are held
 * through QPointer and checked before delivery.
 */
#include "plotkit/graphics_scene.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <exception>

namespace plotkit {
namespace {

// Handlers run slots of the plot classes; nothing may leave a Qt event handler.
template <typename F>
void guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("plotkit: error in a scene event handler: %s", e.what());
    } catch (...) {
        qWarning("plotkit: unknown error in a scene event handler");
    }
}

}  // namespace

// Tested right before each delivery, because a handler called earlier in the same loop may have
// deleted, hidden, disabled or removed the item.
bool GraphicsScene::Target::alive(const QGraphicsScene* scene) const
{
    return !object.isNull() && object->scene() == scene && object->isVisible() &&
           object->isEnabled();
}

GraphicsScene::GraphicsScene(QObject* parent) : QGraphicsScene(parent)
{
    // Plot items move on every range change; a linear search beats keeping an index up to date.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

// Both sides are needed: the QGraphicsObject lets a QPointer notice deletion, the EventTarget
// receives the events. An item lacking either is passed over.
std::optional<GraphicsScene::Target> GraphicsScene::target_of(QGraphicsItem* item)
{
    QGraphicsObject* object = item->toGraphicsObject();
    auto* handler = dynamic_cast<EventTarget*>(item);
    if (object == nullptr || handler == nullptr)
        return std::nullopt;
    return Target{object, handler};
}

std::vector<GraphicsScene::Target> GraphicsScene::targets_at(const QPointF& scene_pos) const
{
    // The hit area is a square in scene coordinates: around (10, 10) with a radius of 3 it spans 7
    // to 13 on both axes.
    const QRectF area(scene_pos - QPointF(click_radius, click_radius),
                      QSizeF(2 * click_radius, 2 * click_radius));
    std::vector<Target> targets;
    for (QGraphicsItem* item : items(area, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (!item->isVisible() || !item->isEnabled())
            continue;
        if (auto target = target_of(item))
            targets.push_back(*target);
    }
    return targets;
}

void GraphicsScene::dispatch_click(MouseClickEvent& event)
{
    for (const Target& target : targets_at(event.scenePos())) {
        if (!target.alive(this))
            continue;
        event.setCurrentItem(target.object.data());
        target.handler->mouseClickEvent(&event);
        if (event.isAccepted())
            break;
    }
    // Listeners of the signal get the event with no current item, whether or not a handler
    // accepted it.
    event.setCurrentItem(nullptr);
    emit sigMouseClicked(&event);
}

void GraphicsScene::dispatch_hover(const QPointF& scene_pos, Qt::KeyboardModifiers modifiers)
{
    // Built before last_hover_pos_ is overwritten, since the event carries the previous position
    // as well as the new one.
    HoverEvent event(scene_pos, last_hover_pos_, modifiers, false);
    last_hover_pos_ = scene_pos;
    const std::vector<Target> now = targets_at(scene_pos);
    auto was_hovered = [this](const Target& target) {
        return std::any_of(hovered_.begin(), hovered_.end(),
                           [&](const Target& old) { return old.object == target.object; });
    };
    for (const Target& target : now) {
        if (!target.alive(this))
            continue;
        // The flag is true for an item that was not in the previous hover set, so hovered_ must
        // keep the old set until this loop is done.
        event.setCurrentItem(target.object.data(), !was_hovered(target));
        target.handler->hoverEvent(&event);
    }
    // The new set is stored before the exit events go out, and the loop runs over a local copy, so
    // a handler that leads back into the scene cannot invalidate the iteration.
    const std::vector<Target> before = std::exchange(hovered_, now);
    for (const Target& old : before) {
        const bool still = std::any_of(now.begin(), now.end(),
                                       [&](const Target& t) { return t.object == old.object; });
        // An exit needs only an object that still exists: an item that was hidden or disabled
        // while hovered is told as well.
        if (still || old.object.isNull())
            continue;
        HoverEvent exit(scene_pos, scene_pos, modifiers, true);
        exit.setCurrentItem(old.object.data(), false);
        old.handler->hoverEvent(&exit);
    }
    // Claims last for one hover event. A button that nobody claimed this time has no entry, and a
    // claimant deleted later leaves a null pointer that start_drag() skips.
    drag_claims_.clear();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (QGraphicsItem* claimant = event.dragClaimant(button))
            drag_claims_[button] = claimant->toGraphicsObject();
    }
}

void GraphicsScene::leave()
{
    guarded([&] {
        // Emptied before the handlers run, so the same items are not sent a second exit by a
        // nested call.
        const std::vector<Target> before = std::exchange(hovered_, {});
        drag_claims_.clear();
        for (const Target& old : before) {
            if (old.object.isNull())
                continue;
            HoverEvent exit(last_hover_pos_, last_hover_pos_, Qt::NoModifier, true);
            exit.setCurrentItem(old.object.data(), false);
            old.handler->hoverEvent(&exit);
        }
    });
}

void GraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (press_)
        return;  // a second button while one is held is not a gesture of its own
    press_ = Press{event->button(), event->scenePos(), event->screenPos(), event->modifiers(), false};
    dragging_ = false;
}

void GraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (press_)
        return;
    // A double click is delivered on the press. The true flag keeps the release from sending
    // another click, while a drag can still grow out of this press.
    press_ = Press{event->button(), event->scenePos(), event->screenPos(), event->modifiers(), true};
    dragging_ = false;
    guarded([&] {
        MouseClickEvent click(event->button(), event->modifiers(), true, event->scenePos(),
                              event->screenPos());
        dispatch_click(click);
    });
}

void GraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    guarded([&] {
        if (press_ && !(event->buttons() & press_->button)) {
            // The release went elsewhere (a menu's event loop took it): the gesture is over.
            if (dragging_)
                continue_drag(event, true);
            press_.reset();
            dragging_ = false;
            drag_target_ = Target{};
        }
        if (!press_) {
            // Buttons held without a recorded gesture produce no hover events.
            if (event->buttons() == Qt::NoButton)
                dispatch_hover(event->scenePos(), event->modifiers());
            return;
        }
        if (!dragging_) {
            // Measured in screen pixels, so the threshold does not depend on the view's zoom. The
            // Manhattan length adds both axes: 2 right and 2 down make 4 and start the drag.
            const QPointF moved = event->screenPos() - press_->screen_pos;
            if (moved.manhattanLength() < drag_distance)
                return;
            start_drag(event);
            return;
        }
        continue_drag(event, false);
    });
}

void GraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    // Releasing another button leaves the current gesture running.
    if (!press_ || event->button() != press_->button)
        return;
    // A copy, because a handler that runs its own event loop can let a move event reset press_
    // during the dispatch.
    const Press press = *press_;
    guarded([&] {
        if (dragging_) {
            continue_drag(event, true);
        } else if (!press.double_click) {
            MouseClickEvent click(press.button, press.modifiers, false, press.scene_pos,
                                  press.screen_pos);
            dispatch_click(click);
        }
    });
    // Done outside guarded(), so the gesture ends even when a handler throws.
    press_.reset();
    dragging_ = false;
    drag_target_ = Target{};
    // Items may have moved during the gesture, so hover state and drag claims are refreshed
    // without waiting for the next movement.
    guarded([&] {
        if (event->buttons() == Qt::NoButton)
            dispatch_hover(event->scenePos(), event->modifiers());
    });
}

void GraphicsScene::start_drag(QGraphicsSceneMouseEvent* event)
{
    // Set before any handler is asked: if nobody accepts, later moves go to continue_drag(), which
    // does nothing without a target, and the start is not offered again.
    dragging_ = true;
    drag_target_ = Target{};
    // The previous position is the press position too, so the first step includes the distance
    // covered before the threshold was reached.
    MouseDragEvent drag(press_->button, event->buttons(), event->modifiers(), event->scenePos(),
                        press_->scene_pos, press_->scene_pos, true, false);
    std::vector<Target> candidates;
    // The claimant is asked first, even when another item lies above it at the press.
    const auto claim = drag_claims_.find(press_->button);
    if (claim != drag_claims_.end() && !claim->second.isNull()) {
        if (auto target = target_of(claim->second.data()))
            candidates.push_back(*target);
    }
    for (const Target& target : targets_at(press_->scene_pos))
        candidates.push_back(target);
    for (const Target& target : candidates) {
        if (!target.alive(this))
            continue;
        drag.setCurrentItem(target.object.data());
        target.handler->mouseDragEvent(&drag);
        if (drag.isAccepted()) {
            drag_target_ = target;
            break;
        }
    }
    last_drag_pos_ = event->scenePos();
}

void GraphicsScene::continue_drag(QGraphicsSceneMouseEvent* event, bool finish)
{
    // Visibility is not required here: a target hidden or disabled in mid-drag still receives the
    // remaining steps and the finish.
    if (drag_target_.object.isNull() || drag_target_.object->scene() != this)
        return;
    MouseDragEvent drag(press_->button, event->buttons(), event->modifiers(), event->scenePos(),
                        last_drag_pos_, press_->scene_pos, false, finish);
    // Stored before the handler runs, so an exception there does not make the next step count this
    // movement twice.
    last_drag_pos_ = event->scenePos();
    drag.setCurrentItem(drag_target_.object.data());
    drag_target_.handler->mouseDragEvent(&drag);
}

}  // namespace plotkit
