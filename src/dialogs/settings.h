#pragma once

#include "config/files.h"

#include <QDialog>
#include <QMap>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;

namespace tervalis {

// One page of the settings dialog.
class Category : public QWidget {
    Q_OBJECT
public:
    explicit Category(QWidget* parent = nullptr) : QWidget(parent) {}

    // Unique among the pages.
    virtual QString category_id() const = 0;
    // Display name in the category list.
    QString name() const { return name_; }

    // Shows the settings in the page's controls.
    virtual void load_settings(const Settings& settings_dict) = 0;
    // Writes the page's values into the settings and returns them.
    virtual Settings save_settings(Settings settings_dict) const = 0;

signals:
    void makeDirtySignal();

protected:
    QString name_;
};

// The "General" page: the interface language.
class GeneralCategory : public Category {
    Q_OBJECT
public:
    explicit GeneralCategory(QWidget* parent = nullptr);

    QString category_id() const override { return QStringLiteral("general"); }
    void load_settings(const Settings& settings_dict) override;
    Settings save_settings(Settings settings_dict) const override;

    QComboBox* language_combobox() const { return language_combobox_; }

private:
    QGridLayout* main_layout_;
    QLabel* language_label_;
    QComboBox* language_combobox_;
};

// Edits the stored user settings by category; Ok saves and closes, Apply saves, Cancel drops
// the changes. Ok and Apply are enabled only after a change.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    bool dirty() const { return dirty_; }
    QListWidget* category_list() const { return category_list_; }
    QStackedWidget* stacked_widget() const { return stacked_widget_; }
    QDialogButtonBox* button_box() const { return button_box_; }
    GeneralCategory* general_category() const { return general_category_; }

    void set_category(const QString& category_id);
    // Fills every page from config().
    void load_settings();
    // Stores every page's values through config().
    void save_settings();
    void set_dirty(bool is_dirty);

public slots:
    void category_list_current_changed(QListWidgetItem* current_item, QListWidgetItem* previous);
    void button_pressed(QAbstractButton* button);
    void make_dirty();

private:
    bool dirty_ = false;
    QVBoxLayout* main_layout_;
    QSplitter* split_widget_;
    QListWidget* category_list_;
    QStackedWidget* stacked_widget_;
    QList<Category*> categories_;  // in the order the pages were added
    GeneralCategory* general_category_;
    QDialogButtonBox* button_box_;
};

}  // namespace tervalis
