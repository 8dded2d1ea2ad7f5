#pragma once

// Runs the steps of a long edit with a progress window and Cancel.
//
// Until `at_once` (half a second) has passed since the runner was made, the work runs at once
// under the wait cursor; a short edit is over by then and shows nothing. What is left runs from
// the event loop in slices of about `slice`, each ended by the checkpoint, while an
// application-modal progress window shows how many steps ran. Events (painting, Cancel, Escape,
// closing the window) are handled only between slices, after the checkpoint, never while a step
// runs: Cancel stops the edit at the next slice boundary. Once the window shows, nothing runs
// without them: a window shown before the run takes what the user did before the first step,
// and a run that ends lets them through before its window goes.
//
// The steps that cannot be stopped (StepRunner::run's `lasting` on) begin a slice of their own,
// once the events that came meanwhile were handled and no Cancel was among them. From then on the
// window says `lasting_label`, its Cancel disabled, and stays until close() or until the runner
// goes; a stop asked from then on (Cancel, Escape, closing the window) is noted, and close()
// tells of it. They run to the end without letting events through, the bar painted as they go. A
// run none of whose steps can be stopped, in a window of its own, offers no Cancel at all: its
// window says `lasting_label` from the first, and stays as that of steps past stopping does.
//
// An edit that is stopped, by Cancel or a failing step, may still have work to do about the steps
// that ran (taking them back): from the stop on, the window says `stopping_label` without Cancel
// and stays, painted, until the runner goes. Without a stopping label it goes at the stop. The
// steps of that work (take_back) run from the event loop in slices as the edit's did, the bar
// going back as they go; nothing stops them, and the window takes no press but as too late.

#include "controls/steps.h"
#include "widgets/workprogress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <chrono>

namespace tervalis {

class ProgressSteps final : public StepRunner {
public:
    ProgressSteps(QWidget* parent, QString title, QString label, QString lasting_label, QString stopping_label = {},
                  std::chrono::milliseconds at_once = std::chrono::milliseconds(500),
                  std::chrono::milliseconds slice = WorkProgressDialog::events_every);
    ~ProgressSteps() override;
    ProgressSteps(const ProgressSteps&) = delete;
    ProgressSteps& operator=(const ProgressSteps&) = delete;

    // Shows the window now, before run(), for what the caller does first (reading what the steps
    // are made of) under it; run() goes on in it.
    void show_window();
    // Shows the window once `at_once` has passed, and from then on lets waiting events through
    // every tenth of a second of the caller's work (WorkProgressDialog::cancel_asked); false once
    // the user asked to stop.
    bool go_on() override;
    // Moves the bar of the window shown before the run, or shows it busy.
    void show_part(std::optional<double> done) override;
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step,
                  const std::function<void()>& checkpoint, qsizetype lasting) override;
    void take_back(qsizetype count, const std::function<void(qsizetype)>& step) override;
    // Takes the window down, after letting through to it what the user did meanwhile (only it
    // takes input); returns whether they asked to stop the edit once it could no longer be
    // stopped, or once it was over.
    bool close();

private:
    // The window, shown and painted, wide enough from the start for all it may say; without
    // Cancel for a work that cannot be stopped.
    WorkProgressDialog* open_window(bool stoppable = true);

    QPointer<QWidget> parent_;
    QString title_;
    QString label_;
    QString lasting_label_;
    QString stopping_label_;
    std::chrono::milliseconds at_once_;
    std::chrono::milliseconds slice_;
    QElapsedTimer made_;
    // A stop asked in the last slice of an edit that could be stopped all through.
    bool asked_when_over_ = false;
    // The window of a stopped edit, or of one past stopping, kept until the runner goes.
    QPointer<WorkProgressDialog> kept_;
    // The window shown before the run.
    QPointer<WorkProgressDialog> early_;
    QSize size_;
};

}  // namespace tervalis
