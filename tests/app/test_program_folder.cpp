#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/testing.h"

// The build lays out the program folder the program resolves its resources against.
TEST(ProgramFolder, HoldsTheResourcesBesideTheExecutable)
{
    const QDir bin(tervalis::testing::bin_dir());
    for (const char* entry : {"tervalis", "icon.png", "lang/ru_RU.qm", "lang/en_US.qm", "images/halvorn-logo.svg",
                              "images/icons", "images/theme", "images/reports", "fonts/DejaVuSans.ttf"})
        EXPECT_TRUE(QFileInfo::exists(bin.filePath(QString::fromLatin1(entry)))) << entry;
}
