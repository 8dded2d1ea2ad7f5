#pragma once

// Importers of outside data, each with its own file dialog class, and their registry. Nothing in
// the window uses them yet.

#include "utils/error.h"

#include <QFileDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tervalis {

namespace pellix {
class PellixHandler;
}

class NotImplementedError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("NotImplementedError"); }
};

class AbstractImport {
public:
    class ImportDialog : public QFileDialog {
    public:
        using QFileDialog::QFileDialog;
    };

    AbstractImport() = default;
    virtual ~AbstractImport() = default;

    // Throws NotImplementedError.
    virtual std::unique_ptr<pellix::PellixHandler> import_data(const QString& path);
};

// A collector database folder.
class PellixImport : public AbstractImport {
public:
    // A read-only chooser of one folder.
    class ImportDialog : public QFileDialog {
    public:
        explicit ImportDialog(QWidget* parent = nullptr);
    };

    PellixImport();

    const QString& name() const { return name_; }

    // A new handler of the folder, not loaded: nothing is read. The caller owns it.
    std::unique_ptr<pellix::PellixHandler> import_data(const QString& path) override;

private:
    QString name_;
};

using ImportFactory = std::function<std::unique_ptr<AbstractImport>()>;

// The importer kinds, in order; building the list makes no importer.
const std::vector<ImportFactory>& file_imports();

}  // namespace tervalis
