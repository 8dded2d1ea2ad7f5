// Waits for the top-level window with the given title, grabs it into a PNG, checks that it is not
// one colour, and asks it to close with WM_DELETE_WINDOW.
//   x11_window_shot <title> <png> [timeout seconds]

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Reads only _NET_WM_NAME, so a window that sets just the older WM_NAME comes back with an empty
// title.
QString window_title(Display* display, Window window)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    QString title;
    // The length 1024 counts 32-bit units, so at most 4096 bytes of title are read. data stays
    // null where the window lacks the property; otherwise Xlib allocates it and it has to be freed
    // here.
    if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        XFree(data);
    }
    return title;
}

// Depth first through the tree below `window`.
Window find_window(Display* display, Window window, const QString& title)
{
    // The window is tested before its children. A titled window that is not viewable yet is no
    // match, since XGetImage needs a mapped one; the search then goes on below it.
    if (window_title(display, window) == title) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
            return window;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // Stops at the first match. XQueryTree lists children from the bottom of the stack up, so of
    // two matching siblings the lower one wins.
    for (unsigned int i = 0; i < count && !found; ++i)
        found = find_window(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_window_shot <title> <png> [timeout]\n");
        return 2;
    }
    const QString title = QString::fromUtf8(argv[1]);
    const int timeout = argc > 3 ? std::atoi(argv[3]) : 60;
    // Closed on every way out.
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* display = connection.get();
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    Window window = 0;
    // A timeout of 0, which atoi also gives for text that is no number, ends the wait before the
    // first search.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    while (!window && std::chrono::steady_clock::now() < deadline) {
        window = find_window(display, root, title);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!window) {
        std::fprintf(stderr, "no window titled \"%s\" within %d s\n", argv[1], timeout);
        return 1;
    }
    // Let the window paint what it opened.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "cannot grab the window\n");
        return 1;
    }
    QImage shot(attributes.width, attributes.height, QImage::Format_RGB32);
    QHash<QRgb, qint64> colours;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Each mask keeps one channel and the shift brings it down to 0..255. With masks
            // 0xff0000, 0xff00 and 0xff, pixel 0x336699 gives 0x33, 0x66 and 0x99.
            const QRgb rgb = qRgb(int((pixel & image->red_mask) >> 16), int((pixel & image->green_mask) >> 8),
                                  int(pixel & image->blue_mask));
            shot.setPixel(x, y, rgb);
            ++colours[rgb];
        }
    // Frees the pixel data along with the structure, so it has to follow the last XGetPixel.
    XDestroyImage(image);
    // The result is only kept here and reported at the end, so that the window is asked to close
    // even when the PNG could not be written.
    const bool saved = shot.save(QString::fromUtf8(argv[2]), "PNG");
    qint64 most = 0;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        most = std::max(most, it.value());
    // The qint64 makes the product of width and height 64-bit. At 800x600, 456000 equal pixels of
    // 480000 give 0.95, which still passes below; one more fails.
    const double share = double(most) / double(qint64(attributes.width) * attributes.height);
    std::printf("window %dx%d, most common colour covers %.1f %%\n", attributes.width, attributes.height, share * 100);

    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means that the data is read as longs, matching the data.l entries set next.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    if (share > 0.95) {
        std::fprintf(stderr, "the window is one colour\n");
        return 1;
    }
    return 0;
}
