// Shared main of every test executable: offscreen platform (the X server's for the tests run on
// one, TERVALIS_TEST_ON_X11), fixed time zone, a temporary HOME and configuration folder, and a Qt
// application object.
#include <gtest/gtest.h>

#ifdef TERVALIS_TEST_GUI
#include <QApplication>
#endif
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "support/testing.h"

int main(int argc, char** argv)
{
#ifdef TERVALIS_TEST_ON_X11
    qputenv("QT_QPA_PLATFORM", "xcb");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qputenv("TZ", "Europe/Moscow");
    tzset();

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toUtf8());

    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app;
#ifdef TERVALIS_TEST_GUI
    app = std::make_unique<QApplication>(argc, argv);
#else
    app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    tervalis::testing::set_test_home(home.path());
    return RUN_ALL_TESTS();
}
