#include "widgets/progresssteps.h"

#include "widgets/waitcursor.h"
#include "widgets/workprogress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace tervalis {
namespace {

constexpr int bar_steps = 1000;

}  // namespace

ProgressSteps::ProgressSteps(QWidget* parent, QString title, QString label, QString lasting_label,
                             QString stopping_label, std::chrono::milliseconds at_once, std::chrono::milliseconds slice)
    : parent_(parent),
      title_(std::move(title)),
      label_(std::move(label)),
      lasting_label_(std::move(lasting_label)),
      stopping_label_(std::move(stopping_label)),
      at_once_(at_once),
      slice_(slice)
{
    made_.start();
}

ProgressSteps::~ProgressSteps()
{
    delete kept_.data();
    delete early_.data();
}

WorkProgressDialog* ProgressSteps::open_window(bool stoppable)
{
    // Deleted by the runner, or with its parent should that go first.
    auto* dialog =
        new WorkProgressDialog(parent_, title_, Qt::ApplicationModal, bar_steps, std::chrono::milliseconds(0));
    // A work that cannot be stopped at all offers no Cancel, and says so from the first.
    if (!stoppable)
        dialog->set_cancel_allowed(false);
    // Wide enough from the start for all it may say, so that Cancel stays where the user saw it.
    size_ = QSize();
    const QStringList texts =
        stoppable ? QStringList{lasting_label_, stopping_label_, label_} : QStringList{lasting_label_};
    for (const QString& text : texts) {
        dialog->set_label(text);
        size_ = size_.expandedTo(dialog->sizeHint());
    }
    dialog->resize(size_);
    dialog->set_value(0);
    dialog->show_painted();
    return dialog;
}

void ProgressSteps::show_window()
{
    if (!early_)
        early_ = open_window();
}

bool ProgressSteps::go_on()
{
    if (!early_) {
        if (made_.elapsed() < at_once_.count())
            return true;
        early_ = open_window();
    }
    // Cancel hides the window, which cancel_asked would show again.
    return !early_->wasCanceled() && !early_->cancel_asked();
}

void ProgressSteps::show_part(std::optional<double> done)
{
    if (!early_)
        return;
    if (done)
        early_->set_value(int(std::clamp(*done, 0.0, 1.0) * bar_steps));
    else
        early_->set_busy();
}

bool ProgressSteps::close()
{
    if (!kept_)
        return std::exchange(asked_when_over_, false);
    QCoreApplication::processEvents();
    const bool too_late = kept_ && kept_->stop_came_too_late();
    delete kept_.data();
    return too_late;
}

qsizetype ProgressSteps::run(qsizetype count, const std::function<void(qsizetype)>& step,
                             const std::function<void()>& checkpoint, qsizetype lasting)
{
    using Clock = std::chrono::steady_clock;
    lasting = std::clamp(lasting, qsizetype(0), count);
    qsizetype done = 0;
    QPointer<WorkProgressDialog> dialog;
    const auto show_done = [&] {
        if (dialog)
            dialog->set_value(int(qint64(bar_steps) * done / count));
    };
    // At least one step, then more until the span (none: no end) is used up or step(to - 1) ran;
    // then the checkpoint. Without a span the bar is painted every slice, with no event let
    // through.
    const auto run_for = [&](std::optional<std::chrono::milliseconds> span, qsizetype to) {
        const Clock::time_point end = Clock::now() + span.value_or(std::chrono::milliseconds(0));
        Clock::time_point paint = Clock::now() + slice_;
        while (done < to) {
            step(done);
            ++done;
            if (span && Clock::now() >= end)
                break;
            if (!span && Clock::now() >= paint) {
                show_done();
                paint = Clock::now() + slice_;
            }
        }
        checkpoint();
    };
    if (!early_) {
        {
            // No window yet: nothing the user could stop.
            const WaitCursor wait;
            run_for(std::max(at_once_ - std::chrono::milliseconds(made_.elapsed()), std::chrono::milliseconds(0)),
                    count);
        }
        if (done >= count)
            return done;
    }

    // Shown at once, painted before the next slice: the first slice took its time already. One
    // shown before the run takes what the user did meanwhile before the first step.
    const bool never_stoppable = !early_ && lasting == 0;
    dialog = early_ ? early_.data() : open_window(!never_stoppable);
    early_ = nullptr;
    show_done();

    QEventLoop loop;
    std::exception_ptr error;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (never_stoppable) {
            try {
                run_for(std::nullopt, count);
            } catch (...) {
                error = std::current_exception();
            }
            show_done();
            loop.quit();
            return;
        }
        if (dialog && done >= lasting && !dialog->past_stopping()) {
            // The last say, unless the steps that cannot be stopped began before the window came:
            // a Cancel waiting among the events still stops the edit.
            if (done == lasting)
                QCoreApplication::processEvents();
            if (dialog && (done > lasting || !dialog->wasCanceled())) {
                dialog->set_past_stopping(lasting_label_);
                show_done();
            }
        }
        if (!dialog || dialog->wasCanceled()) {
            loop.quit();
            return;
        }
        try {
            if (dialog->past_stopping())
                run_for(std::nullopt, count);
            else
                run_for(slice_, lasting);
        } catch (...) {
            error = std::current_exception();
        }
        show_done();
        if (error || done >= count)
            loop.quit();
    });
    QObject::connect(dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    timer.start(0);
    loop.exec();
    timer.stop();
    if (dialog && (dialog->past_stopping() || never_stoppable)) {
        // A failing step may leave work to do about those that ran.
        if (error && !stopping_label_.isEmpty())
            dialog->set_label(stopping_label_);
        kept_ = dialog;
    } else if (dialog && done < count && !stopping_label_.isEmpty()) {
        // Cancel hid the window and reset its bar: it comes back with what ran, as it stops.
        const QRect shown = dialog->geometry();
        dialog->set_cancel_allowed(false);
        dialog->set_label(stopping_label_);
        // Hidden, it took the size of these words alone, and it would be centred anew: it comes
        // back as large, where it was.
        dialog->setGeometry(QRect(shown.topLeft(), shown.size().expandedTo(size_).expandedTo(dialog->size())));
        show_done();
        dialog->show_painted();
        kept_ = dialog;
    } else if (dialog) {
        // What the user did in the last slice has its say before the window goes.
        QCoreApplication::processEvents();
        asked_when_over_ = dialog && done >= count && dialog->wasCanceled();
        delete dialog.data();
    }
    if (error)
        std::rethrow_exception(error);
    return done;
}

void ProgressSteps::take_back(qsizetype count, const std::function<void(qsizetype)>& step)
{
    QPointer<WorkProgressDialog> dialog = kept_.data();
    if (!dialog) {
        // No window: all at once, under the wait cursor.
        const WaitCursor wait;
        StepRunner::take_back(count, step);
        return;
    }
    using Clock = std::chrono::steady_clock;
    const int from = dialog->value();
    qsizetype done = 0;
    std::exception_ptr error;
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        const Clock::time_point end = Clock::now() + slice_;
        try {
            do {
                step(done);
                ++done;
            } while (done < count && Clock::now() < end);
        } catch (...) {
            error = std::current_exception();
        }
        if (dialog)
            dialog->set_value(count > 0 ? int(from - qint64(from) * done / count) : 0);
        if (error || done >= count || !dialog)
            loop.quit();
    });
    if (count > 0) {
        timer.start(0);
        loop.exec();
        timer.stop();
    }
    if (error)
        std::rethrow_exception(error);
    // A window gone on the way leaves the rest to run at once.
    for (; done < count; ++done)
        step(done);
}

}  // namespace tervalis
