#include "widgets/workprogress.h"

#include "widgets/exposed.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <utility>

namespace tervalis {

WorkProgressDialog::WorkProgressDialog(QWidget* parent, const QString& title, Qt::WindowModality modality,
                                       int maximum, std::chrono::milliseconds show_after, const QString& cancel_text)
    : QProgressDialog(parent),
      bar_(new QProgressBar),
      cancel_text_(cancel_text.isEmpty() ? QCoreApplication::translate("tervalis::WorkProgressDialog", "Cancel")
                                         : cancel_text),
      show_after_(show_after)
{
    setWindowTitle(title);
    setWindowModality(modality);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(int(show_after.count()));
    setCancelButtonText(cancel_text_);
    watch_cancel();
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    setBar(bar_);
    made_.start();
    events_.start();
}

void WorkProgressDialog::set_value(int value)
{
    if (busy_maximum_)
        bar_->setRange(0, *std::exchange(busy_maximum_, std::nullopt));
    else if (bar_->value() == value)
        return;
    bar_->setValue(value);
    show_when_due();
    if (isVisible())
        bar_->repaint();
}

void WorkProgressDialog::set_busy()
{
    if (busy_maximum_)
        return;
    busy_maximum_ = bar_->maximum();
    bar_->setRange(0, 0);
    if (isVisible())
        bar_->repaint();
}

void WorkProgressDialog::set_label(const QString& text)
{
    if (labelText() == text)
        return;
    setLabelText(text);
    if (isVisible())
        repaint();
}

void WorkProgressDialog::set_cancel_allowed(bool allowed)
{
    if (cancel_allowed_ == allowed || past_stopping_)
        return;
    cancel_allowed_ = allowed;
    setCancelButtonText(allowed ? cancel_text_ : QString());
    watch_cancel();
    if (isVisible())
        repaint();
}

void WorkProgressDialog::set_past_stopping(const QString& text)
{
    if (past_stopping_) {
        set_label(text);
        return;
    }
    past_stopping_ = true;
    cancel_allowed_ = false;
    setCancelButtonText(cancel_text_);
    if (auto* button = findChild<QPushButton*>()) {
        button->setEnabled(false);
        // A disabled button takes no click, but its event filters still see the press.
        button->installEventFilter(this);
    }
    // The window's own Escape shortcut would cancel: Escape goes to reject instead.
    for (QShortcut* shortcut : findChildren<QShortcut*>())
        shortcut->setEnabled(false);
    setLabelText(text);
    if (isVisible())
        repaint();
}

void WorkProgressDialog::watch_cancel()
{
    if (auto* button = findChild<QPushButton*>())
        connect(button, &QAbstractButton::pressed, this, &WorkProgressDialog::cancel_pressed, Qt::UniqueConnection);
}

void WorkProgressDialog::cancel_pressed()
{
    if (!cancel_allowed_)
        return;
    // The press is the cancel: the work may go past stopping, and disable the button, before the
    // release would click it. No click follows it.
    if (auto* button = qobject_cast<QAbstractButton*>(sender()))
        button->setDown(false);
    emit canceled();
}

void WorkProgressDialog::show_when_due()
{
    if (!isVisible() && made_.elapsed() >= show_after_.count())
        show();
}

void WorkProgressDialog::show_painted()
{
    show();
    wait_until_exposed(*this, std::chrono::milliseconds(500));
}

bool WorkProgressDialog::cancel_asked()
{
    if (!cancel_allowed_)
        return false;
    show_when_due();
    if (events_.elapsed() >= events_every.count()) {
        QCoreApplication::processEvents();
        events_.restart();
    }
    return wasCanceled();
}

void WorkProgressDialog::reject()
{
    if (cancel_allowed_)
        cancel();
    else if (past_stopping_)
        too_late_ = true;
}

void WorkProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        event->accept();
        return;
    }
    // The keys that press a live Cancel come here once it is disabled: too late, as a click is.
    if (past_stopping_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select ||
                           event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        too_late_ = true;
        event->accept();
        return;
    }
    QProgressDialog::keyPressEvent(event);
}

void WorkProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

void WorkProgressDialog::mousePressEvent(QMouseEvent* event)
{
    // A press made while the work took no input may come only once a longer label has widened
    // the window and moved Cancel: one where Cancel was shown is one on it.
    const QPoint at = event->position().toPoint();
    if (past_stopping_ &&
        std::any_of(shown_cancel_.begin(), shown_cancel_.end(), [&](const QRect& shown) { return shown.contains(at); })) {
        too_late_ = true;
        event->accept();
        return;
    }
    QProgressDialog::mousePressEvent(event);
}

bool WorkProgressDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (past_stopping_ && watched == findChild<QPushButton*>()) {
        if (event->type() == QEvent::MouseButtonPress)
            too_late_ = true;
        else if (const QRect shown = static_cast<QWidget*>(watched)->geometry();
                 event->type() == QEvent::Paint && !shown_cancel_.contains(shown))
            shown_cancel_.append(shown);
    }
    return QProgressDialog::eventFilter(watched, event);
}

}  // namespace tervalis
