#pragma once

#include <QMetaType>

namespace plotkit {

// A closed interval [min, max] of one axis, in data units.
struct Range {
    double min = 0;
    double max = 1;

    double span() const { return max - min; }
    friend bool operator==(const Range&, const Range&) = default;
};

// The x and y ranges of a view, or of the data of an item.
struct ViewRange {
    Range x;
    Range y;

    friend bool operator==(const ViewRange&, const ViewRange&) = default;
};

}  // namespace plotkit

Q_DECLARE_METATYPE(plotkit::Range)
Q_DECLARE_METATYPE(plotkit::ViewRange)
