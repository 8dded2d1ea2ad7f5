#pragma once

// Long edits made of many small steps, and how they are run: all at once, or in slices with a
// progress window between them (widgets/progresssteps.h).

#include <QtGlobal>

#include <functional>
#include <optional>

namespace tervalis {

class StepRunner {
public:
    virtual ~StepRunner() = default;

    // Runs step(0) to step(count - 1) in order and returns how many ran: all of them, unless the
    // user stopped it. `checkpoint` runs after the last step and before the user gets any say
    // between two steps; once it has run every file is whole, and stopping there is safe. The
    // steps from `lasting` on (a number up to count) cannot be stopped, nor what the caller does
    // with them until the runner goes: the user has a last say after the checkpoint that follows
    // step(lasting - 1), and stopped there the run returns `lasting`. An error of a step or of the
    // checkpoint ends the run and passes on.
    virtual qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step,
                          const std::function<void()>& checkpoint, qsizetype lasting) = 0;
    // For what the caller does before run() (reading what the steps are made of), at each of its
    // own boundaries, where stopping leaves everything as it was: whether to go on. False once the
    // user asked to stop; run() then does not follow.
    virtual bool go_on() { return true; }
    // For the same: how far it is, from 0 to 1, where that is known; none where it is under way
    // and how far is not known.
    virtual void show_part(std::optional<double> done) { Q_UNUSED(done); }
    // Runs step(0) to step(count - 1), which take back what a stopped or failed run did: nothing
    // can stop them, and between two of them every file is whole, so the runner may let events
    // through there (never a stop). An error of a step ends them and passes on.
    virtual void take_back(qsizetype count, const std::function<void(qsizetype)>& step)
    {
        for (qsizetype i = 0; i < count; ++i)
            step(i);
    }
};

// Runs every step, then the checkpoint.
class ImmediateSteps final : public StepRunner {
public:
    qsizetype run(qsizetype count, const std::function<void(qsizetype)>& step,
                  const std::function<void()>& checkpoint, qsizetype) override
    {
        for (qsizetype i = 0; i < count; ++i)
            step(i);
        checkpoint();
        return count;
    }
};

}  // namespace tervalis
