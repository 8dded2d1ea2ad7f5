// Holds the clipboard as another program does: the bytes of a file under a format. Prints
// "holding" once the X server names it the clipboard's owner, then answers for it until it ends.
// With --die-after-parts K it ends as a program that crashes does (its connection to the X server
// drops) once it has given K parts of a transfer in parts: when the requestor asks for part K + 1,
// so that 0 ends it after it announced the transfer, before its first part.
//   clipboard_owner <format> <file> [--die-after-parts K]   (DISPLAY set, run with QT_QPA_PLATFORM=xcb)

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Counts the parts the requestor of a transfer in parts asks for, and ends the program at the
// asking of one part more than it may give. Qt gives the next part when the requestor deletes the
// property that held the last (the first deletion takes the announcement).
class DieAfterParts final : public QAbstractNativeEventFilter {
public:
    explicit DieAfterParts(int parts) : parts_(parts) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST: {
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
            requestor_ = request->requestor;
            property_ = request->property;
            asked_ = 0;
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == requestor_ && change->atom == property_ && change->state == XCB_PROPERTY_DELETE &&
                ++asked_ > parts_) {
                std::fprintf(stderr, "clipboard_owner: ending after %d part(s)\n", parts_);
                _exit(3);
            }
            break;
        }
        default: break;
        }
        return false;
    }

private:
    const int parts_;
    xcb_window_t requestor_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    int asked_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::optional<DieAfterParts> dies;
    if (argc == 5 && std::strcmp(argv[3], "--die-after-parts") == 0)
        dies.emplace(std::atoi(argv[4]));
    else if (argc != 3) {
        std::fprintf(stderr, "usage: clipboard_owner <format> <file> [--die-after-parts K]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    if (dies)
        app.installNativeEventFilter(&*dies);
    auto* mime_data = new QMimeData;
    mime_data->setData(QString::fromLatin1(argv[1]), file.readAll());
    QGuiApplication::clipboard()->setMimeData(mime_data);
    if (!QGuiApplication::clipboard()->ownsClipboard()) {
        std::fprintf(stderr, "the clipboard is not taken\n");
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    return app.exec();
}
