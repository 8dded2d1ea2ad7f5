/*
 * Builds the look, the label text and the clean-up that the overlay items of a plot have in
 * common. line_options takes its label style from label_options, and the phase from harmonic_phase
 * is meant for the last argument of coordinates_text.
 */
#include "widgets/plot/overlay.h"

#include "widgets/plot/dataobjects.h"
#include "widgets/plot/numerics.h"

#include <QGraphicsItem>

namespace tervalis::overlay {

QColor label_background_color()
{
    return QColor(255, 255, 255, 220);
}

QPainterPath dash_path()
{
    QPainterPath path(QPointF(-0.8, 0));
    path.lineTo(QPointF(0.8, 0));
    return path;
}

plotkit::InfLineLabelOptions label_options(const QString& border)
{
    plotkit::InfLineLabelOptions options;
    options.position = 1;
    options.color = "black";
    options.fill = plotkit::mkBrush(label_background_color());
    options.border = plotkit::mkPen(border);
    options.anchors = plotkit::AnchorPair(QPointF(0, 0), QPointF(1, 0));
    return options;
}

plotkit::InfiniteLineOptions line_options(const QString& color, double hover_width, const QString& label)
{
    plotkit::InfiniteLineOptions options;
    options.pen = plotkit::mkPen(color);
    options.hoverPen = plotkit::mkPen("black", hover_width);
    options.label = label;
    options.labelOpts = label_options(color);
    return options;
}

std::optional<double> harmonic_phase(const BaseDataObject& data, double index)
{
    const auto* spectrum = dynamic_cast<const SpectrumDataObject*>(&data);
    if (spectrum == nullptr || !spectrum->harmonic)
        return std::nullopt;
    // A harmonic spectrum without phase does not give none here: the call throws CurveIndexError.
    return get_phase_in_between_values(*spectrum, index);
}

QString coordinates_text(double x, double y, bool x_datetime, std::optional<double> phase)
{
    QString text = QStringLiteral("x: ") + (x_datetime ? datetime_string(x) : fixed2(x)) + QStringLiteral(", y: ") +
                   fixed2(y);
    // With a phase the text reads like "x: 12.50, y: 0.30/45.00°".
    if (phase)
        text += QLatin1Char('/') + fixed2(*phase) + QChar(0x00B0);
    return text;
}

void delete_unless_owned(QGraphicsObject* item)
{
    // Both owners are tested because an item under a parent can be outside any scene, and deleting
    // it here would take it from that parent.
    if (item != nullptr && item->scene() == nullptr && item->parentItem() == nullptr)
        delete item;
}

}  // namespace tervalis::overlay
