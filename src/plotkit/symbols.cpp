/*
 * Keeps a table of symbol shapes under short codes and draws them. Each shape is a closed path
 * around the origin, within half a unit each way, so scaling it by a symbol size gives at most
 * that size. draw_symbol scales through the painter, while symbol_path hands out the plain unit
 * path.
 */
#include "plotkit/symbols.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <initializer_list>

namespace plotkit {
namespace {

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // Joins the last point to the first, so the outline is drawn all round.
    path.closeSubpath();
    return path;
}

QPainterPath plus_path()
{
    return polygon({{-0.5, -0.1}, {-0.5, 0.1}, {-0.1, 0.1}, {-0.1, 0.5}, {0.1, 0.5}, {0.1, 0.1},
                    {0.5, 0.1}, {0.5, -0.1}, {0.1, -0.1}, {0.1, -0.5}, {-0.1, -0.5}, {-0.1, -0.1}});
}

QHash<QString, QPainterPath> make_symbols()
{
    QHash<QString, QPainterPath> symbols;
    QPainterPath circle;
    circle.addEllipse(QRectF(-0.5, -0.5, 1, 1));
    symbols.insert(QStringLiteral("o"), circle);
    QPainterPath square;
    square.addRect(QRectF(-0.5, -0.5, 1, 1));
    symbols.insert(QStringLiteral("s"), square);
    // With y growing downwards, as in Qt, t points down, t1 up, t2 right and t3 left.
    symbols.insert(QStringLiteral("t"), polygon({{-0.5, -0.5}, {0, 0.5}, {0.5, -0.5}}));
    symbols.insert(QStringLiteral("t1"), polygon({{-0.5, 0.5}, {0, -0.5}, {0.5, 0.5}}));
    symbols.insert(QStringLiteral("t2"), polygon({{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0}}));
    symbols.insert(QStringLiteral("t3"), polygon({{0.5, 0.5}, {0.5, -0.5}, {-0.5, 0}}));
    symbols.insert(QStringLiteral("d"), polygon({{0, -0.5}, {-0.4, 0}, {0, 0.5}, {0.4, 0}}));
    symbols.insert(QStringLiteral("+"), plus_path());
    QTransform rotation;
    rotation.rotate(45);
    // The turned plus reaches about 0.42 from the centre along x and y: its corner (0.5, 0.1)
    // lands at about (0.28, 0.42).
    symbols.insert(QStringLiteral("x"), rotation.map(plus_path()));
    symbols.insert(QStringLiteral("p"), polygon({{0, -0.5}, {-0.4755, -0.1545}, {-0.2939, 0.4045},
                                                 {0.2939, 0.4045}, {0.4755, -0.1545}}));
    symbols.insert(QStringLiteral("h"), polygon({{0.433, 0.25}, {0, 0.5}, {-0.433, 0.25},
                                                 {-0.433, -0.25}, {0, -0.5}, {0.433, -0.25}}));
    symbols.insert(QStringLiteral("star"),
                   polygon({{0, -0.5}, {-0.1123, -0.1545}, {-0.4755, -0.1545}, {-0.1816, 0.059},
                            {-0.2939, 0.4045}, {0, 0.191}, {0.2939, 0.4045}, {0.1816, 0.059},
                            {0.4755, -0.1545}, {0.1123, -0.1545}}));
    return symbols;
}

}  // namespace

// The table is built on the first call. An unknown code gives an empty path, which draws nothing.
QPainterPath symbol_path(const QString& code)
{
    static const QHash<QString, QPainterPath> symbols = make_symbols();
    return symbols.value(code);
}

void draw_symbol(QPainter* painter, const QString& code, double size, const QPen& pen,
                 const QBrush& brush)
{
    painter->save();
    painter->scale(size, size);
    // Without a cosmetic pen the scale would widen the outline too: a width of 1 at size 10 would
    // come out 10 wide.
    QPen cosmetic = pen;
    cosmetic.setCosmetic(true);
    painter->setPen(cosmetic);
    painter->setBrush(brush);
    painter->drawPath(symbol_path(code));
    painter->restore();
}

}  // namespace plotkit
