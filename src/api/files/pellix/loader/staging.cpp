#include "api/files/pellix/loader/staging.h"

#include "api/files/pellix/loader/files.h"
#include "utils/log.h"
#include "utils/sizetext.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <set>
#include <system_error>
#include <variant>

namespace tervalis::pellix {
namespace {

using Left = CollectorWriteError::Left;

const QLatin1String staged_extension(".TVS");
const QLatin1String replaced_extension(".TVR");
const QLatin1String manifest_file("TVUPLOAD.TVM");
// Manifests of the first version name no capture specifications to lock. Up to the second, each
// target was moved aside to its replaced name before its staged file took its place; now it is
// copied there while staging, and its staged file replaces it in one move.
const QByteArray manifest_head_1("TERVALIS STAGED FILES 1");
const QByteArray manifest_head_2("TERVALIS STAGED FILES 2");
const QByteArray manifest_head("TERVALIS STAGED FILES 3");
const QByteArray manifest_end("END");
const QLatin1String locks_file("TVLOCK.TVM");
const QLatin1String new_locks_file("TVLOCK.TVN");
const QByteArray locks_head("TERVALIS LOCKS 1");
const QByteArray lock_tag("LOCK");
const QByteArray spec_tag("SPEC");

QByteArray checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Size and checksum of a file's contents; a size of -1 for a file that is not there.
struct Contents {
    qint64 size = -1;
    QByteArray sum = QByteArrayLiteral("-");

    friend bool operator==(const Contents&, const Contents&) = default;
};

Contents contents_of(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return {};
    return {bytes->size(), checksum(*bytes)};
}

// A file of the staged set as the manifest lists it: its new contents and those it replaces.
// The file it replaces is kept under its replaced name until the whole set is in place.
struct Staged {
    QString staged;
    QString target;
    Contents now;
    Contents before;

    QString replaced() const { return replaced_name(target); }
};

// The lines of an upload's locks: its database, then one line per capture specification.
QByteArray lines_of(const UploadLocks& locks)
{
    QByteArray text = lock_tag + '\t' + QByteArray::number(locks.glid) + '\t' + locks.database.toUtf8().toPercentEncoding() +
                      '\t' + locks.project.toUtf8().toPercentEncoding() + '\n';
    for (const auto& [unit, point, spec] : locks.specs)
        text += spec_tag + '\t' + QByteArray::number(unit) + '\t' + QByteArray::number(point) + '\t' +
                QByteArray::number(spec) + '\n';
    return text;
}

qsizetype line_count(const UploadLocks& locks)
{
    return 1 + locks.specs.size();
}

bool is_lock_line(const QByteArray& line)
{
    return line.startsWith(lock_tag + '\t') || line.startsWith(spec_tag + '\t');
}

// The uploads' locks that lock lines give, none when a line is not one.
std::optional<QList<UploadLocks>> parse_locks(const QList<QByteArray>& lines)
{
    QList<UploadLocks> all;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 4)
            return std::nullopt;
        if (fields[0] == lock_tag) {
            bool number = false;
            const std::uint64_t glid = fields[1].toULongLong(&number);
            if (!number)
                return std::nullopt;
            all.append({glid, QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2])),
                        QString::fromUtf8(QByteArray::fromPercentEncoding(fields[3])), {}});
            continue;
        }
        if (fields[0] != spec_tag || all.isEmpty())
            return std::nullopt;
        std::array<std::uint16_t, 3> ids{};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            bool number = false;
            const uint id = fields[qsizetype(i) + 1].toUInt(&number);
            if (!number || id > 0xFFFF)
                return std::nullopt;
            ids[i] = std::uint16_t(id);
        }
        all.last().specs.append(ids);
    }
    return all;
}

QByteArray manifest_of(const QList<Staged>& files, const std::optional<UploadLocks>& locks)
{
    QByteArray text = manifest_head + '\n';
    for (const Staged& file : files)
        text += file.staged.toUtf8() + '\t' + file.target.toUtf8() + '\t' + QByteArray::number(file.now.size) + '\t' +
                file.now.sum + '\t' + QByteArray::number(file.before.size) + '\t' + file.before.sum + '\n';
    if (locks)
        text += lines_of(*locks);
    const qsizetype lines = files.size() + (locks ? line_count(*locks) : 0);
    return text + manifest_end + ' ' + QByteArray::number(lines) + '\n';
}

// The lines between a file's head and its end line, none when the file is not whole.
std::optional<QList<QByteArray>> body_of(const QByteArray& text, const QList<QByteArray>& heads)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || !heads.contains(lines.takeFirst()) || !lines.takeLast().isEmpty())
        return std::nullopt;
    const QByteArray end = lines.takeLast();
    if (end != manifest_end + ' ' + QByteArray::number(lines.size()))
        return std::nullopt;
    return lines;
}

// A plain name in the folder: no path, nothing that leaves it.
bool plain_name(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// What a manifest lists: the staged set and, from an upload, what it locks.
struct Manifest {
    QList<Staged> files;
    std::optional<UploadLocks> locks;
};

// The manifest in text, none when it is not whole or names anything but the staged files of
// record_names beside their own record files.
std::optional<Manifest> parse_manifest(const QByteArray& text, const QStringList& record_names)
{
    std::optional<QList<QByteArray>> lines = body_of(text, {manifest_head, manifest_head_2, manifest_head_1});
    if (!lines)
        return std::nullopt;
    Manifest manifest;
    QList<QByteArray> lock_lines;
    const auto contents = [](const QByteArray& size, const QByteArray& sum, bool may_be_missing) {
        bool number = false;
        const Contents read{size.toLongLong(&number), sum};
        const bool missing = may_be_missing && read == Contents{};
        return number && (missing || (read.size >= 0 && read.sum.size() == 64)) ? std::optional(read) : std::nullopt;
    };
    for (const QByteArray& line : std::as_const(*lines)) {
        if (!text.startsWith(manifest_head_1) && is_lock_line(line)) {
            lock_lines.append(line);
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 6 || !lock_lines.isEmpty())
            return std::nullopt;
        const QString target = QString::fromUtf8(fields[1]);
        const std::optional<Contents> now = contents(fields[2], fields[3], false);
        const std::optional<Contents> before = contents(fields[4], fields[5], true);
        const bool known = std::any_of(record_names.begin(), record_names.end(), [&](const QString& name) {
            return name.compare(target, Qt::CaseInsensitive) == 0;
        });
        if (!now || !before || !known || !plain_name(target) || QString::fromUtf8(fields[0]) != staged_name(target))
            return std::nullopt;
        manifest.files.append({staged_name(target), target, *now, *before});
    }
    if (!lock_lines.isEmpty()) {
        const std::optional<QList<UploadLocks>> locks = parse_locks(lock_lines);
        if (!locks || locks->size() != 1)
            return std::nullopt;
        manifest.locks = locks->first();
    }
    return manifest;
}

// The bytes of a regular file, none when there is none. A file there that cannot be read fails
// with FileError: taken as missing, it would make a staged set look incomplete.
std::optional<QByteArray> read_whole(const QString& path, const WriteSeams& seams)
{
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
    if (const std::optional<SystemRefusal> refused = refusal_of(*file, [&] {
            bytes = file->readAll();
            return file->error() == QFileDevice::NoError;
        }))
        throw unreadable(*refused);
    return bytes;
}

Contents contents_at(const QString& path, const WriteSeams& seams)
{
    return contents_of(read_whole(path, seams));
}

bool is_there(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString collector_text(const char* text)
{
    return QCoreApplication::translate("tervalis::pellix::CollectorFiles", text);
}

// Removes the file at path, when there is one there. Returns the system's refusal when it cannot.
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

// Logs that the file at path cannot be removed; tells whether it is gone.
bool removed_or_logged(const QString& path)
{
    const std::optional<SystemRefusal> refused = remove_file(path);
    if (refused)
        log::warning(QCoreApplication::translate("Logging", "%1 cannot be removed: %2").arg(path, refused->text()));
    return !refused;
}

// Writes the bytes as the file's whole contents, on the device and closed. Returns the system's
// refusal when it cannot.
std::optional<SystemRefusal> write_whole(QFile& file, const QByteArray& bytes)
{
    if (std::optional<SystemRefusal> refused =
            refusal_of(file, [&] { return file.open(QIODevice::WriteOnly | QIODevice::Truncate); }))
        return refused;
    if (std::optional<SystemRefusal> refused = refusal_of(file, [&] { return file.write(bytes) == bytes.size(); }))
        return refused;
    if (std::optional<SystemRefusal> refused = sync_file(file))
        return refused;
    return refusal_of(file, [&] {
        file.close();
        return file.error() == QFileDevice::NoError;
    });
}

QByteArray locks_text(const QList<UploadLocks>& all)
{
    QByteArray text = locks_head + '\n';
    qsizetype lines = 0;
    for (const UploadLocks& locks : all) {
        text += lines_of(locks);
        lines += line_count(locks);
    }
    return text + manifest_end + ' ' + QByteArray::number(lines) + '\n';
}

// The list with the upload's locks added: one entry per database, its capture specifications
// those of every upload not taken yet.
QList<UploadLocks> with_locks(QList<UploadLocks> all, const UploadLocks& locks)
{
    for (UploadLocks& held : all) {
        if (held.glid != locks.glid)
            continue;
        held.database = locks.database;
        held.project = locks.project;
        std::set<std::array<std::uint16_t, 3>> known(held.specs.begin(), held.specs.end());
        for (const auto& spec : locks.specs)
            if (known.insert(spec).second)
                held.specs.append(spec);
        return all;
    }
    all.append(locks);
    return all;
}

QList<UploadLocks> read_noted_locks(const QString& folder, const WriteSeams& seams)
{
    const std::optional<QString> path = find_file(folder, locks_file);
    if (!path)
        return {};
    const std::optional<QByteArray> text = read_whole(*path, seams);
    if (!text)
        return {};
    if (const std::optional<QList<QByteArray>> lines = body_of(*text, {locks_head}))
        if (std::optional<QList<UploadLocks>> locks = parse_locks(*lines))
            return *locks;
    log::warning(QCoreApplication::translate("Logging", "%1 is damaged: the capture specifications it names are not "
                                                        "locked")
                     .arg(*path));
    return {};
}

// Puts the list in place of the folder's: written beside it, synced and moved over it; an empty
// list removes it. Throws FileError.
void write_noted_locks(const QString& folder, const QList<UploadLocks>& all, const WriteSeams& seams)
{
    const QString path = resolve_file_path(folder, locks_file);
    if (all.isEmpty()) {
        if (const std::optional<SystemRefusal> refused = remove_file(path))
            throw not_removed(path, *refused);
        seams.sync(folder);
        return;
    }
    const QString staged = QDir(folder).filePath(new_locks_file);
    const QByteArray text = locks_text(all);
    const auto not_written = [&](const SystemRefusal& reason) {
        return FileError(collector_text("%1 cannot be written to the collector: %2").arg(locks_file, reason.text()),
                         reason.code());
    };
    std::unique_ptr<QFile> file = seams.open(staged);
    if (const std::optional<SystemRefusal> refused = write_whole(*file, text)) {
        file.reset();
        QFile::remove(staged);
        throw not_written(*refused);
    }
    if (const std::optional<SystemRefusal> refused = seams.move(staged, path)) {
        QFile::remove(staged);
        throw not_written(*refused);
    }
    if (const std::optional<SystemRefusal> refused = seams.sync(folder))
        throw not_written(*refused);
}

// Moves a staged file over its target in one move, which replaces the target: at every moment
// the target's name holds its old or its new whole contents. before runs first. Returns the
// system's refusal when the move fails.
std::optional<SystemRefusal> put_in_place(const QDir& dir, const Staged& file, const WriteSeams& seams,
                                          const std::function<void()>& before)
{
    before();
    return seams.move(dir.filePath(file.staged), dir.filePath(file.target));
}

class Writer {
    Q_DECLARE_TR_FUNCTIONS(tervalis::pellix::CollectorFiles)

public:
    Writer(const QString& folder, const std::optional<DiskIdentity>& identity, const WriteSeams& seams,
           const std::optional<UploadLocks>& locks)
        : m_folder(folder), m_identity(identity), m_seams(seams), m_locks(locks)
    {
    }

    void write(const QList<NewFile>& files, const std::function<void(qsizetype)>& staged)
    {
        if (!folder_is_read())
            throw gone(Left::AS_IT_WAS);
        // A file that already holds its new contents is left as it is.
        QList<NewFile> changed;
        QList<std::optional<QByteArray>> currents;
        QList<Staged> set;
        for (const NewFile& file : files) {
            std::optional<QByteArray> current = read_whole(path(file.name), m_seams);
            if (current != file.bytes) {
                changed.append(file);
                set.append({staged_name(file.name), file.name, contents_of(file.bytes), contents_of(current)});
                currents.append(std::move(current));
            }
        }
        check_before_staging(changed, set);
        // Each new file staged with a copy of the one it replaces.
        for (qsizetype i = 0, next = 0; i < files.size(); ++i) {
            if (next < changed.size() && changed[next].name == files[i].name) {
                stage(set[next].staged, write_failed(files[i].name), changed[next].bytes);
                if (currents[next])
                    stage(set[next].replaced(), copy_failed(files[i].name), *currents[next]);
                ++next;
            }
            if (staged)
                staged(i + 1);
        }
        if (set.isEmpty())
            return;
        stage(manifest_file, write_failed(manifest_file), manifest_of(set, m_locks));
        m_manifest_staged = true;
        if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
            fail(write_failed(manifest_file).arg(refused->text()), refused->code());

        // From here on the manifest stands for the set: a stop leaves it for the next reading.
        const auto still_read = [&] {
            if (!folder_is_read())
                throw gone(Left::UNFINISHED);
        };
        for (qsizetype i = set.size() - 1; i >= 0; --i) {
            if (const std::optional<SystemRefusal> refused =
                    put_in_place(QDir(m_folder), set[i], m_seams, still_read)) {
                still_read();
                throw CollectorWriteError(
                    tr("%1 on the collector cannot be replaced: %2").arg(set[i].target, refused->text()),
                    Left::UNFINISHED, false, refused->code());
            }
            // The moves reach the device in their order.
            if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder)) {
                still_read();
                throw CollectorWriteError(
                    tr("The collector's folder %1 cannot be synced: %2").arg(m_folder, refused->text()),
                    Left::UNFINISHED, false, refused->code());
            }
        }
        // Gone after the last move, the folder keeps its manifest for the next reading.
        still_read();
        finish(m_folder, set, m_locks, m_seams);
    }

    // After the last move: the moves on the device, the upload's locks added to the folder's
    // list, the manifest gone, then the replaced files. A manifest that stays keeps them for the
    // next reading; tells whether it went.
    static bool finish(const QString& folder, const QList<Staged>& set, const std::optional<UploadLocks>& locks,
                       const WriteSeams& seams)
    {
        const QDir dir(folder);
        const auto synced = [&] {
            if (const std::optional<SystemRefusal> refused = seams.sync(folder))
                log::warning(QCoreApplication::translate("Logging", "The collector's folder %1 cannot be synced: %2")
                                 .arg(folder, refused->text()));
        };
        synced();
        // Not noted, the locks are still the caller's to take.
        if (locks) {
            try {
                write_noted_locks(folder, with_locks(read_noted_locks(folder, seams), *locks), seams);
            } catch (const FileError& e) {
                log::warning(e.message());
            }
        }
        if (!removed_or_logged(dir.filePath(manifest_file)))
            return false;
        synced();
        for (const Staged& file : set)
            removed_or_logged(dir.filePath(file.replaced()));
        synced();
        return true;
    }

private:
    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }

    bool folder_is_read() const { return m_identity && identity_of(m_folder) == m_identity; }

    CollectorWriteError gone(Left left) const
    {
        return CollectorWriteError(tr("The collector was removed during the upload (%1)").arg(m_folder), left, true);
    }

    // The message of a failed write, waiting for its reason.
    QString write_failed(const QString& name) const { return tr("%1 cannot be written to the collector: %2").arg(name); }
    QString copy_failed(const QString& name) const
    {
        return tr("The copy of %1 cannot be kept on the collector: %2").arg(name);
    }

    // Stops staging: the staged files leave the folder, when it is still the one read. A whole
    // manifest that stays (the folder gone, or the file not removable) stands for the staged set,
    // which the next reading then finishes. code: the system's error number of the failure.
    [[noreturn]] void fail(const QString& message, int code)
    {
        if (!folder_is_read())
            throw gone(m_manifest_staged ? Left::UNFINISHED : Left::AS_IT_WAS);
        // The manifest first: without it the next reading removes whatever staged file is left.
        if (m_made.contains(manifest_file) && !removed_or_logged(path(manifest_file)) && m_manifest_staged)
            throw CollectorWriteError(message, Left::UNFINISHED, false, code);
        // The last made first: each copy goes before its staged file, so that what a stop here
        // leaves never shows a file as moved in (its copy kept, its staged file gone).
        for (qsizetype i = m_made.size() - 1; i >= 0; --i)
            if (m_made[i] != manifest_file)
                removed_or_logged(path(m_made[i]));
        throw CollectorWriteError(message, Left::AS_IT_WAS, false, code);
    }

    // What can be known before the first write: the folder, a writable volume with room for every
    // staged file, and targets that can be replaced.
    void check_before_staging(const QList<NewFile>& files, const QList<Staged>& set)
    {
        if (files.isEmpty())
            return;
        const std::optional<VolumeSpace> space = volume_space(m_folder);
        if (space && space->read_only)
            throw CollectorWriteError(tr("The collector's volume %1 is read-only").arg(m_folder), Left::AS_IT_WAS,
                                      false);
        for (const NewFile& file : files) {
            QFile target(path(file.name));
            if (!QFileInfo::exists(target.fileName()))
                continue;
            // Opened for writing without a byte changed: a file the system protects fails here.
            if (const std::optional<SystemRefusal> refused = refusal_of(
                    target, [&] { return target.open(QIODevice::ReadWrite | QIODevice::ExistingOnly); }))
                throw CollectorWriteError(
                    tr("%1 on the collector cannot be replaced: %2").arg(file.name, refused->text()),
                    Left::AS_IT_WAS, false, refused->code());
        }
        if (!space)
            return;
        const auto room = [&](qint64 size) { return (size + space->block - 1) / space->block * space->block; };
        // The replaced files are copied beside their new ones; the folder's new entries may take
        // one block more.
        qint64 needed = room(manifest_of(set, m_locks).size()) + space->block;
        for (const Staged& file : set)
            if (file.before.size > 0)
                needed += room(file.before.size);
        // The list of locks is written whole beside the one it replaces.
        if (m_locks) {
            const std::optional<QString> noted = find_file(m_folder, locks_file);
            needed += room((noted ? QFileInfo(*noted).size() : 0) + locks_text({*m_locks}).size());
        }
        for (const NewFile& file : files)
            needed += room(file.bytes.size());
        if (needed > space->available) {
            const auto [needed_text, free_text] = size_texts(needed, space->available);
            throw CollectorWriteError(
                tr("Not enough free space on %1: %2 needed, %3 free").arg(m_folder, needed_text, free_text),
                Left::AS_IT_WAS, false);
        }
    }

    // Writes bytes as the file name of the folder; a failure is told by `failed`, which waits
    // for its reason.
    void stage(const QString& name, const QString& failed_text, const QByteArray& bytes)
    {
        if (!folder_is_read())
            throw gone(Left::AS_IT_WAS);
        const QString at = path(name);
        m_made.append(name);
        std::unique_ptr<QFile> file = m_seams.open(at);
        const auto failed = [&](const SystemRefusal& reason) {
            file.reset();
            fail(QString(failed_text).arg(reason.text()), reason.code());
        };
        if (const std::optional<SystemRefusal> refused =
                refusal_of(*file, [&] { return file->open(QIODevice::WriteOnly | QIODevice::Truncate); }))
            failed(*refused);
        // The file written is the one at its name in the folder read, on its volume.
        const std::optional<DiskIdentity> own = identity_of(*file);
        const bool own_at_name = own && identity_of(at) == own;
        if (!own_at_name || own->device != m_identity->device || !folder_is_read()) {
            file.reset();
            if (!folder_is_read()) {
                // Made where the collector was: the one file this write leaves there goes again.
                if (own_at_name)
                    QFile::remove(at);
                throw gone(Left::AS_IT_WAS);
            }
            fail(QString(failed_text).arg(tr("the file opened is not the one in the collector's folder")), 0);
        }
        if (const std::optional<SystemRefusal> refused =
                refusal_of(*file, [&] { return file->write(bytes) == bytes.size(); }))
            failed(*refused);
        if (const std::optional<SystemRefusal> refused = sync_file(*file))
            failed(*refused);
        if (const std::optional<SystemRefusal> refused = refusal_of(*file, [&] {
                file->close();
                return file->error() == QFileDevice::NoError;
            }))
            failed(*refused);
    }

    QString m_folder;
    std::optional<DiskIdentity> m_identity;
    const WriteSeams& m_seams;
    std::optional<UploadLocks> m_locks;
    QStringList m_made;
    bool m_manifest_staged = false;
};

// The name of a file of listing, as the folder has it; none when it is not there.
std::optional<QString> name_in(const detail::FolderListing& listing, const QString& name)
{
    if (const std::optional<QFileInfo> file = listing.find(name))
        return file->fileName();
    return std::nullopt;
}

// What a stopped replacement leaves beside a folder's record files.
struct Leftovers {
    std::optional<QString> manifest;
    QStringList strays;  // staged and replaced files, and a list of locks being written

    bool any() const { return manifest || !strays.isEmpty(); }
};

Leftovers leftovers_of(const detail::FolderListing& listing, const QStringList& record_names)
{
    Leftovers left;
    if (const std::optional<QString> file = name_in(listing, new_locks_file))
        left.strays.append(*file);
    for (const QString& name : record_names)
        for (const QString& kept : {staged_name(name), replaced_name(name)})
            if (const std::optional<QString> file = name_in(listing, kept))
                left.strays.append(*file);
    left.manifest = name_in(listing, manifest_file);
    return left;
}


// A reading that could not end a stopped replacement, in words that say the next one tries again.
class NotEndedNow : public FileError {
public:
    using FileError::FileError;
};

class StoppedWrite {
    Q_DECLARE_TR_FUNCTIONS(tervalis::pellix::CollectorFiles)

public:
    StoppedWrite(const QString& folder, const WriteSeams& seams) : m_folder(folder), m_dir(folder), m_seams(seams) {}

    std::optional<StoppedWriteOutcome> finish(const QStringList& record_names)
    {
        const Leftovers left = leftovers_of(detail::FolderListing(m_folder), record_names);
        if (!left.any())
            return std::nullopt;
        try {
            StoppedWriteOutcome outcome = end_what_was_left(record_names, left);
            log::warning(outcome.line);
            return outcome;
        } catch (const StoppedWriteLeftError&) {
            throw;
        } catch (const NotEndedNow&) {
            throw;
        } catch (const FileError& e) {
            throw FileError(tr("The upload stopped on %1 could not be ended now, and is left for the next reading of "
                               "the collector: %2")
                                .arg(m_folder, e.message()),
                            e.code());
        }
    }

private:
    // A finish that stopped at a move or at the folder's sync: the next reading tries again.
    NotEndedNow not_put_in_place(const QString& target, const SystemRefusal& refused) const
    {
        return NotEndedNow(tr("The upload stopped on %1 could not be finished now, and is left for the next reading "
                              "of the collector: %2 cannot be put in place: %3")
                               .arg(m_folder, target, refused.text()),
                           refused.code());
    }
    NotEndedNow folder_not_synced(const SystemRefusal& refused) const
    {
        return NotEndedNow(tr("The upload stopped on %1 could not be finished now, and is left for the next reading "
                              "of the collector: its folder cannot be synced: %2")
                               .arg(m_folder, refused.text()),
                           refused.code());
    }

private:
    StoppedWriteOutcome end_what_was_left(const QStringList& record_names, const Leftovers& left)
    {
        if (!left.manifest)
            return end_without_manifest(record_names, left.strays);
        const std::optional<QByteArray> text = read_whole(m_dir.filePath(*left.manifest), m_seams);
        const std::optional<Manifest> manifest = text ? parse_manifest(*text, record_names) : std::nullopt;
        if (!manifest)
            return end_with_damaged_manifest(record_names, left);
        return end_with_manifest(*manifest, record_names, left);
    }

    // Without a manifest the set was whole in place (the manifest goes before the copies), or it
    // never began to move: its staged files are still there.
    StoppedWriteOutcome end_without_manifest(const QStringList& record_names, const QStringList& strays)
    {
        const QStringList back = put_back_missing(record_names);
        const bool staged = std::any_of(strays.begin(), strays.end(), [](const QString& name) {
            return name.endsWith(staged_extension, Qt::CaseInsensitive);
        });
        if (!staged && back.isEmpty()) {
            // What cannot go is said, and stays for the next reading.
            for (const QString& name : sorted_for_removal(strays)) {
                if (const std::optional<SystemRefusal> refused = remove_file(m_dir.filePath(name))) {
                    m_seams.sync(m_folder);
                    return StoppedWriteOutcome{
                        tr("The upload to %1 had completed, but %2 it left there cannot be removed: %3")
                                   .arg(m_folder, name, refused->text()),
                        StoppedWriteEnd::FINISHED, std::nullopt};
                }
            }
            m_seams.sync(m_folder);
            return StoppedWriteOutcome{tr("Files left on %1 by an upload that had completed are removed").arg(m_folder),
                                       StoppedWriteEnd::FINISHED, std::nullopt};
        }
        remove_strays(strays);
        m_seams.sync(m_folder);
        if (!back.isEmpty())
            return StoppedWriteOutcome{
                tr("Files left on %1 by a failed upload are removed; %2 was missing and is put back from "
                          "the copy kept beside it")
                           .arg(m_folder, back.join(QStringLiteral(", "))),
                StoppedWriteEnd::UNDONE, std::nullopt};
        return StoppedWriteOutcome{tr("Files left on %1 by a failed upload are removed").arg(m_folder),
                                   StoppedWriteEnd::REMOVED, std::nullopt};
    }

    // Without a manifest to check them by, the files left tell what became of each file of the
    // set: its staged file gone and its target other than its copy, it moved in; its staged file
    // there, it did not, and changed since the staging when it differs from its copy (or, made
    // new, is there at all). Once a file moved in and every other can follow, the set is
    // finished; else every file stays as it is. Only a target that is missing gets its copy back.
    StoppedWriteOutcome end_with_damaged_manifest(const QStringList& record_names, const Leftovers& left)
    {
        const detail::FolderListing listing(m_folder);
        QStringList moved;    // targets, as the folder names them
        QStringList blocked;  // why a file not moved cannot follow
        QList<std::pair<QString, QString>> to_move;  // staged file, target path; from the records above
        for (const QString& name : record_names) {
            const std::optional<QString> staged = name_in(listing, staged_name(name));
            const std::optional<QString> kept = name_in(listing, replaced_name(name));
            if (!staged && !kept)
                continue;
            const std::optional<QString> target = find_file(m_folder, name);
            const QString shown = target ? QFileInfo(*target).fileName() : name;
            if (!staged) {
                // Its new contents are gone where its target still holds the copy or is missing.
                if (target && !same_contents(*target, m_dir.filePath(*kept)))
                    moved.append(shown);
                else
                    blocked.append(tr("the staged %1 is missing").arg(staged_name(name)));
                continue;
            }
            if (target && !(kept && same_contents(*target, m_dir.filePath(*kept))))
                blocked.append(tr("%1 changed since the upload staged it").arg(shown));
            to_move.append({*staged, target.value_or(resolve_file_path(m_folder, name))});
        }
        if (moved.isEmpty() && to_move.isEmpty() && blocked.isEmpty())
            return set_aside(*left.manifest, left.strays,
                             tr("The upload list on %1 is damaged, and none of the files an upload leaves is there: "
                                "it cannot be acted upon and is set aside as %2"),
                             record_names);

        const bool finishing = !moved.isEmpty() && blocked.isEmpty();
        QStringList put_in;
        if (finishing) {
            // The records below first, as the upload moves them.
            for (qsizetype i = to_move.size() - 1; i >= 0; --i) {
                const auto& [staged, target] = to_move[i];
                if (const std::optional<SystemRefusal> refused = m_seams.move(m_dir.filePath(staged), target))
                    throw not_put_in_place(QFileInfo(target).fileName(), *refused);
                if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
                    throw folder_not_synced(*refused);
                put_in.prepend(QFileInfo(target).fileName());
            }
        }
        const QStringList back = put_back_missing(record_names);
        end(left.strays, *left.manifest);

        QStringList parts;
        StoppedWriteEnd how = StoppedWriteEnd::REMOVED;
        if (finishing) {
            how = StoppedWriteEnd::FINISHED;
            parts.append(put_in.isEmpty() ? tr("The upload stopped on %1 was finished, though its list of files is "
                                               "damaged: its files had all been put in place")
                                                .arg(m_folder)
                                          : tr("The upload stopped on %1 was finished, though its list of files is "
                                               "damaged: %2 put in place now")
                                                .arg(m_folder, put_in.join(QStringLiteral(", "))));
        } else if (!moved.isEmpty()) {
            how = StoppedWriteEnd::PART_IN_PLACE;
            parts.append(tr("The upload stopped on %1 could be neither finished nor undone, its list of files being "
                            "damaged and %2: %3 had been put in place, every file is left as it is, and the files the "
                            "upload left beside them are removed")
                             .arg(m_folder, blocked.join(QStringLiteral(", ")), moved.join(QStringLiteral(", "))));
        } else {
            // A file it made new leaves no copy to tell whether it moved in.
            parts.append(tr("Files left on %1 by a failed upload are removed: its list of files is damaged, and none "
                            "of the files it was replacing had been put in place")
                             .arg(m_folder));
        }
        if (!back.isEmpty()) {
            parts.append(tr("%1 was missing and is put back from the copy kept beside it")
                             .arg(back.join(QStringLiteral(", "))));
            if (how == StoppedWriteEnd::REMOVED)
                how = StoppedWriteEnd::UNDONE;
        }
        // The capture specifications to lock were named in the list.
        if (finishing)
            parts.append(tr("what it wrote is locked in the project only by uploading its database again"));
        return StoppedWriteOutcome{parts.join(QStringLiteral("; ")), how, std::nullopt};
    }

    StoppedWriteOutcome end_with_manifest(const Manifest& manifest, const QStringList& record_names,
                                          const Leftovers& left)
    {
        const QList<Staged>& set = manifest.files;
        QList<State> states;
        for (const Staged& file : set)
            states.append(state_of(file));
        const std::optional<QString> forward = cannot_finish(states);
        if (!forward) {
            for (qsizetype i = states.size() - 1; i >= 0; --i) {
                const State& s = states[i];
                if (!s.staged || s.now == s.file.now)
                    continue;
                if (const std::optional<SystemRefusal> refused = put_in_place(m_dir, s.file, m_seams, [] {}))
                    throw not_put_in_place(s.file.target, *refused);
                if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
                    throw folder_not_synced(*refused);
            }
            if (Writer::finish(m_folder, set, manifest.locks, m_seams))
                remove_strays(left.strays);
            return StoppedWriteOutcome{
                tr("The upload stopped on %1 was finished: its %n file(s) are in place", "", int(set.size()))
                           .arg(m_folder),
                StoppedWriteEnd::FINISHED, manifest.locks};
        }
        QList<Undo> steps;
        for (const State& state : std::as_const(states)) {
            const std::variant<Undo, QString> step = undo_step(state);
            if (const QString* back = std::get_if<QString>(&step)) {
                // A manifest none of whose files is here, as one from another collector's folder,
                // has nothing to finish or undo.
                if (std::none_of(states.begin(), states.end(), [](const State& s) { return s.staged || s.replaced; }))
                    return set_aside(*left.manifest, left.strays,
                                     tr("The upload list on %1 names none of the files there, and cannot be acted "
                                        "upon: it is set aside as %2"),
                                     record_names);
                throw StoppedWriteLeftError(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3): "
                                               "its files are left as they are, and no upload is written onto them")
                                                .arg(m_folder, *forward, *back));
            }
            steps.append(std::get<Undo>(step));
        }
        for (qsizetype i = 0; i < states.size(); ++i)
            undo(states[i], steps[i]);
        end(left.strays, *left.manifest);
        return StoppedWriteOutcome{undone(*forward), StoppedWriteEnd::UNDONE, std::nullopt};
    }

    // Sets the manifest aside under a free name beside it; what else a stop left is ended as
    // without a manifest. line holds the folder and the new name.
    StoppedWriteOutcome set_aside(const QString& manifest, const QStringList& strays, const QString& line,
                                  const QStringList& record_names)
    {
        const detail::FolderListing listing(m_folder);
        QString free;
        for (int n = 1; n <= 999 && free.isEmpty(); ++n) {
            const QString name = QStringLiteral("TVUPL%1.TVM").arg(n, 3, 10, QLatin1Char('0'));
            if (!listing.find(name))
                free = name;
        }
        if (free.isEmpty())
            throw FileError(tr("%1 cannot be set aside: every name it could take is taken").arg(manifest));
        if (const std::optional<SystemRefusal> refused = m_seams.move(m_dir.filePath(manifest), m_dir.filePath(free)))
            throw FileError(tr("%1 cannot be set aside: %2").arg(manifest, refused->text()), refused->code());
        m_seams.sync(m_folder);
        StoppedWriteOutcome outcome{line.arg(m_folder, free), StoppedWriteEnd::SET_ASIDE, std::nullopt};
        if (!strays.isEmpty()) {
            const StoppedWriteOutcome rest = end_without_manifest(record_names, strays);
            outcome.line += QStringLiteral("; ") + rest.line;
            outcome.end = rest.end;
        }
        return outcome;
    }

    // A file of the set as the stop left it.
    struct State {
        Staged file;
        bool staged = false;    // its staged file is there
        bool replaced = false;  // a copy of the file it replaces is kept under its replaced name
        bool target = false;    // a file is at its name
        Contents now;           // of the file at its name
    };

    State state_of(const Staged& file) const
    {
        const QString target = m_dir.filePath(file.target);
        return {file, is_there(m_dir.filePath(file.staged)), is_there(m_dir.filePath(file.replaced())),
                is_there(target), contents_at(target, m_seams)};
    }

    bool holds(const QString& name, const Contents& contents) const
    {
        return contents_at(m_dir.filePath(name), m_seams) == contents;
    }

    // Whether the two files hold the same bytes.
    bool same_contents(const QString& a, const QString& b) const
    {
        if (QFileInfo(a).size() != QFileInfo(b).size())
            return false;
        return read_whole(a, m_seams) == read_whole(b, m_seams);
    }

    // Whether the file's old contents are kept whole under its replaced name.
    bool kept_whole(const State& s) const { return s.replaced && holds(s.file.replaced(), s.file.before); }

    // Why the moves cannot be finished without losing a change or putting damaged bytes in
    // place; none when they can.
    std::optional<QString> cannot_finish(const QList<State>& states) const
    {
        for (const State& s : states) {
            if (s.now == s.file.now)
                continue;
            if (s.staged) {
                // The file or the list may be the damaged one: which cannot be told.
                if (!holds(s.file.staged, s.file.now))
                    return tr("the staged %1 does not match the upload list").arg(s.file.staged);
                // A target missing since it was moved aside, as uploads of earlier versions moved
                // them, has its old contents in the copy; one that still holds the bytes of its
                // copy, taken as it was read, did not change whatever the manifest says.
                if (s.now != s.file.before && !(!s.target && kept_whole(s)) &&
                    !(s.target && s.replaced && holds(s.file.replaced(), s.now)))
                    return tr("%1 changed since the upload read it").arg(s.file.target);
            } else if (!s.target || s.now == s.file.before || !(s.replaced || s.file.before.size < 0)) {
                // A moved file changed since (the collector used) stays as it is.
                return tr("the staged %1 is missing").arg(s.file.staged);
            }
        }
        return std::nullopt;
    }

    // What undoing does with a file of the set.
    enum class Undo { NOTHING, PUT_BACK, REMOVE };

    // How a file of the set goes back to what it was before, or why it cannot.
    std::variant<Undo, QString> undo_step(const State& s) const
    {
        // Not moved: what is at its name stays, changed by the collector or not.
        if ((s.staged && s.target) || (s.target && s.now == s.file.before))
            return Undo::NOTHING;
        if (s.file.before.size < 0) {
            if (!s.target)
                return Undo::NOTHING;
            if (s.now != s.file.now)
                return tr("%1 changed since it was put in place").arg(s.file.target);
            return Undo::REMOVE;
        }
        // A target missing comes back from its copy, whatever became of its staged file.
        if (s.target && s.now != s.file.now)
            return tr("%1 changed since it was put in place").arg(s.file.target);
        if (!kept_whole(s))
            return tr("the copy of %1 kept beside it is missing or does not match the upload list").arg(s.file.target);
        return Undo::PUT_BACK;
    }

    void undo(const State& s, Undo step) const
    {
        const QString target = m_dir.filePath(s.file.target);
        if (step == Undo::REMOVE) {
            QFile file(target);
            if (const std::optional<SystemRefusal> refused = refusal_of(file, [&] { return file.remove(); }))
                throw not_removed(target, *refused);
        } else if (step == Undo::PUT_BACK) {
            put_back(s.file.replaced(), target);
        }
    }

    void put_back(const QString& replaced, const QString& target) const
    {
        if (const std::optional<SystemRefusal> refused = m_seams.move(m_dir.filePath(replaced), target))
            throw NotEndedNow(tr("The upload stopped on %1 could not be undone now, and is left for the next reading "
                                 "of the collector: %2 cannot be put back: %3")
                                  .arg(m_folder, QFileInfo(target).fileName(), refused->text()),
                              refused->code());
    }

    // Without a manifest to check them by, a copy kept goes back only where its target is
    // missing (moved aside, as uploads of earlier versions did): a target that is there may hold
    // what the collector wrote since. Returns the names put back.
    QStringList put_back_missing(const QStringList& record_names) const
    {
        const detail::FolderListing listing(m_folder);
        QStringList back;
        for (const QString& name : record_names) {
            const std::optional<QString> kept = name_in(listing, replaced_name(name));
            if (!kept || listing.find(name))
                continue;
            put_back(*kept, resolve_file_path(m_folder, name));
            back.append(name);
        }
        return back;
    }

    // The moves undone or finished on the device, then what the stopped save left, the manifest
    // last.
    void end(const QStringList& strays, const QString& manifest) const
    {
        m_seams.sync(m_folder);
        remove_strays(strays);
        m_seams.sync(m_folder);
        remove_all({manifest});
        m_seams.sync(m_folder);
    }

    // The copies and a list of locks being written before the staged files, so that what a
    // stop here leaves never shows a file as moved in (its copy kept, its staged file gone).
    static QStringList sorted_for_removal(const QStringList& strays)
    {
        QStringList sorted;
        QStringList staged;
        for (const QString& name : strays)
            (name.endsWith(staged_extension, Qt::CaseInsensitive) ? staged : sorted).append(name);
        return sorted + staged;
    }

    void remove_strays(const QStringList& strays) const
    {
        const QStringList sorted = sorted_for_removal(strays);
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            // The copies gone on the device before the first staged file goes.
            if (i > 0 && sorted[i].endsWith(staged_extension, Qt::CaseInsensitive) &&
                !sorted[i - 1].endsWith(staged_extension, Qt::CaseInsensitive))
                m_seams.sync(m_folder);
            remove_all({sorted[i]});
        }
    }

    void remove_all(const QStringList& names) const
    {
        for (const QString& name : names)
            if (const std::optional<SystemRefusal> refused = remove_file(m_dir.filePath(name)))
                throw not_removed(m_dir.filePath(name), *refused);
    }

    QString undone(const QString& why) const
    {
        return tr("The upload stopped on %1 could not be finished (%2): it was undone: the files it had "
                  "replaced are as they were before it")
            .arg(m_folder, why);
    }

    QString m_folder;
    QDir m_dir;
    const WriteSeams& m_seams;
};

}  // namespace

OpenForWrite default_open_for_write()
{
    return [](const QString& path) { return std::make_unique<QFile>(path); };
}

OpenForRead default_open_for_read()
{
    return [](const QString& path) { return std::make_unique<QFile>(path); };
}

MoveFile default_move_file()
{
    return [](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                                error);
        if (error) {
            const std::error_condition condition = error.default_error_condition();
            return SystemRefusal(condition.category() == std::generic_category() ? condition.value() : 0,
                                 QString::fromLocal8Bit(error.message()));
        }
        return std::nullopt;
    };
}

QString staged_name(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName().toUpper() + staged_extension;
}

QString replaced_name(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName().toUpper() + replaced_extension;
}

QString manifest_name()
{
    return manifest_file;
}

QString locks_name()
{
    return locks_file;
}

void write_files(const QString& folder, const std::optional<DiskIdentity>& identity, const QList<NewFile>& files,
                 const WriteSeams& seams, const std::function<void(qsizetype staged)>& staged,
                 const std::optional<UploadLocks>& locks)
{
    Writer(folder, identity, seams, locks).write(files, staged);
}

QList<UploadLocks> noted_locks(const QString& folder, const WriteSeams& seams)
{
    return read_noted_locks(folder, seams);
}

void drop_noted_locks(const QString& folder, std::uint64_t glid, const WriteSeams& seams)
{
    QList<UploadLocks> all = read_noted_locks(folder, seams);
    if (all.removeIf([&](const UploadLocks& locks) { return locks.glid == glid; }) > 0)
        write_noted_locks(folder, all, seams);
}

std::optional<StoppedWriteOutcome> finish_stopped_write(const QString& folder, const QStringList& record_names,
                                                        const WriteSeams& seams)
{
    return StoppedWrite(folder, seams).finish(record_names);
}

bool holds_stopped_write(const QString& folder, const QStringList& record_names)
{
    return leftovers_of(detail::FolderListing(folder), record_names).any();
}

std::optional<QString> settings_file_of(const QString& folder)
{
    // The folder is listed once.
    const detail::FolderListing listing(folder);
    const auto path_of = [&](const QString& name) -> std::optional<QString> {
        if (const std::optional<QFileInfo> file = listing.find(name))
            return QDir(folder).filePath(file->fileName());
        return std::nullopt;
    };
    const QString name = QLatin1String(GlobalSettings::default_name);
    if (std::optional<QString> settings = path_of(name))
        return settings;
    if (!path_of(manifest_file))
        return std::nullopt;
    if (std::optional<QString> kept = path_of(replaced_name(name)))
        return kept;
    return path_of(staged_name(name));
}

}  // namespace tervalis::pellix
