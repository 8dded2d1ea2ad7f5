#include "widgets/exposed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace tervalis {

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

}  // namespace tervalis
