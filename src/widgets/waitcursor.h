#pragma once

#include <QApplication>

namespace tervalis {

// So many measurements read at once take long enough on a slow disk to show the wait cursor;
// fewer go by before a cursor could be seen (it would only flicker).
constexpr qsizetype measurements_worth_a_wait = 500;
// Likewise so many route connections deleted and written anew.
constexpr qsizetype connections_worth_a_wait = 1000;

// The wait cursor for as long as it lives (when `shown`).
class WaitCursor {
public:
    explicit WaitCursor(bool shown = true) : shown_(shown)
    {
        if (shown_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (shown_)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

}  // namespace tervalis
