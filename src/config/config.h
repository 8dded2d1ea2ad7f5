#pragma once

#include "config/files.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tervalis {

// The per-user configuration folder (~/.config/HALVORN/Tervalis on Linux); it holds the two
// configuration files and the log. Only computed here: it is created when first written.
QString user_config_dir();

// Interface languages.
enum class Language { EN = 0, RU = 1 };
QString language_code(Language language);

// The main window's state flags (Qt::WindowStates as an integer) and normal geometry.
struct WindowState {
    int state = 2;
    WindowGeometry geometry;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// Colours of the alert states, for icons and status marks.
struct AlertColors {
    QColor invalid_parameters;
    QColor unreliable;
    QColor disabled;
    QColor normal;
    QColor attention;
    QColor warning;
    QColor alert;
};

// The one place the program reads and writes its per-user configuration (the history and
// the settings file) and a few fixed analysis and display constants. Reached as config().
// File errors are logged by the files; every operation here returns normally.
class Config {
public:
    // How a frequency-dynamic view sizes its frequency range around the cursor.
    enum class FrequencyDynamicMode { PERCENTAGE = 0, FIXED = 1 };

    explicit Config(const QString& config_dir = user_config_dir());

    // The program's window icon.
    static QString icon_path();
    // Selectable interface languages in display order: code and display name.
    static QList<std::pair<QString, QString>> languages();

    HistoryConfig& history() { return history_; }
    SettingsConfig& settings_config() { return settings_config_; }

    void save_window_state(int window_state, const WindowGeometry& window_geometry);
    WindowState get_window_state() const;
    void set_theme(const QString& theme_key);
    QString get_theme() const;
    // Changes memory only; the path reaches the file with the next save of the history.
    void set_import_path(const QString& import_path);
    QString get_import_path() const;
    // The empty text when there is none.
    QString get_last_project() const;
    // Oldest first, at most ten.
    QStringList get_project_history() const;
    // Records the project as the newest of the history and as the last project, and saves.
    void project_opened(const QString& project_path);

    FrequencyDynamicMode frequency_dynamic_mode() const { return FrequencyDynamicMode::PERCENTAGE; }
    double frequency_dynamic_percentage() const { return 3.0; }
    double frequency_dynamic_fixed_value() const { return 100.0; }
    int get_plot_points_limit() const { return 64000; }
    AlertColors alert_colors() const;

    // The stored language code, whatever it is.
    QString language() const;
    Settings get_settings_dict() const;
    void save_settings_dict(const Settings& settings);

private:
    HistoryConfig history_;
    SettingsConfig settings_config_;
};

// The program's configuration instance.
Config& config();

}  // namespace tervalis
