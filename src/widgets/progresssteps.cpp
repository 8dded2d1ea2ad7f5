#include "widgets/progresssteps.h"

#include "widgets/waitcursor.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <exception>
#include <utility>

namespace tervalis {
namespace {

// Escape and closing the window ask to cancel, as the Cancel button does; the window stays until
// the run ends.
class StepsDialog final : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

    void reject() override { cancel(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        cancel();
    }
};

constexpr int bar_steps = 1000;

}  // namespace

ProgressSteps::ProgressSteps(QWidget* parent, QString title, QString label, std::chrono::milliseconds at_once,
                             std::chrono::milliseconds slice)
    : parent_(parent), title_(std::move(title)), label_(std::move(label)), at_once_(at_once), slice_(slice)
{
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

    // Deleted here, or with its parent should that go first.
    QPointer<StepsDialog> dialog = new StepsDialog(parent_);
    dialog->setWindowTitle(title_);
    dialog->setLabelText(label_);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // The bar is set directly: the window's own setValue would let events through inside a slice.
    auto* bar = new QProgressBar;
    bar->setRange(0, bar_steps);
    dialog->setBar(bar);
    const auto show_done = [&] { bar->setValue(int(qint64(bar_steps) * done / count)); };
    show_done();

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
    dialog->show();
    timer.start(0);
    loop.exec();
    timer.stop();
    delete dialog.data();
    if (error)
        std::rethrow_exception(error);
    return done;
}

}  // namespace tervalis
