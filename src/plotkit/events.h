#pragma once

#include <QGraphicsItem>
#include <QPointF>
#include <QPointer>

#include <map>

namespace plotkit {

// An event the scene hands to one item after another; positions are given in the
// coordinates of the item that has it now.
class ItemEvent {
public:
    void setCurrentItem(QGraphicsItem* item) { current_item_ = item; }
    QGraphicsItem* currentItem() const { return current_item_; }

protected:
    QPointF mapped(const QPointF& scene_pos) const
    {
        return current_item_ != nullptr ? current_item_->mapFromScene(scene_pos) : scene_pos;
    }

private:
    QGraphicsItem* current_item_ = nullptr;
};

// An item event that an item may accept, ending its delivery.
class AcceptableEvent : public ItemEvent {
public:
    void accept() { accepted_ = true; }
    void ignore() { accepted_ = false; }
    bool isAccepted() const { return accepted_; }

private:
    bool accepted_ = false;
};

// A click as the scene reports it: first to the items under the pointer, topmost first,
// until one accepts it, then to the scene's sigMouseClicked. It starts unaccepted.
class MouseClickEvent : public AcceptableEvent {
public:
    MouseClickEvent(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool double_click,
                    const QPointF& scene_pos, const QPointF& screen_pos);

    Qt::MouseButton button() const { return button_; }
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }
    bool isDouble() const { return double_; }
    QPointF scenePos() const { return scene_pos_; }
    QPointF screenPos() const { return screen_pos_; }
    QPointF pos() const { return mapped(scene_pos_); }

private:
    Qt::MouseButton button_;
    Qt::KeyboardModifiers modifiers_;
    bool double_;
    QPointF scene_pos_;
    QPointF screen_pos_;
};

// One pointer movement, offered to every item under the pointer, topmost first; items the
// pointer left get an exit event. The first item that asks for the drags of a button gets
// them; a later claim in the same event fails.
class HoverEvent : public ItemEvent {
public:
    HoverEvent(const QPointF& scene_pos, const QPointF& last_scene_pos,
               Qt::KeyboardModifiers modifiers, bool exit);

    bool isEnter() const { return enter_; }
    bool isExit() const { return exit_; }
    // Asks that a drag of `button` beginning before the next hover event goes to the
    // current item. True when it is granted.
    bool acceptDrags(Qt::MouseButton button);

    QPointF pos() const { return mapped(scene_pos_); }
    QPointF scenePos() const { return scene_pos_; }
    QPointF lastScenePos() const { return last_scene_pos_; }
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }

    void setCurrentItem(QGraphicsItem* item, bool enter);
    // The item granted the drags of `button`, or none.
    QGraphicsItem* dragClaimant(Qt::MouseButton button) const;

private:
    QPointF scene_pos_;
    QPointF last_scene_pos_;
    Qt::KeyboardModifiers modifiers_;
    bool exit_;
    bool enter_ = false;
    std::map<Qt::MouseButton, QGraphicsItem*> drag_claims_;
};

// One step of a drag, from its start (past a few pixels of movement) to its finish (the
// release). Delivered to the item that accepts the start, and then to that item alone.
class MouseDragEvent : public AcceptableEvent {
public:
    MouseDragEvent(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                   const QPointF& scene_pos, const QPointF& last_scene_pos,
                   const QPointF& button_down_scene_pos, bool start, bool finish);

    Qt::MouseButton button() const { return button_; }
    Qt::MouseButtons buttons() const { return buttons_; }
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }
    QPointF scenePos() const { return scene_pos_; }
    QPointF lastScenePos() const { return last_scene_pos_; }
    QPointF buttonDownScenePos() const { return button_down_scene_pos_; }
    QPointF pos() const { return mapped(scene_pos_); }
    QPointF lastPos() const { return mapped(last_scene_pos_); }
    QPointF buttonDownPos() const { return mapped(button_down_scene_pos_); }
    bool isStart() const { return start_; }
    bool isFinish() const { return finish_; }

private:
    Qt::MouseButton button_;
    Qt::MouseButtons buttons_;
    Qt::KeyboardModifiers modifiers_;
    QPointF scene_pos_;
    QPointF last_scene_pos_;
    QPointF button_down_scene_pos_;
    bool start_;
    bool finish_;
};

// The three handlers the scene calls on its items. The defaults leave every event unaccepted.
class EventTarget {
public:
    virtual ~EventTarget() = default;
    virtual void mouseClickEvent(MouseClickEvent* event);
    virtual void hoverEvent(HoverEvent* event);
    virtual void mouseDragEvent(MouseDragEvent* event);
};

}  // namespace plotkit
