/*
 * Lays a label over a scroll area's viewport, hidden until it is given text, and keeps it as large
 * as the viewport through an event filter.
 */
#include "widgets/viewhint.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPalette>

namespace tervalis {

ViewHint::ViewHint(QAbstractScrollArea* view) : QLabel(view->viewport())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::PlaceholderText);
    setMargin(fontMetrics().height());
    setGeometry(view->viewport()->rect());
    view->viewport()->installEventFilter(this);
    hide();
}

void ViewHint::show_text(const QString& text)
{
    setText(text);
    setVisible(!text.isEmpty());
}

bool ViewHint::eventFilter(QObject* watched, QEvent* event)
{
    // No layout holds the label, so nothing else would resize it along with the viewport.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QLabel::eventFilter(watched, event);
}

}  // namespace tervalis
