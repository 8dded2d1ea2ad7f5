/*
 * Picks, from the volumes the system has mounted, those whose file system type speaks for real
 * local storage. The choice rests on the type name and on the valid and ready states; the kind of
 * device behind a volume plays no part.
 */
#include "utils/usbstorage.h"

#include <algorithm>
#include <array>

namespace tervalis {

bool is_storage_volume(const QByteArray& file_system_type, bool valid, bool ready)
{
    if (!valid || !ready)
        return false;
    static constexpr std::array excluded = {
        "proc",       "sysfs",      "tmpfs",     "devtmpfs",   "devpts",    "overlay",     "squashfs",
        "autofs",     "debugfs",    "tracefs",   "securityfs", "pstore",    "bpf",         "configfs",
        "fusectl",    "mqueue",     "hugetlbfs", "binfmt_misc", "efivarfs", "ramfs",       "rpc_pipefs",
        "nsfs",       "selinuxfs",  "cifs",      "fuse.sshfs", "sshfs",     "fuse.portal", "fuse.gvfsd-fuse",
        "afs",        "ceph",       "9p",        "davfs",
    };
    static constexpr std::array excluded_prefixes = {"cgroup", "nfs", "smb"};
    // Both lists are in lower case, so a type reported as "CIFS" must be lowered to match.
    const QByteArray type = file_system_type.toLower();
    if (std::any_of(excluded.begin(), excluded.end(), [&](const char* name) { return type == name; }))
        return false;
    // Prefixes catch numbered variants: "nfs4" and "cgroup2" are refused without entries of their
    // own.
    return std::none_of(excluded_prefixes.begin(), excluded_prefixes.end(),
                        [&](const char* prefix) { return type.startsWith(prefix); });
}

QList<QStorageInfo> usb_storages()
{
    QList<QStorageInfo> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (is_storage_volume(volume.fileSystemType(), volume.isValid(), volume.isReady()))
            volumes.append(volume);
    return volumes;
}

}  // namespace tervalis
