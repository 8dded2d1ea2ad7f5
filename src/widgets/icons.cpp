/*
 * Turns an optional file path into an icon, checking the disk on every call, so a file that
 * appears later is picked up.
 */
#include "widgets/icons.h"

#include "utils/log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

namespace tervalis {

QIcon tab_icon(const std::optional<QString>& reference)
{
    if (!reference || reference->isEmpty())
        return QIcon();
    if (!QFileInfo::exists(*reference)) {
        // Kept for the whole run, so repeated requests for one missing file don't fill the log.
        static QSet<QString> reported;
        if (!reported.contains(*reference)) {
            reported.insert(*reference);
            log::warning(QCoreApplication::translate("Logging", "Icon not found: %1").arg(*reference));
        }
        return QIcon();
    }
    return QIcon(*reference);
}

}  // namespace tervalis
