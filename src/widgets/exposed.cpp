#include "widgets/exposed.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QRegion>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace tervalis {
namespace {

// Sees every window of the program close, a menu above all: the window is off the screen by the
// time its hide event comes, and a menu's entry runs after it.
class ClosingWindowFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType())
            if (const auto* window = static_cast<const QWidget*>(watched); window->isWindow())
                show_behind(*window, window->frameGeometry());
        return false;
    }

private:
    // The other windows' pictures of the area (global coordinates) go to the screen as they are;
    // one that waits to be painted again is painted when the event loop runs, as it would have been.
    // A window not on the screen yet has no picture to show.
    static void show_behind(const QWidget& closing, const QRect& area)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == &closing || !top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed())
                continue;
            QBackingStore* picture = top->backingStore();
            const QRect covered = QRect(top->mapFromGlobal(area.topLeft()), area.size()) & top->rect();
            if (picture && !picture->size().isEmpty() && !covered.isEmpty())
                picture->flush(QRegion(covered), top->windowHandle());
        }
    }
};

}  // namespace

void wait_until_exposed(QWidget& window, std::chrono::milliseconds most)
{
    const auto exposed = [&] { return window.windowHandle() && window.windowHandle()->isExposed(); };
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (exposed())
            break;
        QThread::msleep(5);
    } while (waited.elapsed() < most.count());
    window.repaint();
}

void paint_again(QWidget& window)
{
    // Marked first, they are painted with the window in one pass.
    for (QWidget* child : window.findChildren<QWidget*>())
        if (child->isVisible() && child->window() == &window)
            child->update();
    window.repaint();
}

void show_behind_closing_windows(QApplication& app)
{
    app.installEventFilter(new ClosingWindowFilter(&app));
}

}  // namespace tervalis
