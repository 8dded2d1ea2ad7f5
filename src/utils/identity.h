#pragma once

#include <QString>

namespace tervalis {

// Program identity.
inline const QString application_name = QStringLiteral("Tervalis");
inline const QString application_version = QStringLiteral("1.0.7");
inline const QString organization_name = QStringLiteral("HALVORN");
// The organization's web domain, shown in the About dialog and given to Qt.
inline const QString organization_domain = QStringLiteral("halvorn.example");

// The folder that holds the executable; every resource is found through it.
QString program_folder();
// A path inside the program folder, e.g. program_file("lang/ru_RU.qm").
QString program_file(const QString& relative_path);

}  // namespace tervalis
