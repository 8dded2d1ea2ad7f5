#pragma once

// Waiting for a window to be on the screen, and painting it, before work that lets no events
// through.

#include <chrono>

class QApplication;
class QWidget;

namespace tervalis {

// Lets events but no input through until the shown `window` is on the screen, where it can be
// painted, or `most` has passed; then paints it.
void wait_until_exposed(QWidget& window, std::chrono::milliseconds most);

// Paints the shown `window` again at once, where a question or menu that just closed left its
// picture too: a plain repaint() leaves the children that paint all of their place (a tree, a
// table) as they were, with whatever covered them.
void paint_again(QWidget& window);

// Has every window put back at once, from its own picture, what a closing window covered (a
// menu, a question answered), before the entry chosen or the answer's work runs: a system that keeps
// no picture of a window under another asks the program to paint the place again, and that request
// waits until the work is over (a comparison of a hundred spectra left its menu on the screen for a
// second). Installed on the application once.
void show_behind_closing_windows(QApplication& app);

}  // namespace tervalis
