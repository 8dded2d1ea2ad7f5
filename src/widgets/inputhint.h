#pragma once

// The note an input field shows under itself when it refuses or cuts what was typed or pasted:
// it says what the field takes. The note takes no clicks and no focus, so a click on it reaches
// the form under it. It goes at the next key that is taken, the next click or wheel turn, when
// the field loses focus, is hidden or goes, and after a few seconds.

#include <QString>

class QLabel;
class QWidget;

namespace tervalis {

void show_input_hint(QWidget* field, const QString& text);
void hide_input_hint();
// The note while it is shown, else nullptr.
QLabel* shown_input_hint();

}  // namespace tervalis
