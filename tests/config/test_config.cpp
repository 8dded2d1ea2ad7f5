/*
 * Exercises Config, the front of the two YAML files history.yaml and settings.yaml, in temporary
 * folders. Persistence is checked by building a second Config on the same folder: what it returns
 * can have come only from the files. The tests also settle which calls write at once and which
 * change just the value in memory until another call saves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "config/config.h"
#include "support/logcapture.h"
#include "support/testing.h"
#include "utils/instance.h"

namespace tervalis {
namespace {

TEST(Config, FolderIsNamedAfterTheOrganizationAndTheApplicationInTheTestHome)
{
    EXPECT_EQ(user_config_dir(), testing::test_home() + QStringLiteral("/.config/HALVORN/Tervalis"));
}

TEST(Config, FreshConfigurationHasTheDefaultsAndWritesBothFiles)
{
    QTemporaryDir dir;
    const Config config(dir.path());
    // State 2 is the value of Qt::WindowMaximized. The constructor alone writes both files, as the
    // checks below show, without a save call.
    EXPECT_EQ(config.get_window_state(), (WindowState{2, {100, 100, 600, 800}}));
    EXPECT_EQ(config.get_theme(), QStringLiteral("light"));
    EXPECT_EQ(config.get_last_project(), QString());
    EXPECT_EQ(config.language(), QStringLiteral("ru_RU"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("history.yaml"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("settings.yaml"))));
}

TEST(Config, SavedValuesReachTheNextRunButTheImportPathOnlyWithTheNextSave)
{
    QTemporaryDir dir;
    {
        Config config(dir.path());
        config.save_window_state(0, {10, 20, 640, 480});
        config.set_import_path(QStringLiteral("/import"));  // memory only
        // Writes the settings file, not the history, so the import path set just before is lost
        // with this Config. save_window_state had written the history earlier, while the path was
        // still empty.
        config.save_settings_dict({QStringLiteral("en_US")});
    }
    {
        Config config(dir.path());
        EXPECT_EQ(config.get_window_state(), (WindowState{0, {10, 20, 640, 480}}));
        EXPECT_EQ(config.get_import_path(), QString());
        EXPECT_EQ(config.get_settings_dict(), Settings{QStringLiteral("en_US")});
        config.set_import_path(QStringLiteral("/import"));
        config.set_theme(QStringLiteral("dark"));  // saves the history
    }
    const Config config(dir.path());
    EXPECT_EQ(config.get_import_path(), QStringLiteral("/import"));
    EXPECT_EQ(config.get_theme(), QStringLiteral("dark"));
}

TEST(Config, OpenedProjectBecomesTheLastAndMovesToTheEndOfTheHistory)
{
    QTemporaryDir dir;
    {
        Config config(dir.path());
        config.project_opened(QStringLiteral("/p/a.tvp"));
        config.project_opened(QStringLiteral("/p/b.tvp"));
        // Opening a again moves its entry instead of adding a second: a, b, a leaves b, a.
        config.project_opened(QStringLiteral("/p/a.tvp"));
    }
    const Config config(dir.path());
    EXPECT_EQ(config.get_last_project(), QStringLiteral("/p/a.tvp"));
    EXPECT_EQ(config.get_project_history(), (QStringList{QStringLiteral("/p/b.tvp"), QStringLiteral("/p/a.tvp")}));
}

TEST(Config, FailedSaveIsLoggedAndTheValueKeptInMemory)
{
    QTemporaryDir dir;
    Config config(dir.path());
    const QString file = dir.filePath(QStringLiteral("history.yaml"));
    ASSERT_TRUE(QFile::remove(file));
    // A folder of the same name makes the replacement fail whatever the user's rights, even for
    // root, whom file permissions would not stop.
    ASSERT_TRUE(QDir().mkdir(file));  // the file can no longer be replaced
    testing::LogCapture log;
    config.project_opened(QStringLiteral("/p/a.tvp"));
    EXPECT_EQ(config.get_last_project(), QStringLiteral("/p/a.tvp"));
    const QStringList errors = log.lines_starting_with(QStringLiteral("ERROR:"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("ERROR:root:Configuration saving error: (HistoryConfig) ")));
}

TEST(Config, FixedConstantsAndLanguages)
{
    QTemporaryDir dir;
    const Config config(dir.path());
    EXPECT_EQ(config.frequency_dynamic_mode(), Config::FrequencyDynamicMode::PERCENTAGE);
    EXPECT_EQ(config.frequency_dynamic_percentage(), 3.0);
    EXPECT_EQ(config.frequency_dynamic_fixed_value(), 100.0);
    EXPECT_EQ(config.get_plot_points_limit(), 64000);
    const AlertColors colors = config.alert_colors();
    EXPECT_EQ(colors.normal, QColor(39, 174, 96));
    EXPECT_EQ(colors.alert, QColor(231, 76, 60));
    const QList<std::pair<QString, QString>> languages = Config::languages();
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages[0], std::pair(QStringLiteral("ru_RU"), QStringLiteral("Русский")));
    EXPECT_EQ(languages[1], std::pair(QStringLiteral("en_US"), QStringLiteral("English")));
    // Ties the Language enumeration to the code listed second, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(language_code(Language::EN), languages[1].first);
}

TEST(Config, InstanceIsReachedThroughTheAccessorWhileInstalled)
{
    // Relies on no Config being installed at this point, so a test that left one behind would make
    // this one fail.
    EXPECT_THROW(config(), Error);
    QTemporaryDir dir;
    {
        ScopedInstance<Config> instance(std::make_unique<Config>(dir.path()));
        EXPECT_EQ(&config(), &instance.get());
    }
    EXPECT_FALSE(SingleInstance<Config>::exists());
}

}  // namespace
}  // namespace tervalis
