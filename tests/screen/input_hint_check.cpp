// On a real X server: the note a number box shows for a refused character lies over the box below
// it, and the pointer there must be in the form's window, not the note's, so that a click reaches
// the box below. Exits 0 when it is, 1 when the note takes the pointer or is missing.
//   input_hint_check   (DISPLAY set, run with QT_QPA_PLATFORM=xcb)

#include "widgets/inputhint.h"
#include "widgets/numberentry.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <X11/Xlib.h>

#include <cstdio>
#include <memory>

namespace {

// The top-level window under the point, as the server delivers a click there.
Window window_at(Display* display, const QPoint& at)
{
    const Window root = DefaultRootWindow(display);
    XWarpPointer(display, None, root, 0, 0, 0, 0, at.x(), at.y());
    XSync(display, False);
    Window pointer_root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, root, &pointer_root, &child, &root_x, &root_y, &x, &y, &mask);
    return child;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    if (!connection) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new tervalis::DecimalSpinBox;
    auto* second = new tervalis::DecimalSpinBox;
    layout->addWidget(first);
    layout->addWidget(second);
    form.setGeometry(100, 100, 400, form.sizeHint().height());
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the form is not shown\n");
        return 1;
    }
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("5x"));
    QTest::qWait(200);
    const QLabel* note = tervalis::shown_input_hint();
    if (note == nullptr) {
        std::fprintf(stderr, "no note for a refused character\n");
        return 1;
    }
    const QPoint over = note->geometry().center();
    if (!QRect(second->mapToGlobal(QPoint(0, 0)), second->size()).contains(over)) {
        std::fprintf(stderr, "the note (%d,%d %dx%d) does not lie over the box below\n", note->x(), note->y(),
                     note->width(), note->height());
        return 1;
    }
    const Window under = window_at(connection.get(), over);
    if (under != Window(form.winId())) {
        std::fprintf(stderr, "the note takes the pointer over the box below (window 0x%lx, not the form's 0x%lx)\n",
                     under, static_cast<unsigned long>(form.winId()));
        return 1;
    }
    std::printf("the pointer over the note is in the form's window\n");
    return 0;
}
