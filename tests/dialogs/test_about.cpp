/*
 * Checks the texts and logo of the about box and the ways it closes. The tests share the
 * process-wide "image" search path of QDir: the first sets it to find the logo and clears it, and
 * the second counts on finding it empty.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/about.h"
#include "support/testing.h"

namespace tervalis {
namespace {

TEST(AboutDialog, ShowsNameVersionOrganizationDomainAndLogo)
{
    QDir::setSearchPaths(QStringLiteral("image"), {testing::bin_dir() + QStringLiteral("/images")});
    const AboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Tervalis"));
    EXPECT_EQ(dialog.name_label()->text(), QStringLiteral("Tervalis 1.0.7"));
    EXPECT_EQ(dialog.organization_label()->text(), QStringLiteral("HALVORN"));
    EXPECT_EQ(dialog.domain_label()->text(), QStringLiteral("halvorn.example"));
    EXPECT_FALSE(dialog.logo()->pixmap().isNull());
    // The path outlives the dialog, so left set it would give the next test a logo and fail its
    // null pixmap check.
    QDir::setSearchPaths(QStringLiteral("image"), {});
}

TEST(AboutDialog, OpensWithoutItsLogoAndClosesByCloseOrEscape)
{
    for (const bool escape : {false, true}) {
        AboutDialog dialog;
        EXPECT_TRUE(dialog.logo()->pixmap().isNull());  // no "image" search path: no logo, no failure
        dialog.show();
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.button_box()->button(QDialogButtonBox::Close)->click();
        EXPECT_FALSE(dialog.isVisible());
    }
}

}  // namespace
}  // namespace tervalis
