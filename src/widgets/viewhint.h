#pragma once

// A text over an item view while the view has nothing to show: what is missing and how to get
// it. It covers the view's viewport, wraps its lines, takes no clicks and no focus.

#include <QLabel>

class QAbstractScrollArea;

namespace tervalis {

class ViewHint : public QLabel {
    Q_OBJECT

public:
    explicit ViewHint(QAbstractScrollArea* view);

    // Shows `text` over the view; the empty text hides it.
    void show_text(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tervalis
