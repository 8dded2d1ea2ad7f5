/*
 * Paints a small sample of a curve style: a horizontal line when the type is "line", then the
 * named symbol over it, both with pens from line_pen.
 */
#include "widgets/plot/linewidget.h"

#include "plotkit/symbols.h"

#include <QMouseEvent>
#include <QPainter>

namespace tervalis {

QPen line_pen(const QString& color, int width, std::optional<Qt::PenStyle> style)
{
    QPen pen(QBrush(QColor(color)), width);
    // A cosmetic pen keeps its width in pixels under any painter transform, so zooming does not
    // thicken it.
    pen.setCosmetic(true);
    if (style)
        pen.setStyle(*style);
    if (width > 4)
        pen.setCapStyle(Qt::RoundCap);
    return pen;
}

LineWidget::LineWidget(CurveStyle style, QWidget* parent) : QFrame(parent), style_dict(std::move(style))
{
    setFixedWidth(20);
    setFixedHeight(20);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("\n        QFrame { background-color: white }\n"
                                 "        QFrame:hover { background-color: lightGray }\n        "));
}

void LineWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (style_dict.type == QLatin1String("line")) {
        painter.setPen(line_pen(style_dict.color, style_dict.width, style_dict.style));
        painter.drawLine(0, 11, 20, 11);
    }
    if (!style_dict.symbol.isEmpty()) {
        // The symbol is drawn around the origin, which therefore moves to the middle of the 20 x
        // 20 widget; the line uses untranslated coordinates and must come first.
        painter.translate(10, 10);
        plotkit::draw_symbol(&painter, style_dict.symbol, style_dict.symbol_size, line_pen(style_dict.color, 1),
                             QBrush(QColor(style_dict.color)));
    }
}

void LineWidget::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled() && isVisible() && event->button() == Qt::LeftButton)
        emit left_button_pressed();
}

}  // namespace tervalis
