/*
 * Drives the settings dialog against a configuration in a temporary folder and compares its
 * widgets and buttons with what ends up on disk. store() writes through the installed Config,
 * whereas stored() opens a second one on the same folder, so it sees what was saved and not what
 * the first holds in memory. The language has to be stored before a dialog is built, since the
 * tests expect the dialog to show it from its construction on.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "config/config.h"
#include "dialogs/settings.h"
#include "support/testing.h"
#include "utils/instance.h"

namespace tervalis {
namespace {

class SettingsDialogTest : public ::testing::Test {
protected:
    void store(const QString& language) { config().save_settings_dict({language}); }
    QString stored() const { return Config(dir_.path()).language(); }  // as the file holds it

    // Besides returning the state, this checks that OK and Apply agree with each other and with
    // dirty(), and that Cancel stays available. A failed check marks the test but does not stop
    // it.
    static bool ok_and_apply_enabled(const SettingsDialog& dialog)
    {
        const bool ok = dialog.button_box()->button(QDialogButtonBox::Ok)->isEnabled();
        const bool apply = dialog.button_box()->button(QDialogButtonBox::Apply)->isEnabled();
        EXPECT_EQ(ok, apply);
        EXPECT_EQ(ok, dialog.dirty());
        EXPECT_TRUE(dialog.button_box()->button(QDialogButtonBox::Cancel)->isEnabled());
        return ok;
    }

    // Has to stay above config_: its path is needed to build the Config, and members are destroyed
    // in reverse order, so the folder outlasts the Config that uses it.
    QTemporaryDir dir_;
    ScopedInstance<Config> config_{std::make_unique<Config>(dir_.path())};
};

TEST_F(SettingsDialogTest, ShowsTheStoredLanguageCleanOnTheGeneralPage)
{
    // The third code has no entry in the box, and the dialog then shows Russian. That fallback
    // must not count as a change, so the buttons stay grey.
    for (const auto& [code, shown] : {std::pair{QStringLiteral("en_US"), QStringLiteral("English")},
                                      {QStringLiteral("ru_RU"), QStringLiteral("Русский")},
                                      {QStringLiteral("de_DE"), QStringLiteral("Русский")}}) {
        store(code);
        SettingsDialog dialog;
        EXPECT_EQ(dialog.general_category()->language_combobox()->currentText(), shown) << code.toStdString();
        EXPECT_FALSE(ok_and_apply_enabled(dialog));
        ASSERT_EQ(dialog.category_list()->count(), 1);
        EXPECT_EQ(dialog.category_list()->currentRow(), 0);
        EXPECT_EQ(dialog.category_list()->item(0)->text(), QStringLiteral("General"));
        EXPECT_EQ(dialog.category_list()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("general"));
        EXPECT_EQ(dialog.stacked_widget()->currentWidget(), dialog.general_category());
    }
    EXPECT_EQ(stored(), QStringLiteral("de_DE"));  // an unknown code is not rewritten by showing it
}

TEST_F(SettingsDialogTest, ApplySavesAndStaysOpenOkSavesAndClosesCancelDrops)
{
    store(QStringLiteral("en_US"));
    {
        SettingsDialog dialog;
        dialog.show();
        QComboBox* languages = dialog.general_category()->language_combobox();
        languages->setCurrentIndex(languages->findData(QStringLiteral("ru_RU")));
        EXPECT_TRUE(ok_and_apply_enabled(dialog));
        // Returning to the stored language does not make the dialog clean again: dirty() tells
        // that a choice was made, not that it differs from the file.
        languages->setCurrentIndex(languages->findData(QStringLiteral("en_US")));  // back to the stored one
        EXPECT_TRUE(ok_and_apply_enabled(dialog));
        languages->setCurrentIndex(languages->findData(QStringLiteral("ru_RU")));

        dialog.button_box()->button(QDialogButtonBox::Apply)->click();
        EXPECT_EQ(stored(), QStringLiteral("ru_RU"));
        EXPECT_FALSE(ok_and_apply_enabled(dialog));
        EXPECT_TRUE(dialog.isVisible());

        // A new choice after Apply, so that Cancel has something to drop. The file keeps the value
        // that Apply wrote.
        languages->setCurrentIndex(languages->findData(QStringLiteral("en_US")));
        dialog.button_box()->button(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(stored(), QStringLiteral("ru_RU"));  // Cancel does not undo Apply
    }
    {
        // A second dialog starts from the applied value, which shows that it reads the
        // configuration and not the state of the first.
        SettingsDialog dialog;
        EXPECT_EQ(dialog.general_category()->language_combobox()->currentData().toString(), QStringLiteral("ru_RU"));
        dialog.show();
        QComboBox* languages = dialog.general_category()->language_combobox();
        languages->setCurrentIndex(languages->findData(QStringLiteral("en_US")));
        dialog.button_box()->button(QDialogButtonBox::Ok)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(stored(), QStringLiteral("en_US"));
    }
}

}  // namespace
}  // namespace tervalis
