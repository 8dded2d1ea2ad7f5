#include "utils/systemtext.h"

#include <QCoreApplication>
#include <QHash>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <map>
#include <mutex>
#include <string>

namespace tervalis {
namespace {

// The highest error number looked at; the C library's are well below it.
constexpr int last_error_code = 200;

// The locale the interface's messages of the system come from, by its name.
locale_t messages_locale(const QByteArray& name)
{
    static std::mutex guard;
    static std::map<std::string, locale_t> made;
    const std::lock_guard lock(guard);
    const auto found = made.find(name.toStdString());
    if (found != made.end())
        return found->second;
    const locale_t locale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name.constData(), locale_t(nullptr));
    made.emplace(name.toStdString(), locale);
    return locale;
}

QString message_in(int code, locale_t locale)
{
    return QString::fromUtf8(strerror_l(code, locale));
}

// The error numbers by their messages in English and in the process's locale.
const QHash<QString, int>& codes_by_message()
{
    static const QHash<QString, int> codes = [] {
        QHash<QString, int> found;
        const locale_t english = messages_locale("C.UTF-8") ? messages_locale("C.UTF-8") : messages_locale("C");
        for (int code = 1; code <= last_error_code; ++code) {
            const QString unknown = QStringLiteral("Unknown error %1").arg(code);
            if (english) {
                const QString text = message_in(code, english);
                if (text != unknown)
                    found.insert(text, code);
            }
            const QString own = QString::fromLocal8Bit(std::strerror(code));
            if (!own.isEmpty() && !own.endsWith(QString::number(code)))
                found.insert(own, code);
        }
        return found;
    }();
    return codes;
}

}  // namespace

QString system_error_text(int code)
{
    //: The C library locale of the system's messages, as newlocale takes it (ru_RU.UTF-8).
    const QByteArray name = QCoreApplication::translate("tervalis::SystemText", "C.UTF-8").toLatin1();
    if (const locale_t locale = messages_locale(name))
        return message_in(code, locale);
    return QString::fromLocal8Bit(std::strerror(code));
}

QString system_reason(const QString& reason)
{
    const auto found = codes_by_message().constFind(reason);
    return found == codes_by_message().cend() ? reason : system_error_text(*found);
}

QString with_system_reason(const QString& line)
{
    const qsizetype at = line.lastIndexOf(QLatin1String(": "));
    if (at < 0)
        return line;
    return line.left(at + 2) + system_reason(line.mid(at + 2));
}

}  // namespace tervalis
