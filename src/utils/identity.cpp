/*
 * Builds paths from the executable's folder; a QCoreApplication must exist before either function
 * is called.
 */
#include "utils/identity.h"

#include <QCoreApplication>
#include <QDir>

namespace tervalis {

QString program_folder()
{
    return QCoreApplication::applicationDirPath();
}

QString program_file(const QString& relative_path)
{
    return QDir(program_folder()).filePath(relative_path);
}

}  // namespace tervalis
