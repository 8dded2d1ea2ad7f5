#include "widgets/progresssteps.h"

#include "widgets/waitcursor.h"
#include "widgets/workprogress.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <utility>

namespace tervalis {
namespace {

constexpr int bar_steps = 1000;

}  // namespace

ProgressSteps::ProgressSteps(QWidget* parent, QString title, QString label, QString stopping_label,
                             std::chrono::milliseconds at_once, std::chrono::milliseconds slice)
    : parent_(parent),
      title_(std::move(title)),
      label_(std::move(label)),
      stopping_label_(std::move(stopping_label)),
      at_once_(at_once),
      slice_(slice)
{
}

ProgressSteps::~ProgressSteps()
{
    delete stopping_.data();
}

qsizetype ProgressSteps::run(qsizetype count, const std::function<void(qsizetype)>& step,
                             const std::function<void()>& checkpoint)
{
    using Clock = std::chrono::steady_clock;
    qsizetype done = 0;
    // At least one step, then more until the span is used up; then the checkpoint.
    const auto run_for = [&](std::chrono::milliseconds span) {
        const Clock::time_point end = Clock::now() + span;
        while (done < count) {
            step(done);
            ++done;
            if (Clock::now() >= end)
                break;
        }
        checkpoint();
    };
    {
        const WaitCursor wait;
        run_for(at_once_);
    }
    if (done >= count)
        return done;

    // Deleted here, or with its parent should that go first. Shown at once, painted before the
    // next slice: the first slice took its time already.
    QPointer<WorkProgressDialog> dialog =
        new WorkProgressDialog(parent_, title_, Qt::ApplicationModal, bar_steps, std::chrono::milliseconds(0));
    dialog->set_label(label_);
    const auto show_done = [&] {
        if (dialog)
            dialog->set_value(int(qint64(bar_steps) * done / count));
    };
    show_done();
    dialog->show_painted();

    QEventLoop loop;
    std::exception_ptr error;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (!dialog || dialog->wasCanceled()) {
            loop.quit();
            return;
        }
        try {
            run_for(slice_);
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
    if (dialog && done < count && !stopping_label_.isEmpty()) {
        // Cancel hid the window and reset its bar: it comes back with what ran, as it stops.
        dialog->set_cancel_allowed(false);
        dialog->set_label(stopping_label_);
        show_done();
        dialog->show_painted();
        stopping_ = dialog;
    } else {
        delete dialog.data();
    }
    if (error)
        std::rethrow_exception(error);
    return done;
}

}  // namespace tervalis
