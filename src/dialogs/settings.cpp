/*
 * Shows the user settings in pages beside a category list and stores them on request. Settings
 * travel from config() into each page's controls and back through the pages into one Settings
 * value. An edit marks the dialog dirty, which enables Ok and Apply until the next successful
 * save. A list row and its page are tied together by the category id.
 */
#include "dialogs/settings.h"

#include "utils/log.h"
#include "config/config.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tervalis {

GeneralCategory::GeneralCategory(QWidget* parent)
    : Category(parent)
{
    // Must be set during construction: the dialog reads name() as soon as it adds the page to its
    // list.
    name_ = tr("General");
    main_layout_ = new QGridLayout(this);
    language_label_ = new QLabel(tr("Language"), this);
    language_combobox_ = new QComboBox(this);
    QSizePolicy policy = language_combobox_->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    language_combobox_->setSizePolicy(policy);
    // The code is kept as item data, so loading and saving never depend on the displayed name.
    for (const auto& [code, display_name] : Config::languages())
        language_combobox_->addItem(display_name, code);
    main_layout_->addWidget(language_label_, 0, 0);
    main_layout_->addWidget(language_combobox_, 0, 1);
    main_layout_->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 0, 1, 2);
}

void GeneralCategory::load_settings(const Settings& settings_dict)
{
    const int index = language_combobox_->findData(settings_dict.language);
    // findData gives -1 for a language code that is not in the list; the first language is shown
    // instead.
    language_combobox_->setCurrentIndex(index < 0 ? 0 : index);
}

// Changes only this page's own field in the copy it was given, so that pages can be chained
// without undoing each other's values.
Settings GeneralCategory::save_settings(Settings settings_dict) const
{
    settings_dict.language = language_combobox_->currentData().toString();
    return settings_dict;
}

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Settings"));
    main_layout_ = new QVBoxLayout(this);
    split_widget_ = new QSplitter(Qt::Horizontal, this);
    main_layout_->addWidget(split_widget_);
    category_list_ = new QListWidget(this);
    stacked_widget_ = new QStackedWidget(this);
    split_widget_->addWidget(category_list_);
    split_widget_->addWidget(stacked_widget_);
    split_widget_->setStretchFactor(0, 1);
    split_widget_->setStretchFactor(1, 3);

    general_category_ = new GeneralCategory(this);
    stacked_widget_->addWidget(general_category_);
    for (Category* page : {static_cast<Category*>(general_category_)}) {
        categories_.append(page);
        auto* item = new QListWidgetItem(page->name(), category_list_);
        item->setData(Qt::UserRole, page->category_id());
    }

    button_box_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(button_box_, &QDialogButtonBox::clicked, this, &SettingsDialog::button_pressed);
    main_layout_->addWidget(button_box_);

    // Runs before the change signal is connected, so filling the controls does not count as an
    // edit. A failed load is logged and the dialog still opens.
    try {
        load_settings();
    } catch (const std::exception& e) {
        log::exception(e);
    }
    set_dirty(false);
    // Each control that can be edited needs such a connection; without it, changing the control
    // would leave Ok and Apply disabled.
    connect(general_category_->language_combobox(), &QComboBox::currentIndexChanged, this, &SettingsDialog::make_dirty);
    connect(category_list_, &QListWidget::currentItemChanged, this, &SettingsDialog::category_list_current_changed);
    // Comes after the connection above, so that selecting the first row also brings up its page.
    category_list_->setCurrentRow(0);
}

void SettingsDialog::category_list_current_changed(QListWidgetItem* current_item, QListWidgetItem*)
{
    // The list passes null when no row is current; the page shown then stays.
    if (current_item)
        set_category(current_item->data(Qt::UserRole).toString());
}

// An id that no page has leaves the shown page as it is.
void SettingsDialog::set_category(const QString& category_id)
{
    for (Category* page : categories_)
        if (page->category_id() == category_id)
            stacked_widget_->setCurrentWidget(page);
}

void SettingsDialog::load_settings()
{
    const Settings settings = config().get_settings_dict();
    for (Category* page : categories_)
        page->load_settings(settings);
}

void SettingsDialog::save_settings()
{
    Settings settings;
    for (const Category* page : categories_)
        settings = page->save_settings(settings);
    config().save_settings_dict(settings);
    // Reached only when the store succeeded; after an exception the dialog stays dirty and the
    // user can try again.
    set_dirty(false);
}

void SettingsDialog::button_pressed(QAbstractButton* button)
{
    try {
        switch (button_box_->standardButton(button)) {
        case QDialogButtonBox::Ok:
            // Saving comes before accept, so a save that throws skips the closing and leaves the
            // dialog open with its edits.
            save_settings();
            accept();
            break;
        case QDialogButtonBox::Apply: save_settings(); break;
        case QDialogButtonBox::Cancel: reject(); break;
        default: break;
        }
    } catch (const std::exception& e) {
        // Caught here because an exception must not leave a slot and run through Qt's event loop.
        log::exception(e);
    }
}

void SettingsDialog::make_dirty()
{
    set_dirty(true);
}

void SettingsDialog::set_dirty(bool is_dirty)
{
    // Looks the buttons up in button_box_, which must therefore exist before the first call.
    button_box_->button(QDialogButtonBox::Ok)->setEnabled(is_dirty);
    button_box_->button(QDialogButtonBox::Apply)->setEnabled(is_dirty);
    dirty_ = is_dirty;
}

}  // namespace tervalis
