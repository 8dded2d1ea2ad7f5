#pragma once

// Sizes Qt's standard dialogs to what they show, within the screen.

class QFileDialog;
class QMessageBox;

namespace tervalis {

// Qt's own file dialog sizes its size, type and date columns for short English texts and opens
// too narrow for them: the columns are widened to their contents, when the dialog is shown and
// again when a folder's entries are read, and the dialog to hold them. The platform's own dialog
// is left as it is.
void fit_file_dialog(QFileDialog& dialog);

// A message box is at least as wide as its title needs in a window's title bar (beside the
// window's icon and buttons), so that the title is not cut.
void fit_message_box(QMessageBox& box);

}  // namespace tervalis
