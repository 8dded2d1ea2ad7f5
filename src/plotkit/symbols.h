#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QString>

class QPainter;

namespace plotkit {

// Unit outline of a symbol code ("o", "t", "t1", "t2", "t3", "s", "p", "h", "star", "+",
// "d", "x"): inside the square of side 1 centred on the origin, x to the right, y downwards.
// An unknown code gives an empty path.
QPainterPath symbol_path(const QString& code);

// Paints the symbol of `code` with the given pixel size, centred on the painter's origin.
void draw_symbol(QPainter* painter, const QString& code, double size, const QPen& pen,
                 const QBrush& brush);

}  // namespace plotkit
