#pragma once

// What the cursor, the stored-marker item and the indicator sets share: their label style, the
// dash of their targets, the text of their coordinate labels, and the disposal of their items.

#include "plotkit/infinite_line.h"

#include <QColor>
#include <QPainterPath>
#include <QString>

#include <optional>

class QGraphicsObject;

namespace tervalis {

class BaseDataObject;

namespace overlay {

// White at alpha 220: the fill of every overlay label.
QColor label_background_color();
// A horizontal dash from (-0.8, 0) to (0.8, 0), centred on its point.
QPainterPath dash_path();
// A label at the line's upper end, black text on the label fill, bordered in `border`, hanging
// from its top-left corner, or its top-right corner while the view's centre lies left of it.
plotkit::InfLineLabelOptions label_options(const QString& border);

// A vertical overlay line in `color`, black of `hover_width` while hovered, with a label
// (label_options) of `label`.
plotkit::InfiniteLineOptions line_options(const QString& color, double hover_width, const QString& label = {});

// The phase at a fractional index for a harmonic-synchronous spectrum; none for any other curve.
std::optional<double> harmonic_phase(const BaseDataObject& data, double index);
// "x: " x ", y: " y, both "%.2f" (x as a date and time on date-time axes), then "/" phase "°".
QString coordinates_text(double x, double y, bool x_datetime, std::optional<double> phase);

// Deletes an item that no scene and no parent item holds (an overlay item never added to a
// plot, or taken out of it); an item in a plot belongs to the plot.
void delete_unless_owned(QGraphicsObject* item);

}  // namespace overlay
}  // namespace tervalis
