#pragma once

#include "plotkit/axis_item.h"

namespace plotkit {

// An axis of POSIX seconds labelled with the local date and time. Ticks fall on whole
// years, months, days, hours, minutes, seconds or fractions of a second, whichever is the
// finest step at which the labels do not overlap.
class DateAxisItem : public AxisItem {
    Q_OBJECT
public:
    explicit DateAxisItem(const QString& orientation = QStringLiteral("bottom"),
                          QGraphicsItem* parent = nullptr);

    Ticks tickValues(double min, double max, double size) const override;
    QStringList tickStrings(const std::vector<double>& values, double spacing) const override;
};

}  // namespace plotkit
