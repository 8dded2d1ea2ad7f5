/*
 * Makes the importer that turns a folder path into a handler, and holds the list of factories
 * through which callers create importers.
 */
#include "mainwindow/fileimports.h"

#include "api/files/pellix/loader/handler.h"

#include <QCoreApplication>

namespace tervalis {

std::unique_ptr<pellix::PellixHandler> AbstractImport::import_data(const QString&)
{
    throw NotImplementedError(QString());
}

PellixImport::ImportDialog::ImportDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
    setOption(QFileDialog::ReadOnly, true);
    setFileMode(QFileDialog::Directory);
}

PellixImport::PellixImport() : name_(QCoreApplication::translate("DataTypes", "Pellix2")) {}

std::unique_ptr<pellix::PellixHandler> PellixImport::import_data(const QString& path)
{
    return std::make_unique<pellix::PellixHandler>(path);
}

const std::vector<ImportFactory>& file_imports()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; calling a factory makes a new importer.
    static const std::vector<ImportFactory> imports{[] { return std::make_unique<PellixImport>(); }};
    return imports;
}

}  // namespace tervalis
