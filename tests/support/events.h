#pragma once

// Input events built for widget tests, and a count of the event loop's turns. Header-only: GUI
// tests include it.

#include <QTimer>
#include <QWheelEvent>

namespace tervalis::testing {

// One turn of the wheel by `angle` (eighths of a degree) at (50, 50) of the receiver.
inline QWheelEvent wheel_event(QPoint angle, Qt::KeyboardModifiers modifiers)
{
    return QWheelEvent(QPointF(50, 50), QPointF(50, 50), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                       false);
}

// How often the waiting events were let through since it was made: a timer of no interval fires
// once each time they are.
class EventsLetThrough {
public:
    EventsLetThrough()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++count_; });
        timer_.start(0);
    }
    EventsLetThrough(const EventsLetThrough&) = delete;
    EventsLetThrough& operator=(const EventsLetThrough&) = delete;

    int count() const { return count_; }

private:
    QTimer timer_;
    int count_ = 0;
};

}  // namespace tervalis::testing
