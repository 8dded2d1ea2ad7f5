/*
 * Builds the mouse events and gives their handlers empty defaults. One hover event passes from
 * item to item through setCurrentItem; on the way acceptDrags records which item claims the drags
 * of a button, and dragClaimant reads the result.
 */
#include "plotkit/events.h"

namespace plotkit {

MouseClickEvent::MouseClickEvent(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                 bool double_click, const QPointF& scene_pos,
                                 const QPointF& screen_pos)
    : button_(button), modifiers_(modifiers), double_(double_click), scene_pos_(scene_pos),
      screen_pos_(screen_pos)
{
}

HoverEvent::HoverEvent(const QPointF& scene_pos, const QPointF& last_scene_pos,
                       Qt::KeyboardModifiers modifiers, bool exit)
    : scene_pos_(scene_pos), last_scene_pos_(last_scene_pos), modifiers_(modifiers), exit_(exit)
{
}

// Refused on an exit event or without a current item. The first claim for a button stands: its
// holder may ask again and gets true, another item gets false.
bool HoverEvent::acceptDrags(Qt::MouseButton button)
{
    if (exit_ || currentItem() == nullptr)
        return false;
    const auto found = drag_claims_.find(button);
    if (found == drag_claims_.end()) {
        drag_claims_[button] = currentItem();
        return true;
    }
    return found->second == currentItem();
}

// The enter flag is set per item, since one event can enter one item and merely move over another.
// The base version, hidden here, would leave the flag as it was.
void HoverEvent::setCurrentItem(QGraphicsItem* item, bool enter)
{
    ItemEvent::setCurrentItem(item);
    enter_ = enter;
}

QGraphicsItem* HoverEvent::dragClaimant(Qt::MouseButton button) const
{
    const auto found = drag_claims_.find(button);
    return found == drag_claims_.end() ? nullptr : found->second;
}

MouseDragEvent::MouseDragEvent(Qt::MouseButton button, Qt::MouseButtons buttons,
                               Qt::KeyboardModifiers modifiers, const QPointF& scene_pos,
                               const QPointF& last_scene_pos, const QPointF& button_down_scene_pos,
                               bool start, bool finish)
    : button_(button), buttons_(buttons), modifiers_(modifiers), scene_pos_(scene_pos),
      last_scene_pos_(last_scene_pos), button_down_scene_pos_(button_down_scene_pos),
      start_(start), finish_(finish)
{
}

void EventTarget::mouseClickEvent(MouseClickEvent*) {}
void EventTarget::hoverEvent(HoverEvent*) {}
void EventTarget::mouseDragEvent(MouseDragEvent*) {}

}  // namespace plotkit
