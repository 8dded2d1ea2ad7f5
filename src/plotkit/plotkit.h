#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QString>

#include <optional>
#include <variant>

#include "utils/error.h"

namespace plotkit {

// Global drawing options, set once before any plot exists.
struct ConfigOptions {
    QColor background = Qt::black;
    QColor foreground = QColor(150, 150, 150);
    bool antialias = false;
};

const ConfigOptions& config_options();
void set_config_options(const ConfigOptions& options);

// Errors raised by the toolkit: an unreadable colour, anchoring without a parent.
class Error : public tervalis::Error {
public:
    using tervalis::Error::Error;
    QString kind() const override { return QStringLiteral("PlotkitError"); }
};

// A colour as the pen, brush and colour factories take it: a colour name (read as QColor
// reads it, that is an SVG colour keyword or "#rrggbb"), components (r, g, b[, a]),
// a QColor, a Qt global colour, or none.
class ColorSpec {
public:
    ColorSpec() = default;
    ColorSpec(std::nullopt_t) {}
    ColorSpec(const char* name);
    ColorSpec(const QString& name);
    ColorSpec(const QColor& color) : value_(color) {}
    ColorSpec(Qt::GlobalColor color) : value_(QColor(color)) {}
    ColorSpec(int r, int g, int b, int a = 255) : value_(QColor(r, g, b, a)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(value_); }
    // The colour; an invalid QColor for none. Throws Error for a name QColor cannot read.
    QColor color() const;

private:
    std::variant<std::monostate, QString, QColor> value_;
};

QColor mkColor(const ColorSpec& spec);
// A cosmetic pen (its width counts in device pixels); none gives Qt::NoPen.
QPen mkPen(const ColorSpec& color, double width = 1, Qt::PenStyle style = Qt::SolidLine);
// A solid brush; none gives Qt::NoBrush.
QBrush mkBrush(const ColorSpec& color);

}  // namespace plotkit
