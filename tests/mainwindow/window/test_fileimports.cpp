// The importer registry and the collector folder importer.

#include "api/files/pellix/loader/handler.h"
#include "mainwindow/fileimports.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace tervalis {
namespace {

TEST(FileImports, OneCollectorImporterThatReadsNothing)
{
    ASSERT_EQ(file_imports().size(), 1u);
    // The registry holds factories: the first call picks the entry, the second builds the
    // importer.
    const auto importer = file_imports().front()();
    auto* pellix = dynamic_cast<PellixImport*>(importer.get());
    ASSERT_NE(pellix, nullptr);
    EXPECT_EQ(pellix->name(), QStringLiteral("Pellix2"));

    QTemporaryDir dir;
    // Only the path is made, never the folder, so the import has to cope with one that does not
    // exist.
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const auto first = importer->import_data(missing);
    const auto second = importer->import_data(missing);
    // Both results are still held here, so differing addresses prove two objects, not reused
    // memory.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->folder_path(), missing);
    EXPECT_TRUE(first->databases.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The base class can be instantiated; its import throws instead of being pure virtual.
    AbstractImport base;
    EXPECT_THROW(base.import_data(missing), NotImplementedError);
}

TEST(FileImports, CollectorDialogChoosesOneFolderReadOnly)
{
    PellixImport::ImportDialog dialog;
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    // Qt's read-only option stops the user from creating, renaming or deleting folders in the
    // dialog.
    EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(dialog.parentWidget(), nullptr);
}

}  // namespace
}  // namespace tervalis
