#pragma once

// Input events built for widget tests, and a count of the event loop's turns. Header-only: GUI
// tests include it.

#include <QApplication>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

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

// While it lives, what happens in order, each noted once in a row: "painted", a paint of
// `window` (or of one of its children); "window", a progress window shown. `painted_first`, when
// given, is told whether it was painted before the first progress window showed.
class PaintsAndProgressWindows : public QObject {
public:
    explicit PaintsAndProgressWindows(QWidget* window, QWidget* painted_first = nullptr)
        : window_(window), painted_first_(painted_first)
    {
        qApp->installEventFilter(this);
    }
    ~PaintsAndProgressWindows() override { qApp->removeEventFilter(this); }

    void note(const QString& what)
    {
        if (seen.isEmpty() || seen.last() != what)
            seen.append(what);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget == painted_first_ && event->type() == QEvent::Paint &&
            !seen.contains(QStringLiteral("window")))
            first_painted = true;
        if (widget && event->type() == QEvent::Paint && widget->window() == window_)
            note(QStringLiteral("painted"));
        else if (widget && event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(widget))
            note(QStringLiteral("window"));
        return false;
    }

    QStringList seen;
    bool first_painted = false;

private:
    QWidget* window_;
    QWidget* painted_first_;
};

}  // namespace tervalis::testing
