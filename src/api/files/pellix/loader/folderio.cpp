/*
 * Reads, writes, removes and syncs single files of a collector folder, and turns what the system
 * refuses into a SystemRefusal or a FileError. The bare steps run inside refusal_of and hand the
 * refusal back; their callers either throw it, as read_whole and write_note do, or log it and
 * carry on, as removal_logged and sync_logged do. A note is written in full to a staged file and
 * then moved to its name, so the note itself is not opened for writing. Opening, moving and folder
 * syncing go through the WriteSeams passed in.
 */
#include "api/files/pellix/loader/folderio.h"

#include "api/files/pellix/loader/files.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tervalis::pellix::detail {

std::optional<QByteArray> read_whole(const QString& path, const WriteSeams& seams)
{
    // A folder or a dangling link at path counts as no file here, although is_there reports both
    // as present.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const std::unique_ptr<QFile> file = seams.read(path);
    const auto unreadable = [&](const SystemRefusal& reason) {
        return FileError(QCoreApplication::translate("tervalis::pellix::CollectorFiles", "%1 cannot be read: %2")
                             .arg(QDir::toNativeSeparators(path), reason.text()),
                         reason.code());
    };
    if (const std::optional<SystemRefusal> refused = refusal_of(*file, [&] { return file->open(QIODevice::ReadOnly); }))
        throw unreadable(*refused);
    QByteArray bytes;
    // readAll cannot report a failure itself, so the device's error state decides. Without that
    // check, a read that broke off would pass for the whole contents.
    if (const std::optional<SystemRefusal> refused = refusal_of(*file, [&] {
            bytes = file->readAll();
            return file->error() == QFileDevice::NoError;
        }))
        throw unreadable(*refused);
    return bytes;
}

bool is_there(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone; isSymLink() catches that case,
    // so remove_file removes such a link too.
    return info.exists() || info.isSymLink();
}

QString collector_text(const char* text)
{
    return QCoreApplication::translate("tervalis::pellix::CollectorFiles", text);
}

std::optional<SystemRefusal> remove_file(const QString& path)
{
    QFile file(path);
    if (!is_there(path))
        return std::nullopt;
    return refusal_of(file, [&] { return file.remove(); });
}

FileError not_removed(const QString& path, const SystemRefusal& reason)
{
    return FileError(QCoreApplication::translate("tervalis::pellix::CollectorFiles", "%1 cannot be removed: %2")
                         .arg(path, reason.text()),
                     reason.code());
}

std::optional<SystemRefusal> removal_logged(const QString& path)
{
    std::optional<SystemRefusal> refused = remove_file(path);
    if (refused)
        log::warning(QCoreApplication::translate("Logging", "%1 cannot be removed: %2").arg(path, refused->text()));
    return refused;
}

bool removed_or_logged(const QString& path)
{
    // A file that was not there counts as removed, since remove_file returns no refusal for it.
    return !removal_logged(path);
}

std::optional<SystemRefusal> write_whole(QFile& file, const QByteArray& bytes)
{
    if (std::optional<SystemRefusal> refused =
            refusal_of(file, [&] { return file.open(QIODevice::WriteOnly | QIODevice::Truncate); }))
        return refused;
    // A short write counts as a refusal, even if the device took some of the bytes.
    if (std::optional<SystemRefusal> refused = refusal_of(file, [&] { return file.write(bytes) == bytes.size(); }))
        return refused;
    if (std::optional<SystemRefusal> refused = sync_file(file))
        return refused;
    // close() returns nothing, so a failure while closing shows only in the error state
    // afterwards.
    return refusal_of(file, [&] {
        file.close();
        return file.error() == QFileDevice::NoError;
    });
}

void write_note(const QString& folder, const QString& name, const QString& staged, const QByteArray& text,
                const WriteSeams& seams)
{
    const QString path = resolve_file_path(folder, name);
    if (text.isEmpty()) {
        if (const std::optional<SystemRefusal> refused = remove_file(path))
            throw not_removed(path, *refused);
        seams.sync(folder);
        return;
    }
    const QString beside = QDir(folder).filePath(staged);
    const auto not_written = [&](const SystemRefusal& reason) {
        return FileError(collector_text("%1 cannot be written to the collector: %2").arg(name, reason.text()),
                         reason.code());
    };
    std::unique_ptr<QFile> file = seams.open(beside);
    if (const std::optional<SystemRefusal> refused = write_whole(*file, text)) {
        // The file object goes first, because Windows does not remove a file that is still open.
        file.reset();
        QFile::remove(beside);
        throw not_written(*refused);
    }
    if (const std::optional<SystemRefusal> refused = seams.move(beside, path)) {
        QFile::remove(beside);
        throw not_written(*refused);
    }
    // The new text already stands under its name at this point, so there is no staged file to
    // remove; the throw tells that the folder's entries may not have reached the device.
    if (const std::optional<SystemRefusal> refused = seams.sync(folder))
        throw not_written(*refused);
}

std::optional<SystemRefusal> sync_logged(const QString& folder, const WriteSeams& seams)
{
    std::optional<SystemRefusal> refused = seams.sync(folder);
    if (refused)
        log::warning(QCoreApplication::translate("Logging", "The collector's folder %1 cannot be synced: %2")
                         .arg(folder, refused->text()));
    return refused;
}

bool synced_or_logged(const QString& folder, const WriteSeams& seams)
{
    return !sync_logged(folder, seams);
}

std::optional<QString> name_in(const FolderListing& listing, const QString& name)
{
    if (const std::optional<QFileInfo> file = listing.find(name))
        return file->fileName();
    return std::nullopt;
}

bool is_blank(const QByteArray& bytes)
{
    return is_zeros(bytes);
}

}  // namespace tervalis::pellix::detail
