#pragma once

// Runs the plot widget's menus and dialogs without showing them: each is recorded, handed to the
// test's script if one is set, and returns at once.

#include "widgets/plot/generalplotwidget.h"

#include <QAction>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace tervalis::testing {

class RecordedPopups {
public:
    RecordedPopups()
    {
        GeneralPlotWidget::Popups& popups = GeneralPlotWidget::popups();
        popups.run_menu = [this](QMenu& menu, const QPoint& position) {
            menus.append(entries(menu));
            positions.append(position);
            shown.append(&menu);
            if (on_menu)
                on_menu(menu);
        };
        popups.run_dialog = [this](QDialog& dialog) {
            dialogs.append(&dialog);
            if (on_dialog)
                on_dialog(dialog);
        };
    }
    ~RecordedPopups() { GeneralPlotWidget::popups() = saved_; }
    RecordedPopups(const RecordedPopups&) = delete;
    RecordedPopups& operator=(const RecordedPopups&) = delete;

    // The entry texts, a disabled one marked " (disabled)".
    static QStringList entries(const QMenu& menu)
    {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts.append(action->isEnabled() ? action->text() : action->text() + QStringLiteral(" (disabled)"));
        return texts;
    }
    // Chooses the entry of that text; false when there is none.
    static bool trigger(QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    std::function<void(QMenu&)> on_menu;
    std::function<void(QDialog&)> on_dialog;
    QList<QStringList> menus;
    QList<QPoint> positions;
    QList<QPointer<QObject>> shown;
    QList<QPointer<QDialog>> dialogs;

private:
    GeneralPlotWidget::Popups saved_ = GeneralPlotWidget::popups();
};

}  // namespace tervalis::testing
