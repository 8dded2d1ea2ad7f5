#pragma once

// What the collector's files need to know of the volume they lie on, behind one small seam:
// POSIX calls where the system has them, Qt's portable answers elsewhere.

#include "utils/systemtext.h"

#include <QString>

#include <cstdint>
#include <optional>

class QFile;

namespace tervalis::pellix {

// Which file or folder a path names: its device and inode. Two paths with equal identities
// name the same object on the same volume.
struct DiskIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const DiskIdentity&, const DiskIdentity&) = default;
};

// The identity of what path names now (a link is followed); none when nothing is there.
std::optional<DiskIdentity> identity_of(const QString& path);
// The identity of an open file.
std::optional<DiskIdentity> identity_of(const QFile& file);

struct VolumeSpace {
    qint64 available = 0;  // bytes a file may still take
    qint64 block = 1;      // the unit in which files take room
    bool read_only = false;
};
// The room on the volume of path; none when the system cannot tell.
std::optional<VolumeSpace> volume_space(const QString& path);

// Puts the file's written bytes on the device. Returns the system's refusal when it cannot.
std::optional<SystemRefusal> sync_file(QFile& file);
// Puts the folder's entries (names made, moved or removed) on the device. A volume that cannot
// sync a folder on its own counts as synced. Returns the system's refusal when it fails.
std::optional<SystemRefusal> sync_folder(const QString& path);

}  // namespace tervalis::pellix
