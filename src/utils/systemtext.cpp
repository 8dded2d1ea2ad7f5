#include "utils/systemtext.h"

#include <QCoreApplication>

#include <clocale>
#include <cstring>
#include <locale.h>
#include <map>
#include <mutex>
#include <string>

namespace tervalis {
namespace {

// The locales the system's messages come from, by their names: made once each, freed at exit.
class MessageLocales {
public:
    MessageLocales() = default;
    MessageLocales(const MessageLocales&) = delete;
    MessageLocales& operator=(const MessageLocales&) = delete;
    ~MessageLocales()
    {
        for (const auto& [name, locale] : made_)
            if (locale)
                freelocale(locale);
    }

    // None where the system has no such locale.
    locale_t of(const QByteArray& name)
    {
        const std::lock_guard lock(guard_);
        const auto found = made_.find(name.toStdString());
        if (found != made_.end())
            return found->second;
        const locale_t locale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name.constData(), locale_t(nullptr));
        made_.emplace(name.toStdString(), locale);
        return locale;
    }

private:
    std::mutex guard_;
    std::map<std::string, locale_t> made_;
};

MessageLocales& message_locales()
{
    static MessageLocales locales;
    return locales;
}

}  // namespace

QString system_error_text(int code)
{
    //: The C library locale of the system's messages, as newlocale takes it (ru_RU.UTF-8).
    const QByteArray name = QCoreApplication::translate("tervalis::SystemText", "C.UTF-8").toLatin1();
    if (const locale_t locale = message_locales().of(name))
        return QString::fromUtf8(strerror_l(code, locale));
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace tervalis
