#pragma once

// Waiting for a window to be on the screen, and painting it, before work that lets no events
// through.

#include <chrono>

class QWidget;

namespace tervalis {

// Lets events but no input through until the shown `window` is on the screen, where it can be
// painted, or `most` has passed; then paints it.
void wait_until_exposed(QWidget& window, std::chrono::milliseconds most);

// Paints the shown `window` again at once, where a question or menu that just closed left its
// picture too: a plain repaint() leaves the children that paint all of their place (a tree, a
// table) as they were, with whatever covered them.
void paint_again(QWidget& window);

}  // namespace tervalis
