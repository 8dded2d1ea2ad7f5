#pragma once

// The docks' command helpers: a command whose error is logged and shown, never leaving the slot,
// and a built context menu run at a view position.

#include "utils/log.h"
#include "widgets/prompts.h"
#include "widgets/waitcursor.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QPointer>

#include <exception>

namespace tervalis {

template <class Act>
void run_guarded(QWidget* parent, const QString& log_name, const QString& title, Act&& act)
{
    try {
        act();
    } catch (const std::exception& e) {
        log::exception(e, log_name);
        warn_failure(parent, title, e);
    }
}

// run_guarded for a command that takes seconds on a plant's project: under the wait cursor, which
// is gone before an error is shown.
template <class Act>
void run_guarded_waiting(QWidget* parent, const QString& log_name, const QString& title, Act&& act)
{
    run_guarded(parent, log_name, title, [&] {
        const WaitCursor wait;
        act();
    });
}

// Runs `built` (nullptr: no menu) at `point` of `view`'s viewport, then deletes it later; a
// command may have closed the dock meanwhile.
inline void run_menu(QMenu* built, const QAbstractScrollArea& view, const QPoint& point)
{
    QPointer<QMenu> menu = built;
    if (!menu)
        return;
    menu->exec(view.viewport()->mapToGlobal(point));
    if (menu)
        menu->deleteLater();
}

}  // namespace tervalis
