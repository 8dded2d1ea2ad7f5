#pragma once

// Input events built for widget tests. Header-only: GUI tests include it.

#include <QWheelEvent>

namespace tervalis::testing {

// One turn of the wheel by `angle` (eighths of a degree) at (50, 50) of the receiver.
inline QWheelEvent wheel_event(QPoint angle, Qt::KeyboardModifiers modifiers)
{
    return QWheelEvent(QPointF(50, 50), QPointF(50, 50), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                       false);
}

}  // namespace tervalis::testing
