/*
 * Formats QDateTime values through date_time_text and leaves other types to the base delegate.
 */
#include "widgets/datetimedelegate.h"

#include "utils/datetext.h"

#include <QDateTime>

namespace tervalis {

QString DateTimeDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.typeId() != QMetaType::QDateTime)
        return QStyledItemDelegate::displayText(value, locale);
    return date_time_text(value.toDateTime(), locale);
}

}  // namespace tervalis
