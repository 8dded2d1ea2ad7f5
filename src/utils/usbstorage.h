#pragma once

#include <QByteArray>
#include <QList>
#include <QStorageInfo>

namespace tervalis {

// Whether a mounted volume can hold a collector's files: valid and ready, and neither a
// pseudo file system (proc, sysfs, tmpfs, overlay, ...) nor a network one (nfs, cifs, ...).
bool is_storage_volume(const QByteArray& file_system_type, bool valid, bool ready);

// The mounted storage volumes, in the system's order.
QList<QStorageInfo> usb_storages();

}  // namespace tervalis
