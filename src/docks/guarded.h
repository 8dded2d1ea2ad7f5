#pragma once

// Runs a dock's command; an error is logged and shown under `title`, never leaving the slot.

#include "utils/log.h"
#include "widgets/prompts.h"

#include <exception>

namespace tervalis {

template <class Act>
void run_guarded(QWidget* parent, const QString& log_name, const QString& title, Act&& act)
{
    try {
        act();
    } catch (const std::exception& e) {
        log::exception(e, log_name);
        prompts().warning(parent, title, QString::fromUtf8(e.what()));
    }
}

}  // namespace tervalis
