#include "app/startup.h"

#include <QApplication>
#include <QMainWindow>

namespace tervalis {

int run(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tervalis"));
    window.show();
    return app.exec();
}

}  // namespace tervalis
