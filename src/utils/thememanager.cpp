/*
 * Keeps the colours and settings of the current theme and renders the style sheet from them.
 * Applying a palette copies it into the members, and get_theme reads those members anew on each
 * call, so a changed colour shows in the next text it returns. set_path must come before
 * get_theme, because it builds the template environment and registers the opacity and density
 * filters. The filters unpack their template arguments and leave the arithmetic to the functions
 * of the same names in ThemeManager.
 */
#include "utils/thememanager.h"

#include "utils/error.h"
#include "utils/instance.h"
#include "utils/template.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

namespace tervalis {
namespace {

// Text holding a number is accepted too, since QVariant converts "2" to 2.0. The name serves only
// the error message.
double number_argument(const QVariant& value, const char* name)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw TemplateError(QCoreApplication::translate("Program", "%1: '%2' is not a number")
                                .arg(QLatin1String(name), value.toString()));
    return number;
}

// Positional argument `index` (counted after the filtered value) or keyword `name`.
std::optional<QVariant> argument(const QVariantList& args, const QVariantHash& kwargs, qsizetype index, const char* name)
{
    // The keyword is looked up first, so it wins when a template gives both forms.
    const auto keyword = kwargs.constFind(QLatin1String(name));
    if (keyword != kwargs.constEnd())
        return *keyword;
    if (index < args.size())
        return args[index];
    return std::nullopt;
}

QVariant opacity_filter(const QVariant& value, const QVariantList& args, const QVariantHash& kwargs)
{
    const auto opacity = argument(args, kwargs, 0, "value");
    return ThemeManager::opacity(value.toString(), opacity ? number_argument(*opacity, "value") : 0.5);
}

QVariant density_filter(const QVariant& value, const QVariantList& args, const QVariantHash& kwargs)
{
    const auto density_scale = argument(args, kwargs, 0, "density_scale");
    // The only argument without a fallback. In density(2, border=3) the scale step is 2 and the
    // border 3, while scale stays 1 and the interval and min_ stay 4.
    if (!density_scale)
        throw TemplateError(QCoreApplication::translate("Program", "density: density_scale is missing"));
    auto number = [&](qsizetype index, const char* name, double fallback) {
        const auto found = argument(args, kwargs, index, name);
        return found ? number_argument(*found, name) : fallback;
    };
    return ThemeManager::density(value, *density_scale, number(1, "border", 0), number(2, "scale", 1),
                                 number(3, "density_interval", 4), number(4, "min_", 4));
}

bool is_text(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

}  // namespace

// The first entry is the theme a new ThemeManager starts with, so the order matters. The values
// are positional and nearly all strings, so two swapped colours would still compile.
QList<std::pair<QString, ThemePalette>> ThemeManager::themes()
{
    const QString font = QStringLiteral("Fira Sans");
    const QString shape = QStringLiteral("default");
    return {
        {QStringLiteral("light"),
         {font, QStringLiteral("#dc3545"), QStringLiteral("#ffc107"), QStringLiteral("#17a2b8"), 0, shape,
          QStringLiteral("#2979ff"), QStringLiteral("#75a7ff"), QStringLiteral("#f5f5f5"), QStringLiteral("#ffffff"),
          QStringLiteral("#e6e6e6"), QStringLiteral("#3c3c3c"), QStringLiteral("#555555")}},
        {QStringLiteral("dark"),
         {font, QStringLiteral("#dc3545"), QStringLiteral("#ffc107"), QStringLiteral("#17a2b8"), 0, shape,
          QStringLiteral("#448aff"), QStringLiteral("#83b9ff"), QStringLiteral("#232629"), QStringLiteral("#4f5b62"),
          QStringLiteral("#31363b"), QStringLiteral("#000000"), QStringLiteral("#ffffff")}},
    };
}

ThemeManager::ThemeManager()
{
    apply(themes().front().second);
}

ThemeManager::~ThemeManager() = default;

void ThemeManager::apply(const ThemePalette& palette)
{
    font_family = palette.font_family;
    danger = QColor(palette.danger);
    // QColor parses the palette's "#rrggbb" texts here, once per applied theme.
    warning = QColor(palette.warning);
    success = QColor(palette.success);
    density_scale = palette.density_scale;
    button_shape = palette.button_shape;
    primaryColor = QColor(palette.primaryColor);
    primaryLightColor = QColor(palette.primaryLightColor);
    secondaryColor = QColor(palette.secondaryColor);
    secondaryLightColor = QColor(palette.secondaryLightColor);
    secondaryDarkColor = QColor(palette.secondaryDarkColor);
    primaryTextColor = QColor(palette.primaryTextColor);
    secondaryTextColor = QColor(palette.secondaryTextColor);
}

// Splits the path in two: the folder goes to the environment, and get_theme later asks for the
// file name. The file is not opened here, so a missing one is reported only when rendering.
void ThemeManager::set_path(const QString& path)
{
    auto env = std::make_unique<TemplateEnvironment>(QFileInfo(path).absolutePath());
    env->add_filter(QStringLiteral("opacity"), opacity_filter);
    env->add_filter(QStringLiteral("density"), density_filter);
    path_ = path;
    // Members change only once the environment is complete, so an exception while building it
    // leaves the earlier path and environment in place.
    env_ = std::move(env);
}

void ThemeManager::set_theme(const QString& theme_key)
{
    for (const auto& [key, palette] : themes()) {
        if (key == theme_key) {
            apply(palette);
            return;
        }
    }
    // Reached with nothing applied, so an unknown key leaves the current theme as it was.
    throw Error(QCoreApplication::translate("Program", "unknown theme '%1'").arg(theme_key));
}

QString ThemeManager::get_theme() const
{
    if (!path_ || !env_)
        throw Error(QCoreApplication::translate("Program", "no style-sheet template: set_path() was not called"));
    // Colours go in as "#rrggbb", without alpha, which is the form the opacity filter cuts into
    // components.
    const QVariantHash variables = {
        {QStringLiteral("font_family"), font_family},
        {QStringLiteral("density_scale"), density_scale},
        {QStringLiteral("danger"), danger.name(QColor::HexRgb)},
        {QStringLiteral("warning"), warning.name(QColor::HexRgb)},
        {QStringLiteral("success"), success.name(QColor::HexRgb)},
        {QStringLiteral("primaryColor"), primaryColor.name(QColor::HexRgb)},
        {QStringLiteral("primaryLightColor"), primaryLightColor.name(QColor::HexRgb)},
        {QStringLiteral("secondaryColor"), secondaryColor.name(QColor::HexRgb)},
        {QStringLiteral("secondaryLightColor"), secondaryLightColor.name(QColor::HexRgb)},
        {QStringLiteral("secondaryDarkColor"), secondaryDarkColor.name(QColor::HexRgb)},
        {QStringLiteral("primaryTextColor"), primaryTextColor.name(QColor::HexRgb)},
        {QStringLiteral("secondaryTextColor"), secondaryTextColor.name(QColor::HexRgb)},
    };
    return env_->render(QFileInfo(*path_).fileName(), variables);
}

// Drops the first character and reads the rest as hexadecimal pairs: "#2979ff" with 0.5 gives
// "rgba(41, 121, 255, 0.5)".
QString ThemeManager::opacity(const QString& theme, double value)
{
    const QString hex = theme.mid(1);
    auto component = [&](const QString& part) {
        bool ok = false;
        const int number = part.toInt(&ok, 16);
        if (!ok || part.isEmpty())
            throw Error(QCoreApplication::translate("Program", "opacity: '%1' is not a colour").arg(theme));
        return number;
    };
    const int r = component(hex.mid(0, 2));
    const int g = component(hex.mid(2, 2));
    const int b = component(hex.mid(4));
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(r).arg(g).arg(b).arg(template_text(value));
}

// Adjusts a size by whole density steps, takes off the border on both sides and then scales. Size
// 36 with step -1, interval 4, border 2 and scale 1 gives 36 - 4 - 4 = 28.
QVariant ThemeManager::density(const QVariant& value, const QVariant& density_scale, double border, double scale,
                               double density_interval, double min_)
{
    double size = 0;
    if (is_text(value)) {
        QString text = value.toString();
        // Text after '@' is repeated instead of measured: "@ab" with scale 2 gives "abab", and a
        // scale below 1 gives an empty text. This path and "unset" return before density_scale is
        // looked at, so a bad one goes unnoticed there.
        if (text.startsWith(QLatin1Char('@')))
            return text.mid(1).repeated(qMax(0, int(scale)));
        if (text == QLatin1String("unset"))
            return text;
        // The unit is dropped and the result is a bare number: "36px" is read as 36.
        text.remove(QStringLiteral("px"));
        bool ok = false;
        size = text.toDouble(&ok);
        if (!ok)
            throw Error(QCoreApplication::translate("Program", "density: '%1' is not a number").arg(value.toString()));
    } else {
        size = number_argument(value, "density");
    }
    int steps = 0;
    // Text must be a whole integer, so "1.5" is refused, while the number 1.5 is cut toward zero
    // to 1.
    if (is_text(density_scale)) {
        bool ok = false;
        steps = density_scale.toString().trimmed().toInt(&ok, 10);
        if (!ok)
            throw Error(QCoreApplication::translate("Program", "density: scale '%1' is not an integer")
                            .arg(density_scale.toString()));
    } else {
        steps = int(std::trunc(number_argument(density_scale, "density_scale")));
    }
    double density = (size + density_interval * steps - 2 * border) * scale;
    // min_ replaces a result of zero or less and is no general lower bound: size 4 with step -1
    // and interval 4 gives 0 and becomes min_, but a result of 2 stays 2 even when min_ is 4.
    if (density <= 0)
        density = min_;
    return density;
}

ThemeManager& theme_manager()
{
    return SingleInstance<ThemeManager>::get();
}

}  // namespace tervalis
