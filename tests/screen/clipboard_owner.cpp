// Holds the clipboard as another program does: the bytes of a file under a format. Prints
// "holding" once the X server names it the clipboard's owner, then answers for it until it ends.
//   clipboard_owner <format> <file>   (DISPLAY set, run with QT_QPA_PLATFORM=xcb)

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipboard_owner <format> <file>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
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
