#pragma once

// The progress window of long work that runs outside the event loop and lets events through only
// where it chooses to.

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QList>
#include <QRect>
#include <QString>

#include <chrono>
#include <optional>

class QProgressBar;

namespace tervalis {

// The work moves the bar with set_value, since the window's own setValue lets events through at
// every step, and looks for a cancel with cancel_asked, which lets events through at most every
// `events_every`. While cancelling is allowed, Cancel, Escape and closing the window ask to
// cancel (the window hides; the work stops where it next looks), Cancel as soon as it is pressed
// down; otherwise they do nothing and the window shows no Cancel; once the work can no longer be
// stopped at all (set_past_stopping) they only note that they came too late. It shows at
// set_value, cancel_asked or show_when_due once `show_after` has passed since it was made.
class WorkProgressDialog final : public QProgressDialog {
public:
    static constexpr std::chrono::milliseconds events_every{100};

    // `cancel_text`: the Cancel button's text; the program's own "Cancel" without one. The bar runs from 0 to
    // `maximum`.
    WorkProgressDialog(QWidget* parent, const QString& title, Qt::WindowModality modality, int maximum,
                       std::chrono::milliseconds show_after, const QString& cancel_text = {});

    // Also shows the window when due, and paints the bar at once while it shows; a busy bar tells
    // how far again.
    void set_value(int value);
    // The bar tells only that the work is under way, not how far it is, until the next set_value.
    void set_busy();
    // Each paints the window at once while it shows: the work may let no events through for a
    // while (the label would say what is no longer done, a Cancel that does nothing would stay).
    void set_label(const QString& text);
    void set_cancel_allowed(bool allowed);
    bool cancel_allowed() const { return cancel_allowed_; }
    // From now on the work can no longer be stopped: the label says `text`, Cancel stays but is
    // disabled, and a click on it (or where it was shown), a key that would press it, Escape or
    // closing the window only note that the user asked too late (stop_came_too_late). For good:
    // cancelling is not allowed again, and a later call only says its text.
    void set_past_stopping(const QString& text);
    bool past_stopping() const { return past_stopping_; }
    bool stop_came_too_late() const { return too_late_; }
    void show_when_due();
    // Shows the window now and lets events, but no input, through until it is on the screen (half
    // a second at most), then paints it: the work that follows may let no events through for a
    // while, and a window shown without it stays empty until they go through. Never while a file
    // is being written.
    void show_painted();
    // Whether the user asked to cancel. While cancelling is allowed it shows the window when due
    // and lets waiting events through once `events_every` has passed since they last went
    // through; otherwise it lets none through (the work may be writing a file).
    bool cancel_asked();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch_cancel();
    void cancel_pressed();

    QProgressBar* bar_;
    // The bar's maximum while it shows busy.
    std::optional<int> busy_maximum_;
    QString cancel_text_;
    std::chrono::milliseconds show_after_;
    QElapsedTimer made_;
    QElapsedTimer events_;
    bool cancel_allowed_ = true;
    bool past_stopping_ = false;
    bool too_late_ = false;
    // Each place the disabled Cancel was painted at, in the window.
    QList<QRect> shown_cancel_;
};

}  // namespace tervalis
