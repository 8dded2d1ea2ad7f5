#pragma once

#include <QWheelEvent>

namespace tervalis {

// The factor of one wheel step: 1.02 turned up, 0.98 otherwise. Each event is one step,
// whatever the size of its delta. With Shift held a vertical delta of 0 falls back to the
// horizontal one, since some systems deliver Shift+wheel as a horizontal turn.
inline double wheel_step(const QWheelEvent& event)
{
    int delta = event.angleDelta().y();
    if (delta == 0 && event.modifiers().testFlag(Qt::ShiftModifier))
        delta = event.angleDelta().x();
    return delta > 0 ? 1.02 : 0.98;
}

}  // namespace tervalis
