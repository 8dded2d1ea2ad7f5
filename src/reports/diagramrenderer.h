#pragma once

// The diagram picture of a report: the machine picture with its points marked as the diagram
// viewer shows them, drawn off screen.

#include <QByteArray>

namespace tervalis {

class BaseDiagram;

// A complete PNG file of 496 x 377 pixels (32 bits with alpha) at 96 dpi, so that it is
// 131 x 100 mm at its natural size. A diagram without a picture or a field without its point
// fails with an Error.
QByteArray generate_diagram_image(const BaseDiagram& diagram);

}  // namespace tervalis
