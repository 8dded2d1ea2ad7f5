/*
 * Tests what the program sets up before and around its main window: the translators, the C and Qt
 * locales, and the window's stored state. Translators and locales belong to the whole process, so
 * the tests that change them reset them by hand before they end. The window tests run against real
 * control instances, whose Config writes into a temporary folder, and follow a state from the
 * configuration to the window and back.
 */
#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

#include <clocale>
#include <cstdio>

#include "app/startup.h"
#include "config/config.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "mainwindow/mainwindow.h"
#include "support/logcapture.h"
#include "support/testing.h"
#include "tabs/tabscontrol.h"
#include "utils/instance.h"

namespace tervalis {
namespace {

// Fault: the English interface had no catalogue of its own, and its texts that count read "(s)"
// ("1 unit(s)"). English has its plural forms, as Russian has its own.
TEST(Translations, RussianUnlessEnglishIsChosen)
{
    struct Case {
        const char* language;
        bool lang_folder_present;
        bool translated;
        bool error;
        const char* one;    // "%n unit(s)" of 1
        const char* three;  // of 3
    };
    // An unlisted code such as de_DE gets the Russian texts. A missing folder is an error even for
    // English, whose catalogue is needed for the plural forms: with it 3 gives "3 units", without
    // it the source text "3 unit(s)".
    const Case cases[] = {
        {"en_US", true, false, false, "1 unit", "3 units"},
        {"ru_RU", true, true, false, "1 агрегат", "3 агрегата"},
        {"de_DE", true, true, false, "1 агрегат", "3 агрегата"},
        {"ru_RU", false, false, true, "1 unit(s)", "3 unit(s)"},
        {"en_US", false, false, true, "1 unit(s)", "3 unit(s)"},
    };
    const QString lang_dir = testing::bin_dir() + QStringLiteral("/lang");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        testing::LogCapture log;
        const auto installed = install_translations(*qApp, QLatin1String(c.language),
                                                    c.lang_folder_present ? lang_dir : QStringLiteral("/nonexistent"));
        const QString logging = QCoreApplication::translate("Logging", "Config parsing error");
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        // Fault: the file dialog called a folder "Folder", a text no catalogue of Qt translates.
        const QString folder = QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath()));
        const auto units = [](int n) {
            return QCoreApplication::translate("tervalis::PellixManagerDialog", "%n unit(s)", nullptr, n);
        };
        const QString one = units(1);
        const QString three = units(3);
        // The caller owns the translators it is handed. They go before the next case, or the texts
        // of one language would show through in the next; what they translated is already held in
        // the strings above.
        for (QTranslator* translator : installed) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        EXPECT_EQ(logging, c.translated ? QStringLiteral("Ошибка разбора конфигурации") : QStringLiteral("Config parsing error"));
        EXPECT_EQ(cancel, c.translated ? QStringLiteral("Отмена") : QStringLiteral("Cancel"));
        EXPECT_EQ(folder, c.translated ? QStringLiteral("Папка") : QStringLiteral("Folder"));
        EXPECT_EQ(one, QString::fromUtf8(c.one));
        EXPECT_EQ(three, QString::fromUtf8(c.three));
        EXPECT_EQ(log.lines(), c.error ? QStringList{QStringLiteral("ERROR:root:Translation loading error")} : QStringList());
    }
}

TEST(Locale, NumbersKeepTheirDecimalPoint)
{
    // The name is copied into a QByteArray because a later setlocale call may overwrite the buffer
    // that the pointer refers to.
    const QByteArray numeric = std::setlocale(LC_NUMERIC, nullptr);
    for (const QString& language : {QStringLiteral("ru_RU"), QStringLiteral("en_US")}) {
        testing::LogCapture log;
        // Takes the number format from the environment first, so that set_locale has something to
        // undo: under a Russian environment printf would write 1,5 at this point.
        std::setlocale(LC_NUMERIC, "");
        const bool available = set_locale(language);
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        EXPECT_STREQ(text, "1.5");
        // A language the system lacks costs one log line and a false result, yet the numeric
        // category is "C" in both outcomes.
        EXPECT_EQ(log.lines().size(), available ? 0 : 1);
    }
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_TIME, "C");
    std::setlocale(LC_COLLATE, "C");
    std::setlocale(LC_NUMERIC, numeric.constData());
}

// Fault: with English chosen Qt's default locale stayed the system's, so dates and numbers, the
// file dialogs' too, could be written in another language than the interface's.
TEST(Locale, QtsDefaultIsTheInterfaceLanguages)
{
    const QByteArray numeric = std::setlocale(LC_NUMERIC, nullptr);
    const QDate date(2026, 12, 30);
    const struct {
        const char* language;
        const char* name;
        const char* date;
    } cases[] = {{"ru_RU", "ru_RU", "30.12.2026"}, {"en_US", "en_US", "12/30/26"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Starts from a language that neither case uses, so a set_locale that left Qt's default
        // alone would be caught.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        testing::LogCapture log;
        set_locale(QString::fromLatin1(c.language));
        EXPECT_EQ(QLocale().name(), QString::fromLatin1(c.name));
        EXPECT_EQ(QLocale().toString(date, QLocale::ShortFormat), QString::fromLatin1(c.date));
    }
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_TIME, "C");
    std::setlocale(LC_COLLATE, "C");
    std::setlocale(LC_NUMERIC, numeric.constData());
}

class MainWindowState : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the folder outlives the Config that writes into it,
    // and the instances below are taken down in the reverse of the order in which they are set up.
    QTemporaryDir dir_;
    ScopedInstance<Config> config_{std::make_unique<Config>(dir_.path())};
    ScopedInstance<ProjectControl> control_{std::make_unique<ProjectControl>()};
    ScopedInstance<SelectionControl> selection_{std::make_unique<SelectionControl>()};
    ScopedInstance<TabsControl> tabs_{std::make_unique<TabsControl>()};
};

TEST_F(MainWindowState, RestoredWithoutLosingTheMaximisedStateAndSavedOnClose)
{
    struct Case {
        int stored;
        int shown;  // state flags of the shown window
        int saved;
    };
    const WindowGeometry geometry{10, 20, 640, 480};
    // Minimised is the flag 1 and maximised the flag 2. A stored 3 therefore opens as 2, losing
    // the minimised flag alone, and a stored 1 opens as a normal window, 0.
    for (const Case& c : {Case{0, 0, 0}, Case{Qt::WindowMaximized, Qt::WindowMaximized, Qt::WindowMaximized},
                          Case{Qt::WindowMinimized, 0, 0}, Case{Qt::WindowMinimized | Qt::WindowMaximized,
                                                                Qt::WindowMaximized, Qt::WindowMaximized}}) {
        SCOPED_TRACE(c.stored);
        MainWindow window(QStringLiteral("/p/plant.tvp"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervalis"));
        EXPECT_EQ(window.project_argument(), std::optional(QStringLiteral("/p/plant.tvp")));
        restore_window_state(window, {c.stored, geometry});
        window.show();
        EXPECT_EQ(int(window.windowState().toInt()), c.shown);
        window.close();
        EXPECT_EQ(config().get_window_state(), (WindowState{c.saved, geometry}));
        // A second Config on the same folder reads the file, which shows that closing wrote it and
        // did not change just the value in memory.
        EXPECT_EQ(Config(dir_.path()).get_window_state(), (WindowState{c.saved, geometry}));
    }
}

TEST_F(MainWindowState, MinimisedWindowIsSavedAsNormal)
{
    MainWindow window(std::nullopt);
    restore_window_state(window, {0, {30, 40, 500, 400}});
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    window.close();
    EXPECT_EQ(config().get_window_state().state, 0);
}

}  // namespace
}  // namespace tervalis
