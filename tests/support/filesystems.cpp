#include "support/filesystems.h"

#include <QFile>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

#include <algorithm>
#include <cerrno>
#include <vector>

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
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
}

SmallVolume::SmallVolume(std::uint64_t bytes)
{
#ifdef __linux__
    if (!folder_.isValid()) {
        why_not_ = QStringLiteral("no temporary folder to mount on");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(qulonglong(bytes));
    if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        why_not_ = QStringLiteral("this process may not mount a file system (%1)")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
#else
    (void)bytes;
    why_not_ = QStringLiteral("mounting a small volume is done on Linux only");
#endif
}

SmallVolume::~SmallVolume()
{
#ifdef __linux__
    if (mounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
#endif
}

bool SmallVolume::fill_until(std::uint64_t left) const
{
    if (!mounted_)
        return false;
    const QByteArray filler = QFile::encodeName(folder_.path() + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'f');
    bool done = false;
    for (;;) {
        struct statvfs info {};
        if (::fstatvfs(fd, &info) != 0)
            break;
        const std::uint64_t free = std::uint64_t(info.f_bavail) * info.f_frsize;
        if (free <= left) {
            done = true;
            break;
        }
        if (::write(fd, block.data(), std::min<std::uint64_t>(block.size(), free - left)) <= 0)
            break;
    }
    ::close(fd);
    return done;
}

}  // namespace tervalis::testing
