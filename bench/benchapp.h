#pragma once

// The offscreen application the widget benchmarks run in, made once, on first use.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QString>

namespace tervalis::bench {

// `name` becomes the program name; `images_folder`, when given, is the program folder's images,
// whose icons the widgets look up by name.
inline QApplication& offscreen_application(const char* name, const QString& images_folder = QString())
{
    static QByteArray program = name;
    static int argc = 1;
    static char* argv[] = {program.data(), nullptr};
    static QApplication* app = [&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!images_folder.isEmpty()) {
            const QDir images(images_folder);
            QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("theme")));
            QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("icons")));
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace tervalis::bench
