#pragma once

// Dates and times as the interface shows them: one form for its language wherever a date is
// shown. Russian reads "05.03.24 14:07:09"; English, to which "05.03.24" is May 3 and "3/5/24"
// March 5 only in some countries, reads the year first: "2024-03-05 14:07:09". The language is
// that of the locale given, by default Qt's default locale, which start-up sets to the
// interface's. Inline, for the plotting toolkit too.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace tervalis {

// Which fields of a date a form holds.
enum class DateFields { FULL, DAY_MONTH, MONTH_YEAR };

// The form of a date's fields, for QDate::toString and QDateTimeEdit::setDisplayFormat.
inline QString date_format(DateFields fields = DateFields::FULL, const QLocale& locale = QLocale())
{
    const bool russian = locale.language() == QLocale::Russian;
    switch (fields) {
    case DateFields::DAY_MONTH: return russian ? QStringLiteral("dd.MM") : QStringLiteral("MM-dd");
    case DateFields::MONTH_YEAR: return russian ? QStringLiteral("MM.yyyy") : QStringLiteral("yyyy-MM");
    case DateFields::FULL: break;
    }
    return russian ? QStringLiteral("dd.MM.yy") : QStringLiteral("yyyy-MM-dd");
}

// The form of a date and a time to the second.
inline QString date_time_format(const QLocale& locale = QLocale())
{
    return date_format(DateFields::FULL, locale) + QStringLiteral(" HH:mm:ss");
}

// The same with the year in four digits, for an edit, which takes the year as typed.
inline QString date_time_entry_format(const QLocale& locale = QLocale())
{
    QString format = date_time_format(locale);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// The fields in digits, whatever the locale's own digits.
inline QString date_time_text(const QDate& date, const QTime& time, const QLocale& locale = QLocale())
{
    return date.toString(date_format(DateFields::FULL, locale)) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

inline QString date_time_text(const QDateTime& date_time, const QLocale& locale = QLocale())
{
    return date_time_text(date_time.date(), date_time.time(), locale);
}

}  // namespace tervalis
