/*
 * Puts the two configuration files behind one object: window state, theme, paths and project
 * history go to history_, the language to settings_config_. Both members load their files while a
 * Config is being constructed, so its getters only read memory. Changes to the history are saved
 * at once, except for the import path.
 */
#include "config/config.h"

#include "utils/identity.h"
#include "utils/instance.h"

#include <QDir>
#include <QStandardPaths>

namespace tervalis {

QString user_config_dir()
{
    // Independent of the Qt application's identity, so tests and early start-up agree.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(organization_name + QLatin1Char('/') + application_name);
}

// Any value other than EN gives the Russian code.
QString language_code(Language language)
{
    return language == Language::EN ? QStringLiteral("en_US") : QStringLiteral("ru_RU");
}

Config::Config(const QString& config_dir)
    : history_(config_dir), settings_config_(config_dir)
{
}

QString Config::icon_path()
{
    return program_file(QStringLiteral("icon.png"));
}

QList<std::pair<QString, QString>> Config::languages()
{
    return {{language_code(Language::RU), QStringLiteral("Русский")},
            {language_code(Language::EN), QStringLiteral("English")}};
}

void Config::save_window_state(int window_state, const WindowGeometry& window_geometry)
{
    // Both values are set before the single save, so one write carries the state together with its
    // geometry.
    history_.set_window_state(window_state);
    history_.set_window_geometry(window_geometry);
    history_.save_file();
}

WindowState Config::get_window_state() const
{
    return {history_.window_state(), history_.window_geometry()};
}

void Config::set_theme(const QString& theme_key)
{
    history_.set_theme(theme_key);
    history_.save_file();
}

QString Config::get_theme() const
{
    return history_.theme();
}

void Config::set_import_path(const QString& import_path)
{
    history_.set_import_path(import_path);
}

QString Config::get_import_path() const
{
    return history_.import_path();
}

QString Config::get_last_project() const
{
    return history_.last_project();
}

QStringList Config::get_project_history() const
{
    return history_.projects_history();
}

void Config::project_opened(const QString& project_path)
{
    // A path already in the history moves to its end instead of appearing twice. The save comes
    // last so that the list and the last project reach the file together.
    history_.add_project_history(project_path);
    history_.set_last_project(project_path);
    history_.save_file();
}

AlertColors Config::alert_colors() const
{
    // The values are matched to the fields of AlertColors by position, so a change of order there
    // must be repeated here. The first two states share one grey.
    return {QColor(191, 201, 202), QColor(191, 201, 202), QColor(255, 255, 255), QColor(39, 174, 96),
            QColor(247, 220, 111), QColor(235, 152, 78),  QColor(231, 76, 60)};
}

QString Config::language() const
{
    return settings_config_.language();
}

Settings Config::get_settings_dict() const
{
    return settings_config_.get_settings_dict();
}

void Config::save_settings_dict(const Settings& settings)
{
    settings_config_.save_settings_dict(settings);
}

Config& config()
{
    return SingleInstance<Config>::get();
}

}  // namespace tervalis
