#pragma once

#include <QStyledItemDelegate>

namespace tervalis {

// Shows a column's date-time values in the interface's one form of a date, to the second.
class DateTimeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

}  // namespace tervalis
