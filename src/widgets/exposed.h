#pragma once

// Waiting for a window to be on the screen before work that lets no events through.

#include <chrono>

class QWidget;

namespace tervalis {

// Lets events but no input through until the shown `window` is on the screen, where it can be
// painted, or `most` has passed; then paints it.
void wait_until_exposed(QWidget& window, std::chrono::milliseconds most);

}  // namespace tervalis
