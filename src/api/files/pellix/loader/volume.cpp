/*
 * Tells which file or volume a path stands on and pushes written data towards the device, with one
 * set of functions for Unix and another for other systems. An empty result has two meanings: from
 * the queries it says the answer could not be had, from the syncs that nothing was refused.
 */
#include "api/files/pellix/loader/volume.h"

#include <QFile>
#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#else
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#endif

namespace tervalis::pellix {

#if defined(Q_OS_UNIX)

namespace {

DiskIdentity identity(const struct stat& status)
{
    return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
}

}  // namespace

std::optional<DiskIdentity> identity_of(const QString& path)
{
    struct stat status {};
    // stat follows symbolic links, so a link and its target give the same identity.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identity(status);
}

std::optional<DiskIdentity> identity_of(const QFile& file)
{
    struct stat status {};
    // A file that is not open has the handle -1. For an open one the descriptor is asked, not the
    // name, so the answer holds even after a rename.
    if (file.handle() < 0 || ::fstat(file.handle(), &status) != 0)
        return std::nullopt;
    return identity(status);
}

std::optional<VolumeSpace> volume_space(const QString& path)
{
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // f_bavail counts in units of f_frsize; f_bsize steps in where that is 0. With 1000 blocks
    // free of 4096 bytes, the space is 4096000 bytes.
    const qint64 block = qint64(status.f_frsize != 0 ? status.f_frsize : status.f_bsize);
    return VolumeSpace{qint64(status.f_bavail) * block, qMax<qint64>(block, 1), (status.f_flag & ST_RDONLY) != 0};
}

std::optional<SystemRefusal> sync_file(QFile& file)
{
    // fsync covers only what the system already has, so Qt's buffer must be flushed first.
    if (std::optional<SystemRefusal> refused = refusal_of(file, [&] { return file.flush(); }))
        return refused;
    if (::fsync(file.handle()) != 0)
        return SystemRefusal(errno);
    return std::nullopt;
}

std::optional<SystemRefusal> sync_folder(const QString& path)
{
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return SystemRefusal(errno);
    const int synced = ::fsync(folder);
    // Kept before close, which may overwrite errno; it means something only where fsync failed.
    const int error = errno;
    ::close(folder);
    // Some file systems do not sync folders: their entries are written with the files.
    if (synced != 0 && error != EINVAL && error != ENOTSUP)
        return SystemRefusal(error);
    return std::nullopt;
}

#else

// The nearest portable answers: the volume's device name and the folder's birth time stand for
// the device and the inode; files are flushed, and folders are written by the system itself.

std::optional<DiskIdentity> identity_of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return DiskIdentity{std::uint64_t(qHash(QStorageInfo(path).device())),
                        std::uint64_t(info.birthTime().toMSecsSinceEpoch())};
}

std::optional<DiskIdentity> identity_of(const QFile& file)
{
    // Goes by the name, so the file must still exist under it.
    return identity_of(file.fileName());
}

std::optional<VolumeSpace> volume_space(const QString& path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    // blockSize can be -1 where it is unknown; the block size given is at least 1.
    return VolumeSpace{volume.bytesAvailable(), qMax(1, volume.blockSize()), volume.isReadOnly()};
}

std::optional<SystemRefusal> sync_file(QFile& file)
{
    return refusal_of(file, [&] { return file.flush(); });
}

std::optional<SystemRefusal> sync_folder(const QString&)
{
    return std::nullopt;
}

#endif

}  // namespace tervalis::pellix
