#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace tervalis {

// Root of every error the program raises. Areas derive their own named kinds where
// callers need to tell them apart; kind() names the kind for the log.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    QString message() const { return QString::fromStdString(what()); }
    virtual QString kind() const { return QStringLiteral("Error"); }
};

// The first line of an error's text: what a message shows; the rest is for the details.
inline QString first_line(const std::exception& e)
{
    const QString text = QString::fromUtf8(e.what());
    return text.left(text.indexOf(QLatin1Char('\n')));
}

// The value `get()` returns, none where it throws.
template <class Get>
auto unless_failing(Get&& get) -> std::optional<decltype(get())>
{
    try {
        return get();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace tervalis
