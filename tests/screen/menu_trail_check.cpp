// On a real X server, which keeps no picture of a window under another: while the entry chosen in
// a menu runs (a long work that lets no events through), the place the menu covered shows the
// window below it again, not the menu. The same for a question answered over the window. Exits 0
// when both do, 1 when the screen still shows what closed.
//   menu_trail_check   (DISPLAY set, run with QT_QPA_PLATFORM=xcb)

#include "widgets/exposed.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QColor below(20, 160, 60);

// The share of the screen's area (global coordinates) in the colour of the window below.
double share_below(Display* display, const QRect& area)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    const unsigned long colour = (unsigned long)(below.red()) << 16 | (unsigned long)(below.green()) << 8 |
                                 (unsigned long)(below.blue());
    long same = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            same += (XGetPixel(image, x, y) & 0xffffff) == colour;
    XDestroyImage(image);
    return double(same) / double(area.width() * area.height());
}

// Shows `widget` and waits until it is on the screen, painted; says so when it is not.
bool shown(QWidget& widget, const char* what)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        std::fprintf(stderr, "the %s is not shown\n", what);
        return false;
    }
    QTest::qWait(200);
    return true;
}

// Runs `close`, which closes `closing` and then, at once, calls `during` as the work that follows
// would; returns the share of `closing`'s place that shows the window below in that moment.
double shown_below_during(Display* display, QWidget& closing, const std::function<void(std::function<void()>)>& close)
{
    double share = -1;
    const QRect area = closing.frameGeometry().adjusted(2, 2, -2, -2);
    close([&] {
        XSync(display, False);
        share = share_below(display, area);
    });
    return share;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tervalis::show_behind_closing_windows(app);
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    if (!connection) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, below);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(100, 100, 600, 400);
    if (!shown(window, "window"))
        return 1;

    // A menu's entry chosen.
    QMenu menu;
    QAction* work = menu.addAction(QStringLiteral("Compare a hundred spectra"));
    for (int i = 0; i < 8; ++i)
        menu.addAction(QStringLiteral("Another entry %1").arg(i));
    menu.move(window.mapToGlobal(QPoint(150, 60)));
    if (!shown(menu, "menu"))
        return 1;
    const double after_menu = shown_below_during(connection.get(), menu, [&](const std::function<void()>& during) {
        QObject::connect(work, &QAction::triggered, &menu, during);
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(work).center());
    });

    // A question answered.
    QDialog question(&window);
    question.setWindowFlag(Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(&question);
    layout->addWidget(new QLabel(QStringLiteral("Delete data?"), &question));
    question.setGeometry(250, 250, 300, 150);
    if (!shown(question, "question"))
        return 1;
    const double after_question =
        shown_below_during(connection.get(), question, [&](const std::function<void()>& during) {
            question.accept();
            during();
        });

    std::printf("while the work runs, the window below shows in %.0f %% of the menu's place and %.0f %% of the "
                "question's\n",
                after_menu * 100, after_question * 100);
    return after_menu > 0.95 && after_question > 0.95 ? 0 : 1;
}
