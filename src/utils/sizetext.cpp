#include "utils/sizetext.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace tervalis {

std::pair<QString, QString> size_texts(qint64 first, qint64 second)
{
    struct Unit {
        double scale;
        const char* text;
    };
    static const std::array<Unit, 4> units{{{1, QT_TRANSLATE_NOOP("tervalis::SizeText", "%1 B")},
                                            {1e3, QT_TRANSLATE_NOOP("tervalis::SizeText", "%1 kB")},
                                            {1e6, QT_TRANSLATE_NOOP("tervalis::SizeText", "%1 MB")},
                                            {1e9, QT_TRANSLATE_NOOP("tervalis::SizeText", "%1 GB")}}};
    const qint64 larger = std::max(first, second);
    std::size_t at = 0;
    while (at + 1 < units.size() && double(larger) >= units[at + 1].scale)
        ++at;
    const Unit& unit = units[at];
    const QLocale locale;
    const auto text = [&](qint64 bytes, int decimals) {
        return QCoreApplication::translate("tervalis::SizeText", unit.text)
            .arg(locale.toString(double(bytes) / unit.scale, 'f', decimals));
    };
    // One decimal below 10 units, none above; more while the two read alike, or their last digit
    // is worth more than twice their difference (which would read as much as three times what it
    // is), up to bytes.
    int decimals = at == 0 ? 0 : (double(larger) / unit.scale < 10 ? 1 : 0);
    const int most = at == 0 ? 0 : 3 * int(at);
    const double difference = std::abs(double(first) - double(second));
    const auto digit = [&](int decimals) { return unit.scale / std::pow(10.0, decimals); };
    while (decimals < most &&
           (text(first, decimals) == text(second, decimals) || digit(decimals) > 2 * difference))
        ++decimals;
    return {text(first, decimals), text(second, decimals)};
}

}  // namespace tervalis
