/*
 * Gives the program's identity texts as inline constants, so including files share the same
 * objects.
 */
#pragma once

#include <QString>

namespace tervalis {

// Program identity.
inline const QString application_name = QStringLiteral("Tervalis");
inline const QString application_version = QStringLiteral("1.0.7");
inline const QString organization_name = QStringLiteral("HALVORN");

}  // namespace tervalis
