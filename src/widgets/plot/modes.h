#pragma once

// Modes and constants shared by the plot classes.

#include <array>

namespace tervalis {

// How a general plot widget lays out its curves.
enum class PlotView : int {
    SINGLE = 0,    // every curve in the one main plot
    MULTIPLE = 1,  // each curve in a plot of its own
};

// The mouse mode of the plots.
enum class Mode : int {
    Selection = 0,  // a left click selects a cursor, an indicator line or a marker
    Pan = 1,
    Zoom = 2,       // dragging draws the rectangle the view zooms to
    Cursors = 3,    // clicks place cursors, cursor lines can be dragged
    Markers = 4,    // not used
};

// Whether a plot widget works with stored markers.
enum class MarkersMode : int {
    NONE = 0,
    LOCAL = 1,
    ANALYSIS = 2,  // not used; acts as LOCAL
};

// Colours of curves added without one, taken in turn.
inline constexpr std::array<const char*, 4> colors = {"#1F77B4", "#FF7F0E", "#2CA02C", "#D62728"};

}  // namespace tervalis
