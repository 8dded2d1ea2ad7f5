/*
 * Holds the shared drawing options and turns colour specifications into colours, pens and brushes.
 */
#include "plotkit/plotkit.h"

#include <QCoreApplication>

namespace plotkit {
namespace {
// Created on first use, so it is ready even for a caller that runs during static initialisation.
ConfigOptions& options_instance()
{
    static ConfigOptions options;
    return options;
}
}  // namespace

const ConfigOptions& config_options()
{
    return options_instance();
}

void set_config_options(const ConfigOptions& options)
{
    options_instance() = options;
}

ColorSpec::ColorSpec(const char* name)
{
    // A null pointer leaves the spec as none.
    if (name != nullptr)
        value_ = QString::fromUtf8(name);
}

ColorSpec::ColorSpec(const QString& name) : value_(name) {}

QColor ColorSpec::color() const
{
    if (const auto* color = std::get_if<QColor>(&value_))
        return *color;
    // A name is parsed at each call, so a bad one throws here and not when the spec is made.
    if (const auto* name = std::get_if<QString>(&value_)) {
        const QColor color = QColor::fromString(*name);
        if (!color.isValid())
            throw Error(QCoreApplication::translate("Program", "Unknown colour: \"%1\"").arg(*name));
        return color;
    }
    return QColor();
}

QColor mkColor(const ColorSpec& spec)
{
    return spec.color();
}

QPen mkPen(const ColorSpec& color, double width, Qt::PenStyle style)
{
    // Tested first, because color() returns an invalid QColor for none.
    if (color.isNone())
        return QPen(Qt::NoPen);
    QPen pen(color.color(), width, style);
    pen.setCosmetic(true);
    return pen;
}

QBrush mkBrush(const ColorSpec& color)
{
    if (color.isNone())
        return QBrush(Qt::NoBrush);
    return QBrush(color.color());
}

}  // namespace plotkit
