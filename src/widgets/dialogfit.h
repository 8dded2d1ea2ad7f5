#pragma once

// Sizes Qt's standard dialogs to what they show, within the screen, and has the file dialog speak
// the interface's language.

class QFileDialog;
class QMessageBox;

namespace tervalis {

// Qt's own file dialog sizes its size, type and date columns for short English texts and opens
// too narrow for them: the columns are widened to their contents, when the dialog is shown and
// again when a folder's entries are read, and the dialog to hold them. The platform's own dialog
// is left as it is.
void fit_file_dialog(QFileDialog& dialog);

// Makes the dialog Qt's own, whatever the platform offers, and has it write its sizes and dates
// in the program's default locale (the interface language's) rather than the system's, which
// Qt's file model takes. Before the dialog is shown.
void follow_interface_locale(QFileDialog& dialog);

// A message box is at least as wide as its title needs in a window's title bar (beside the
// window's icon and buttons), so that the title is not cut.
void fit_message_box(QMessageBox& box);

}  // namespace tervalis
