#pragma once

#include "utils/error.h"

#include <QString>
#include <QStringList>

#include <string>

namespace YAML {
class Node;
}

namespace tervalis {

// The contents of a configuration file do not fit its schema (or are no UTF-8 YAML at all).
class ConfigParseError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ConfigParseError"); }
};

// A value does not fit its schema entry.
class ConfigSerializationError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ConfigSerializationError"); }
};

// The main window's normal geometry in pixels.
struct WindowGeometry {
    int x = 100;
    int y = 100;
    int width = 600;
    int height = 800;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The interface settings the settings dialog edits.
struct Settings {
    QString language = QStringLiteral("ru_RU");
    friend bool operator==(const Settings&, const Settings&) = default;
};

// One YAML file in the configuration folder, checked against a strict schema: every key
// required, no other and no repeated key, each value of its type. A missing file is created
// from the defaults after the first-run step; a file that cannot be read or fails the schema
// is logged and replaced by the defaults. Setters change memory only; save_file() writes.
class AbstractConfig {
public:
    virtual ~AbstractConfig() = default;
    AbstractConfig(const AbstractConfig&) = delete;
    AbstractConfig& operator=(const AbstractConfig&) = delete;

    QString file_path() const { return file_path_; }
    // Name of the class, as the log names it.
    virtual QString class_name() const = 0;

    // Replaces the contents with the defaults and writes the file; first_run tells that the
    // file did not exist, which runs the first-run step before writing.
    void create_default(bool first_run = false);
    // Writes the whole document; a failure is logged and the values in memory are kept.
    // Returns whether the file was written.
    bool save_file();
    // Adjusts the defaults of a file that did not exist yet.
    virtual void first_run() {}

protected:
    AbstractConfig(const QString& config_dir, const QString& file_name);
    // Loads the file or creates it; each subclass calls it at the end of its constructor.
    void load();

    virtual void reset_to_default() = 0;
    // Reads the document's root node into the values; throws ConfigParseError.
    virtual void parse(const YAML::Node& root) = 0;
    // The document as YAML text.
    virtual std::string to_yaml() const = 0;

    void log_error(const char* text, const QString& message) const;

private:
    QString file_path_;
};

// history.yaml: the main window's state and geometry, theme, import folder, recent projects.
class HistoryConfig : public AbstractConfig {
public:
    static constexpr int max_projects_history = 10;

    explicit HistoryConfig(const QString& config_dir);
    QString class_name() const override { return QStringLiteral("HistoryConfig"); }

    int window_state() const { return values_.window_state; }
    void set_window_state(int state) { values_.window_state = state; }
    WindowGeometry window_geometry() const { return values_.window_geometry; }
    void set_window_geometry(const WindowGeometry& geometry) { values_.window_geometry = geometry; }
    QString theme() const { return values_.theme; }
    void set_theme(const QString& theme) { values_.theme = theme; }
    QString import_path() const { return values_.import_path; }
    void set_import_path(const QString& path) { values_.import_path = path; }
    // The last opened project; the empty text means none.
    QString last_project() const { return values_.last_project; }
    void set_last_project(const QString& path) { values_.last_project = path; }
    // Recently opened projects, oldest first.
    QStringList projects_history() const { return values_.projects_history; }

    // Makes the example project the last project when it is found in the documents folder.
    void first_run() override;
    // Moves value to the end of the history (or appends it, keeping at most ten entries).
    void add_project_history(const QString& value);

protected:
    void reset_to_default() override { values_ = Values(); }
    void parse(const YAML::Node& root) override;
    std::string to_yaml() const override;

private:
    struct Values {
        int window_state = 2;  // Qt::WindowMaximized
        WindowGeometry window_geometry;
        QString theme = QStringLiteral("light");
        QString import_path;
        QString last_project;
        QStringList projects_history;
    };
    Values values_;
};

// settings.yaml: the interface language.
class SettingsConfig : public AbstractConfig {
public:
    explicit SettingsConfig(const QString& config_dir);
    QString class_name() const override { return QStringLiteral("SettingsConfig"); }

    QString language() const { return values_.language; }
    Settings get_settings_dict() const { return values_; }
    // Stores the settings and writes the file.
    void save_settings_dict(const Settings& settings);

    // Takes the language from the native settings store: the user scope, then the system
    // scope, which wins when both hold one.
    void first_run() override;

protected:
    void reset_to_default() override { values_ = Settings(); }
    void parse(const YAML::Node& root) override;
    std::string to_yaml() const override;

private:
    Settings values_;
};

}  // namespace tervalis
