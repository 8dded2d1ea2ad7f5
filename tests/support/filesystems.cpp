/*
 * Ignores SIGXFSZ and lowers the soft RLIMIT_FSIZE of the process, then puts both back.
 */
#include "support/filesystems.h"

#include <csignal>

namespace tervalis::testing {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes first, so the signal stays ignored while it applies.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
}

}  // namespace tervalis::testing
