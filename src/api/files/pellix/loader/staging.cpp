#include "api/files/pellix/loader/staging.h"

#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/stoppedplan.h"
#include "utils/log.h"
#include "utils/sizetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <filesystem>
#include <set>
#include <system_error>

namespace tervalis::pellix {
namespace {

using Left = CollectorWriteError::Left;
using stopped::FolderState;
using stopped::Plan;
using Step = stopped::FilePlan::Step;

const QLatin1String staged_extension(".TVS");
const QLatin1String replaced_extension(".TVR");
const QLatin1String mark_extension(".TVA");
// A copy's bytes on their way back over its target, where the copy stays.
const QLatin1String back_extension(".TVB");
const QLatin1String manifest_file("TVUPLOAD.TVM");
// Manifests of the first version name no capture specifications to lock. Up to the second, each
// target was moved aside to its replaced name before its staged file took its place; since the
// third it is copied there while staging, and its staged file replaces it in one move. The
// fourth names the database first and the files an upload makes new before the others, so that
// a list cut short still tells them.
const QByteArray manifest_head_1("TERVALIS STAGED FILES 1");
const QByteArray manifest_head_2("TERVALIS STAGED FILES 2");
const QByteArray manifest_head_3("TERVALIS STAGED FILES 3");
const QByteArray manifest_head("TERVALIS STAGED FILES 4");
const QByteArray manifest_end("END");
const QLatin1String locks_file("TVLOCK.TVM");
const QLatin1String new_locks_file("TVLOCK.TVN");
// A list of the second version may hold an upload whose capture specifications are all those of
// its database the collector holds.
const QByteArray locks_head_1("TERVALIS LOCKS 1");
const QByteArray locks_head("TERVALIS LOCKS 2");
const QByteArray lock_tag("LOCK");
const QByteArray lock_all_tag("LOCKALL");
const QByteArray spec_tag("SPEC");

// The size and checksum of a file's contents as a list has them: a size of -1 for a file that is
// not there.
struct Listed {
    qint64 size = -1;
    QByteArray sum = QByteArrayLiteral("-");

    friend bool operator==(const Listed&, const Listed&) = default;
};

Listed listed(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return {};
    const stopped::Contents contents = stopped::contents_of(*bytes);
    return {contents.size, contents.sum};
}

std::optional<stopped::Contents> contents_of(const Listed& listed)
{
    if (listed.size < 0)
        return std::nullopt;
    return stopped::Contents{listed.size, listed.sum};
}

// A file of the staged set as the manifest lists it: its new contents and those it replaces.
// The file it replaces is kept under its replaced name until the whole set is in place.
struct Staged {
    QString staged;
    QString target;
    Listed now;
    Listed before;

    QString replaced() const { return replaced_name(target); }
};

// The lines of an upload's locks: its database, then one line per capture specification.
QByteArray lines_of(const UploadLocks& locks)
{
    QByteArray text = (locks.every_spec ? lock_all_tag : lock_tag) + '\t' + QByteArray::number(locks.glid) + '\t' +
                      locks.database.toUtf8().toPercentEncoding() + '\t' + locks.project.toUtf8().toPercentEncoding() +
                      '\n';
    if (!locks.every_spec)
        for (const auto& [unit, point, spec] : locks.specs)
            text += spec_tag + '\t' + QByteArray::number(unit) + '\t' + QByteArray::number(point) + '\t' +
                    QByteArray::number(spec) + '\n';
    return text;
}

qsizetype line_count(const UploadLocks& locks)
{
    return 1 + (locks.every_spec ? 0 : locks.specs.size());
}

bool is_lock_line(const QByteArray& line)
{
    return line.startsWith(lock_tag + '\t') || line.startsWith(lock_all_tag + '\t') || line.startsWith(spec_tag + '\t');
}

// The uploads' locks that lock lines give, none when a line is not one.
std::optional<QList<UploadLocks>> parse_locks(const QList<QByteArray>& lines)
{
    QList<UploadLocks> all;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 4)
            return std::nullopt;
        if (fields[0] == lock_tag || fields[0] == lock_all_tag) {
            bool number = false;
            const std::uint64_t glid = fields[1].toULongLong(&number);
            if (!number)
                return std::nullopt;
            all.append({glid, QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2])),
                        QString::fromUtf8(QByteArray::fromPercentEncoding(fields[3])), {}, fields[0] == lock_all_tag});
            continue;
        }
        if (fields[0] != spec_tag || all.isEmpty() || all.last().every_spec)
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

QByteArray file_line(const Staged& file)
{
    return file.staged.toUtf8() + '\t' + file.target.toUtf8() + '\t' + QByteArray::number(file.now.size) + '\t' +
           file.now.sum + '\t' + QByteArray::number(file.before.size) + '\t' + file.before.sum + '\n';
}

// The database's line first, then the files the upload makes new, the other files, and the
// capture specifications to lock.
QByteArray manifest_of(const QList<Staged>& files, const std::optional<UploadLocks>& locks)
{
    QByteArray text = manifest_head + '\n';
    QByteArray specs;
    if (locks) {
        const QByteArray lines = lines_of(*locks);
        const qsizetype first = lines.indexOf('\n') + 1;
        text += lines.left(first);
        specs = lines.mid(first);
    }
    for (const bool made_new : {true, false})
        for (const Staged& file : files)
            if ((file.before.size < 0) == made_new)
                text += file_line(file);
    text += specs;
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

// A file's line of a list, none when it is not one that names the staged file of a record file
// beside it.
std::optional<Staged> staged_of(const QByteArray& line, const QStringList& record_names)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 6)
        return std::nullopt;
    const auto contents = [](const QByteArray& size, const QByteArray& sum, bool may_be_missing) {
        bool number = false;
        const Listed read{size.toLongLong(&number), sum};
        const bool missing = may_be_missing && read == Listed{};
        return number && (missing || (read.size >= 0 && read.sum.size() == 64)) ? std::optional(read) : std::nullopt;
    };
    const QString target = QString::fromUtf8(fields[1]);
    const std::optional<Listed> now = contents(fields[2], fields[3], false);
    const std::optional<Listed> before = contents(fields[4], fields[5], true);
    const bool known = std::any_of(record_names.begin(), record_names.end(), [&](const QString& name) {
        return name.compare(target, Qt::CaseInsensitive) == 0;
    });
    if (!now || !before || !known || !plain_name(target) || QString::fromUtf8(fields[0]) != staged_name(target))
        return std::nullopt;
    return Staged{staged_name(target), target, *now, *before};
}

// What a manifest lists: the staged set and, from an upload, what it locks.
struct Manifest {
    FolderState::List kind = FolderState::List::WHOLE;
    QList<Staged> files;  // of a damaged list, those of its whole lines
    std::optional<UploadLocks> locks;
    // Of a damaged list, the upload's database as its whole line names it; no capture
    // specification.
    std::optional<UploadLocks> database;

    const Staged* file(const QString& name) const
    {
        for (const Staged& staged : files)
            if (staged.target.compare(name, Qt::CaseInsensitive) == 0)
                return &staged;
        return nullptr;
    }
};

// The manifest in text, when it is whole and names nothing but the staged files of record_names
// beside their own record files.
std::optional<Manifest> whole_manifest(const QByteArray& text, const QStringList& record_names)
{
    const std::optional<QList<QByteArray>> lines =
        body_of(text, {manifest_head, manifest_head_3, manifest_head_2, manifest_head_1});
    if (!lines)
        return std::nullopt;
    const bool with_locks = !text.startsWith(manifest_head_1);
    Manifest manifest;
    QList<QByteArray> lock_lines;
    for (const QByteArray& line : std::as_const(*lines)) {
        if (with_locks && is_lock_line(line)) {
            lock_lines.append(line);
            continue;
        }
        const std::optional<Staged> file = staged_of(line, record_names);
        // The capture specifications follow the files.
        if (!file || (!lock_lines.isEmpty() && lock_lines.last().startsWith(spec_tag)) || manifest.file(file->target))
            return std::nullopt;
        manifest.files.append(*file);
    }
    if (!lock_lines.isEmpty()) {
        const std::optional<QList<UploadLocks>> locks = parse_locks(lock_lines);
        if (!locks || locks->size() != 1 || locks->first().every_spec)
            return std::nullopt;
        manifest.locks = locks->first();
    }
    return manifest;
}

// What is left of a manifest that is not whole: each of its whole lines that reads, but one
// whose file another line names too; the line of the upload's database.
Manifest damaged_manifest(const QByteArray& text, const QStringList& record_names)
{
    Manifest manifest;
    manifest.kind = FolderState::List::DAMAGED;
    QList<QByteArray> lines = text.split('\n');
    // The head, and what follows the last line's end.
    lines.removeLast();
    if (!lines.isEmpty())
        lines.removeFirst();
    QStringList twice;
    for (const QByteArray& line : std::as_const(lines)) {
        if (line.startsWith(lock_tag + '\t')) {
            if (const std::optional<QList<UploadLocks>> locks = parse_locks({line}))
                manifest.database = locks->first();
        } else if (const std::optional<Staged> file = staged_of(line, record_names)) {
            if (manifest.file(file->target))
                twice.append(file->target);
            else
                manifest.files.append(*file);
        }
    }
    manifest.files.removeIf([&](const Staged& file) { return twice.contains(file.target, Qt::CaseInsensitive); });
    return manifest;
}

Manifest manifest_in(const QByteArray& text, const QStringList& record_names)
{
    if (std::optional<Manifest> whole = whole_manifest(text, record_names))
        return *whole;
    return damaged_manifest(text, record_names);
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
    const bool every = std::any_of(all.begin(), all.end(), [](const UploadLocks& locks) { return locks.every_spec; });
    QByteArray text = (every ? locks_head : locks_head_1) + '\n';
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
        held.every_spec = held.every_spec || locks.every_spec;
        if (held.every_spec) {
            held.specs.clear();
            return all;
        }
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
    if (const std::optional<QList<QByteArray>> lines = body_of(*text, {locks_head, locks_head_1}))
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

// Brings the folder's entries onto the device; a refusal is logged. Tells whether they are there.
bool synced_or_logged(const QString& folder, const WriteSeams& seams)
{
    const std::optional<SystemRefusal> refused = seams.sync(folder);
    if (refused)
        log::warning(QCoreApplication::translate("Logging", "The collector's folder %1 cannot be synced: %2")
                         .arg(folder, refused->text()));
    return !refused;
}

// Adds the locks of a set put in place to the folder's list, before its manifest goes; not
// noted (logged), they are still the caller's to take.
void note_locks(const QString& folder, const UploadLocks& locks, const WriteSeams& seams)
{
    try {
        write_noted_locks(folder, with_locks(read_noted_locks(folder, seams), locks), seams);
    } catch (const FileError& e) {
        log::warning(e.message());
    }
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
                set.append({staged_name(file.name), file.name, listed(file.bytes), listed(current)});
                currents.append(std::move(current));
            }
        }
        check_before_staging(changed, set);
        // Each new file staged with a copy of the one it replaces, or the mark of one it makes.
        for (qsizetype i = 0, next = 0; i < files.size(); ++i) {
            if (next < changed.size() && changed[next].name == files[i].name) {
                stage(set[next].staged, write_failed(files[i].name), changed[next].bytes);
                if (currents[next])
                    stage(set[next].replaced(), copy_failed(files[i].name), *currents[next]);
                else
                    stage(mark_name(files[i].name), write_failed(files[i].name), {});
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
                const QString message =
                    tr("%1 on the collector cannot be replaced: %2").arg(set[i].target, refused->text());
                // Refused at the first move, nothing was replaced: the staging goes as where it failed.
                if (i == set.size() - 1)
                    fail(message, refused->code());
                throw CollectorWriteError(message, Left::UNFINISHED, false, refused->code());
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
        finish(set);
    }

private:
    // After the last move: the moves on the device, the upload's locks added to the folder's
    // list, the replaced files and marks gone, then the manifest, which tells the set until then.
    void finish(const QList<Staged>& set) const
    {
        synced_or_logged(m_folder, m_seams);
        if (m_locks)
            note_locks(m_folder, *m_locks, m_seams);
        bool removed = true;
        for (const Staged& file : set)
            removed = removed_or_logged(path(file.before.size < 0 ? mark_name(file.target) : file.replaced())) && removed;
        if (!synced_or_logged(m_folder, m_seams) || !removed || !removed_or_logged(path(manifest_file)))
            return;
        synced_or_logged(m_folder, m_seams);
    }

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

QString back_name(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName().toUpper() + back_extension;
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
        for (const QString& kept : {staged_name(name), replaced_name(name), mark_name(name), back_name(name)})
            if (const std::optional<QString> file = name_in(listing, kept))
                left.strays.append(*file);
    left.manifest = name_in(listing, manifest_file);
    return left;
}

bool is_blank(const QByteArray& bytes)
{
    return is_zeros(bytes);
}

QStringList names_of(const QList<RecordKind>& kinds)
{
    QStringList names;
    for (const RecordKind& kind : kinds)
        names.append(kind.name);
    return names;
}

// A reading that could not end a stopped replacement, in words that say the next one tries again.
class NotEndedNow : public FileError {
public:
    using FileError::FileError;
};

// The bytes of a regular file when they are more than none and all zeros; none otherwise, also
// when it cannot be read (its reading then says so). Read to its first other byte.
std::optional<QByteArray> zeros_at(const QString& path, const WriteSeams& seams)
{
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        return std::nullopt;
    const std::unique_ptr<QFile> file = seams.read(path);
    if (!file->open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr qint64 chunk = 1 << 16;
    qint64 size = 0;
    while (!file->atEnd()) {
        const QByteArray bytes = file->read(chunk);
        if (bytes.isEmpty() || !is_blank(bytes))
            return std::nullopt;
        size += bytes.size();
    }
    if (file->error() != QFileDevice::NoError || size == 0)
        return std::nullopt;
    return QByteArray(size, 0);
}

constexpr std::uint64_t collector_glids = std::uint64_t(1) << 63;

class StoppedWrite {
    Q_DECLARE_TR_FUNCTIONS(tervalis::pellix::CollectorFiles)

public:
    StoppedWrite(const QString& folder, const QList<RecordKind>& kinds, const WriteSeams& seams,
                 const DatabaseNames& database_names)
        : m_folder(folder), m_dir(folder), m_kinds(kinds), m_names(names_of(kinds)), m_seams(seams),
          m_database_names(database_names)
    {
    }

    std::optional<StoppedWriteOutcome> finish()
    {
        const Leftovers left = leftovers_of(detail::FolderListing(m_folder), m_names);
        if (!left.any())
            return std::nullopt;
        try {
            StoppedWriteOutcome outcome = end_what_was_left(left);
            log::warning(outcome.line);
            return outcome;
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
    // A record file's files as the folder names them, and the bytes read of them.
    struct Found {
        QString record;
        std::optional<QString> target;
        std::optional<QString> staged;
        std::optional<QString> kept;
        std::optional<QString> mark;
        std::optional<QString> listed;  // the target's name as the list names it
        const RecordKind* kind = nullptr;
        std::optional<QByteArray> target_bytes;
        std::optional<QByteArray> staged_bytes;
        std::optional<QByteArray> kept_bytes;
    };

    // The name of a record file's target in the folder: the file there, else as the list names it,
    // else its name in upper case.
    static QString target_name(const Found& f) { return f.target.value_or(f.listed.value_or(f.record.toUpper())); }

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
    // An undoing whose steps back may not be on the device: nothing more goes on their word.
    NotEndedNow undoing_not_synced(const SystemRefusal& refused) const
    {
        return NotEndedNow(tr("The upload stopped on %1 could not be undone now, and is left for the next reading "
                              "of the collector: its folder cannot be synced: %2")
                               .arg(m_folder, refused.text()),
                           refused.code());
    }

    std::optional<QByteArray> bytes_at(const std::optional<QString>& name) const
    {
        if (!name)
            return std::nullopt;
        return read_whole(m_dir.filePath(*name), m_seams);
    }

    static std::optional<stopped::Contents> contents_of(const std::optional<QByteArray>& bytes)
    {
        if (!bytes)
            return std::nullopt;
        return stopped::contents_of(*bytes);
    }

    // The folder as the stop left it: each record file of which anything is left or that the
    // manifest names, and each that uploads replace whose bytes are all zeros.
    FolderState state_of(const detail::FolderListing& listing, const std::optional<Manifest>& manifest,
                         QList<Found>& found) const
    {
        FolderState state;
        state.list = manifest ? manifest->kind : FolderState::List::NONE;
        for (const RecordKind& kind : m_kinds) {
            const Staged* listed = manifest ? manifest->file(kind.name) : nullptr;
            Found f{kind.name,
                    name_in(listing, kind.name),
                    name_in(listing, staged_name(kind.name)),
                    name_in(listing, replaced_name(kind.name)),
                    name_in(listing, mark_name(kind.name)),
                    listed ? std::optional(listed->target) : std::nullopt,
                    &kind,
                    {},
                    {},
                    {}};
            stopped::FileState file;
            if (!f.staged && !f.kept && !f.mark && !listed) {
                if (!kind.uploaded || !f.target)
                    continue;
                f.target_bytes = zeros_at(m_dir.filePath(*f.target), m_seams);
                if (!f.target_bytes)
                    continue;
            } else {
                f.target_bytes = bytes_at(f.target);
                f.staged_bytes = bytes_at(f.staged);
                f.kept_bytes = bytes_at(f.kept);
            }
            file.name = f.target.value_or(kind.name);
            if (f.target_bytes) {
                file.target = stopped::contents_of(*f.target_bytes);
                file.target_blank = is_blank(*f.target_bytes);
                file.target_reads = !file.target_blank && kind.reads_whole && kind.reads_whole(*f.target_bytes);
            }
            file.staged = contents_of(f.staged_bytes);
            file.kept = contents_of(f.kept_bytes);
            file.marked = f.mark.has_value();
            if (listed)
                file.line = stopped::Line{*pellix::contents_of(listed->now), pellix::contents_of(listed->before)};
            state.files.append(file);
            found.append(f);
        }
        return state;
    }

    // The database whose records the stopped upload wrote, as its copies, marks, staged files and
    // targets tell: the one made in a project whose records differ between them, where there is
    // one alone.
    std::optional<std::uint64_t> database_of_records(const QList<Found>& found) const
    {
        QSet<std::uint64_t> glids;
        for (const Found& f : found) {
            if (!f.kind->databases_changed || !(f.kept_bytes || f.mark))
                continue;
            // Bytes that lost their data tell nothing, though zeros may read as records.
            const auto tells = [&](const QByteArray& bytes) { return !is_blank(bytes) && f.kind->reads_whole(bytes); };
            const QByteArray before = f.kept_bytes.value_or(QByteArray());
            if (!before.isEmpty() && !tells(before))
                continue;
            for (const std::optional<QByteArray>& after : {f.staged_bytes, f.target_bytes})
                if (after && *after != before && tells(*after))
                    glids.unite(f.kind->databases_changed(before, *after));
        }
        glids.removeIf([](std::uint64_t glid) { return glid >= collector_glids; });
        if (glids.size() != 1)
            return std::nullopt;
        return *glids.begin();
    }

    StoppedWriteOutcome end_what_was_left(const Leftovers& left)
    {
        const detail::FolderListing listing(m_folder);
        std::optional<Manifest> manifest;
        if (left.manifest)
            if (const std::optional<QByteArray> text = read_whole(m_dir.filePath(*left.manifest), m_seams))
                manifest = manifest_in(*text, m_names);
        QList<Found> found;
        const FolderState state = state_of(listing, manifest, found);
        const Plan plan = stopped::plan_for(state);

        Said said{plan, state, manifest, {}, {}, {}, {}, {}, {}};
        said.database = database_of(plan, manifest, found);
        if (plan.list == Plan::ListStep::SET_ASIDE)
            said.aside = set_aside(*left.manifest);
        carry_out(plan, found, said);
        std::optional<UploadLocks> locks;
        if (plan.end == StoppedWriteEnd::FINISHED)
            locks = finished_locks(plan, manifest, said.database);
        if (locks)
            note_locks(m_folder, *locks, m_seams);
        // A set finished keeps its list until the rest is gone; any other, once its steps are done.
        const bool list_last = plan.end == StoppedWriteEnd::FINISHED;
        const auto remove_list = [&] {
            if (plan.list == Plan::ListStep::REMOVE)
                if (const std::optional<Refused> refused = remove_all({*left.manifest}))
                    throw not_removed(m_dir.filePath(refused->name), refused->reason);
            sync();
        };
        if (!list_last)
            remove_list();
        bool synced = true;
        if (const std::optional<Refused> refused = remove_left(plan, found, left.strays, synced)) {
            // Of an upload that had completed, what cannot go is said, and stays for the next reading.
            if (plan.end != StoppedWriteEnd::FINISHED || plan.by_list)
                throw not_removed(m_dir.filePath(refused->name), refused->reason);
            StoppedWriteOutcome outcome;
            outcome.line = tr("The upload to %1 had completed, but %2 it left there cannot be removed: %3")
                               .arg(m_folder, refused->name, refused->reason.text());
            outcome.end = StoppedWriteEnd::FINISHED;
            outcome.finished = locks;
            outcome.database = said.database;
            return outcome;
        }
        // Where the removals may not be on the device, the list stays to tell the set.
        if (list_last && synced)
            remove_list();

        StoppedWriteOutcome outcome;
        outcome.line = line_of(said);
        outcome.end = plan.end;
        outcome.finished = locks;
        for (const stopped::FilePlan& file : plan.files) {
            if (file.changed_since)
                outcome.changed_since.append(file.name);
            if (file.unchecked)
                outcome.unchecked.append(file.name);
            if (file.lost)
                outcome.lost.append(file.name);
        }
        outcome.database = said.database;
        outcome.kept = plan.end == StoppedWriteEnd::LEFT || (plan.list == Plan::ListStep::KEEP && left.manifest);
        for (qsizetype i = 0; i < plan.files.size(); ++i) {
            const stopped::FilePlan& file = plan.files[i];
            if (((found[i].kept || found[i].mark) && !file.remove_kept) ||
                (found[i].staged && !file.remove_staged && file.step != Step::MOVE_IN))
                outcome.kept = true;
        }
        return outcome;
    }

    // The database of the stopped upload: as the list acted upon names it, else as the records it
    // wrote tell.
    std::optional<std::uint64_t> database_of(const Plan& plan, const std::optional<Manifest>& manifest,
                                             const QList<Found>& found) const
    {
        if (plan.by_list && manifest->locks)
            return manifest->locks->glid;
        if (plan.by_list && manifest->database)
            return manifest->database->glid;
        return database_of_records(found);
    }

    // What a set finished locks: what its whole list names, or, without one, every capture
    // specification the collector holds of the database its damaged list or its records tell,
    // unless the folder's list of locks holds that database already.
    std::optional<UploadLocks> finished_locks(const Plan& plan, const std::optional<Manifest>& manifest,
                                              const std::optional<std::uint64_t>& database) const
    {
        if (plan.by_list && manifest->kind == FolderState::List::WHOLE)
            return manifest->locks;
        if (!database)
            return std::nullopt;
        try {
            const QList<UploadLocks> noted = read_noted_locks(m_folder, m_seams);
            if (std::any_of(noted.begin(), noted.end(), [&](const UploadLocks& held) { return held.glid == *database; }))
                return std::nullopt;
        } catch (const FileError& e) {
            log::warning(e.message());
        }
        UploadLocks locks{*database, {}, {}, {}, true};
        if (manifest && manifest->database && manifest->database->glid == *database) {
            locks.database = manifest->database->database;
            locks.project = manifest->database->project;
        } else if (m_database_names) {
            locks.database = m_database_names(*database).value_or(QString());
        }
        return locks;
    }

    // What a line says besides the plan: the folder's names, the list set aside, the files put
    // in or back, the stopped upload's database.
    struct Said {
        const Plan& plan;
        const FolderState& state;
        const std::optional<Manifest>& manifest;
        QString aside;
        QStringList put_in;
        QStringList put_back;    // whose target was missing
        QStringList lost;        // whose target had lost its data, its copy put back
        QStringList kept;        // copies that stay beside a target that does not read
        std::optional<std::uint64_t> database;
    };

    bool sync() const { return synced_or_logged(m_folder, m_seams); }

    // The moves in, the records below first as the upload moves them, each on the device before
    // the next; then the copies back and the targets made new removed.
    void carry_out(const Plan& plan, const QList<Found>& found, Said& said)
    {
        for (qsizetype i = plan.files.size() - 1; i >= 0; --i) {
            if (plan.files[i].step != Step::MOVE_IN)
                continue;
            const QString shown = target_name(found[i]);
            if (const std::optional<SystemRefusal> refused =
                    m_seams.move(m_dir.filePath(*found[i].staged), m_dir.filePath(shown)))
                throw not_put_in_place(shown, *refused);
            if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
                throw folder_not_synced(*refused);
            said.put_in.prepend(shown);
        }
        bool stepped = false;
        for (qsizetype i = 0; i < plan.files.size(); ++i) {
            const stopped::FilePlan& file = plan.files[i];
            const QString target = m_dir.filePath(target_name(found[i]));
            if (file.step == Step::PUT_BACK) {
                if (file.remove_kept)
                    put_back(*found[i].kept, target);
                else
                    copy_back(found[i], target);
                if (file.left == stopped::FileLeft::MISSING || file.left == stopped::FileLeft::MOVED_LOST)
                    (said.state.files[i].target ? said.lost : said.put_back).append(QFileInfo(target).fileName());
            } else if (file.step == Step::REMOVE_TARGET) {
                QFile made(target);
                if (const std::optional<SystemRefusal> refused = refusal_of(made, [&] { return made.remove(); }))
                    throw not_removed(target, *refused);
            } else {
                continue;
            }
            stepped = true;
        }
        // The list and the staged files go only once the steps back are on the device.
        if (stepped)
            if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
                throw undoing_not_synced(*refused);
        for (qsizetype i = 0; i < plan.files.size(); ++i)
            if (found[i].kept && !plan.files[i].remove_kept && plan.files[i].step != Step::PUT_BACK &&
                plan.end != StoppedWriteEnd::LEFT)
                said.kept.append(*found[i].kept);
    }

    void put_back(const QString& replaced, const QString& target) const
    {
        if (const std::optional<SystemRefusal> refused = m_seams.move(m_dir.filePath(replaced), target))
            throw NotEndedNow(tr("The upload stopped on %1 could not be undone now, and is left for the next reading "
                                 "of the collector: %2 cannot be put back: %3")
                                  .arg(m_folder, QFileInfo(target).fileName(), refused->text()),
                              refused->code());
    }

    // Puts the copy's bytes back over the target, the copy staying beside it: written whole under
    // a name of its own, then moved over the target in one move.
    void copy_back(const Found& f, const QString& target) const
    {
        const QString back = m_dir.filePath(back_name(f.record));
        const auto refused = [&](const SystemRefusal& reason) {
            QFile::remove(back);
            return NotEndedNow(tr("The upload stopped on %1 could not be ended now, and is left for the next reading "
                                  "of the collector: %2 cannot be put back from its copy: %3")
                                   .arg(m_folder, QFileInfo(target).fileName(), reason.text()),
                               reason.code());
        };
        std::unique_ptr<QFile> file = m_seams.open(back);
        if (const std::optional<SystemRefusal> reason = write_whole(*file, *f.kept_bytes))
            throw refused(*reason);
        file.reset();
        if (const std::optional<SystemRefusal> reason = m_seams.move(back, target))
            throw refused(*reason);
    }

    // A file the system would not remove, and why.
    struct Refused {
        QString name;
        SystemRefusal reason;
    };

    // The copies and marks first and the staged files after them, so that what a stop here leaves
    // never shows a file as moved in (its copy kept, its staged file gone); then what else a stop
    // left. synced is cleared where a sync fails.
    std::optional<Refused> remove_left(const Plan& plan, const QList<Found>& found, const QStringList& strays,
                                       bool& synced) const
    {
        QStringList copies;
        QStringList staged;
        for (qsizetype i = 0; i < plan.files.size(); ++i) {
            if (plan.files[i].remove_kept && plan.files[i].step != Step::PUT_BACK && found[i].kept)
                copies.append(*found[i].kept);
            if (plan.files[i].remove_kept && found[i].mark)
                copies.append(*found[i].mark);
            if (plan.files[i].remove_staged && found[i].staged)
                staged.append(*found[i].staged);
        }
        QStringList others;
        for (const QString& name : strays)
            if (!is_staged_name(name) && !is_replaced_name(name) && !is_mark_name(name))
                others.append(name);
        std::optional<Refused> refused = remove_all(copies + others);
        if (!copies.isEmpty() && !staged.isEmpty())
            synced = sync() && synced;
        if (!refused)
            refused = remove_all(staged);
        synced = sync() && synced;
        return refused;
    }

    std::optional<Refused> remove_all(const QStringList& names) const
    {
        for (const QString& name : names)
            if (const std::optional<SystemRefusal> refused = remove_file(m_dir.filePath(name)))
                return Refused{name, *refused};
        return std::nullopt;
    }

    // Sets the manifest aside under a free name beside it, which it returns.
    QString set_aside(const QString& manifest) const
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
        sync();
        return free;
    }

    QString reason_text(const std::optional<stopped::Reason>& reason) const
    {
        if (!reason)
            return {};
        using Why = stopped::Reason::Why;
        const QString& file = reason->file;
        switch (reason->why) {
        case Why::STAGED_MISSING: return tr("the staged %1 is missing").arg(staged_name(file));
        case Why::STAGED_UNMATCHED: return tr("the staged %1 does not match the upload list").arg(staged_name(file));
        case Why::STAGED_UNCHECKED: return tr("the staged %1 cannot be checked").arg(staged_name(file));
        case Why::CHANGED_SINCE_READ: return tr("%1 does not match what the upload read").arg(file);
        case Why::CHANGED_SINCE_MOVE: return tr("%1 does not match what the upload put in place").arg(file);
        case Why::MOVED_UNCHECKED: return tr("%1 had been put in place and cannot be checked").arg(file);
        case Why::COPY_UNMATCHED:
            return tr("the copy of %1 kept beside it is missing or does not match the upload list").arg(file);
        case Why::DATA_LOST: return tr("%1 lost its data after it was put in place").arg(file);
        case Why::DAMAGED: return tr("%1 does not read as whole records").arg(file);
        }
        return file;
    }

    // The name of the stopped upload's database, as its list names it, or as the collector's
    // records and the names known tell.
    std::optional<QString> database_name(const Said& said) const
    {
        if (said.manifest && said.manifest->locks && said.manifest->locks->glid == said.database)
            return said.manifest->locks->database;
        if (said.manifest && said.manifest->database && said.manifest->database->glid == said.database)
            return said.manifest->database->database;
        if (said.database && m_database_names)
            return m_database_names(*said.database);
        return std::nullopt;
    }

    QString line_of(const Said& said) const
    {
        const Plan& plan = said.plan;
        const bool whole = said.state.list == FolderState::List::WHOLE;
        const auto joined = [](const QStringList& names) { return names.join(QStringLiteral(", ")); };
        QStringList lost;
        bool may_have_written = false;
        for (const stopped::FilePlan& file : plan.files) {
            if (file.lost)
                lost.append(file.name);
            may_have_written |= file.changed_since || file.unchecked;
        }
        QStringList parts;
        // Whether the line says the set is as it was before the upload, copies back and all.
        bool as_before = false;
        if (plan.list == Plan::ListStep::SET_ASIDE) {
            QStringList named;
            for (const Staged& file : said.manifest->files)
                named.append(file.target);
            const bool nothing_beside = std::none_of(said.state.files.begin(), said.state.files.end(),
                                                     [](const stopped::FileState& f) { return f.staged || f.kept || f.marked; });
            if (named.isEmpty())
                parts.append(tr("The upload list on %1 is damaged and names no file whole: it cannot be acted upon "
                                "and is set aside as %2")
                                 .arg(m_folder, said.aside));
            else if (nothing_beside && whole)
                parts.append(tr("The upload list on %1 names %2, but nothing else of an upload is there and none of "
                                "the files it names is as it lists them: it cannot be acted upon and is set aside as %3")
                                 .arg(m_folder, joined(named), said.aside));
            else if (nothing_beside)
                parts.append(tr("The upload list on %1 is damaged; it names %2, but nothing else of an upload is "
                                "there and none of the files it names is as it lists them: it cannot be acted upon "
                                "and is set aside as %3")
                                 .arg(m_folder, joined(named), said.aside));
            else if (whole)
                parts.append(tr("The upload list on %1 names %2, but none of the staged files and copies there is as "
                                "it lists them: it cannot be acted upon and is set aside as %3")
                                 .arg(m_folder, joined(named), said.aside));
            else
                parts.append(tr("The upload list on %1 is damaged; it names %2, but none of the staged files and "
                                "copies there is as it lists them: it cannot be acted upon and is set aside as %3")
                                 .arg(m_folder, joined(named), said.aside));
        }
        // The end is a sentence of its own; the parts after it are its clauses.
        const qsizetype end_at = parts.size();
        // Files that had moved in, taken back.
        const bool undone = std::any_of(plan.files.begin(), plan.files.end(), [](const stopped::FilePlan& file) {
            return file.left == stopped::FileLeft::MOVED && file.step != Step::NONE;
        });
        switch (plan.end) {
        case StoppedWriteEnd::SET_ASIDE:
        case StoppedWriteEnd::INTERRUPTED: break;
        case StoppedWriteEnd::FINISHED:
            if (!plan.by_list)
                parts.append(tr("Files left on %1 by an upload that had completed are removed").arg(m_folder));
            else if (whole)
                parts.append(tr("The upload stopped on %1 was finished: its %n file(s) are in place", "",
                                int(said.manifest->files.size()))
                                 .arg(m_folder));
            else if (said.put_in.isEmpty())
                parts.append(tr("The upload stopped on %1 was finished, though its list of files is damaged: its "
                                "files had all been put in place")
                                 .arg(m_folder));
            else
                parts.append(tr("The upload stopped on %1 was finished, though its list of files is damaged: %2 put "
                                "in place now")
                                 .arg(m_folder, joined(said.put_in)));
            break;
        case StoppedWriteEnd::UNDONE:
        case StoppedWriteEnd::REMOVED:
            if (!plan.by_list)
                parts.append(tr("Files left on %1 by a failed upload are removed").arg(m_folder));
            else if ((as_before = whole))
                parts.append(tr("The upload stopped on %1 could not be finished (%2): it was undone: the files it had "
                                "replaced are as they were before it")
                                 .arg(m_folder, reason_text(plan.not_finished)));
            else if ((as_before = undone))
                parts.append(tr("The upload stopped on %1 could not be finished (%2), its list of files being "
                                "damaged: it was undone: the files it had replaced are as they were before it")
                                 .arg(m_folder, reason_text(plan.not_finished)));
            else
                // A file it made new leaves no copy to tell whether it moved in.
                parts.append(tr("Files left on %1 by a failed upload are removed: its list of files is damaged, and "
                                "none of the files it was replacing had been put in place")
                                 .arg(m_folder));
            break;
        case StoppedWriteEnd::LEFT:
            if (!lost.isEmpty())
                parts.append(tr("The upload stopped on %1 can be neither finished nor undone: %2 lost its data, and "
                                "neither its new contents nor a copy of it as it was are left: no reading can bring "
                                "it back")
                                 .arg(m_folder, joined(lost)));
            else if (!plan.by_list)
                parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3) without its "
                                "list of files: its files and the copies kept beside them are left as they are")
                                 .arg(m_folder, reason_text(plan.not_finished), reason_text(plan.not_undone)));
            else if (whole)
                parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3): its files "
                                "and the copies kept beside them are left as they are")
                                 .arg(m_folder, reason_text(plan.not_finished), reason_text(plan.not_undone)));
            else
                parts.append(tr("The upload stopped on %1 can be neither finished (%2) nor undone (%3), its list of "
                                "files being damaged: its files and the copies kept beside them are left as they are")
                                 .arg(m_folder, reason_text(plan.not_finished), reason_text(plan.not_undone)));
            break;
        }
        const qsizetype sentence_at = parts.size() > end_at ? end_at : 0;
        if (!said.put_back.isEmpty() && !as_before)
            parts.append(tr("%1 was missing and is put back from the copy kept beside it").arg(joined(said.put_back)));
        if (!said.lost.isEmpty() && !as_before)
            parts.append(
                tr("%1 had lost its data and is put back from the copy kept beside it").arg(joined(said.lost)));
        if (!said.kept.isEmpty())
            parts.append(tr("its copy %1 is kept: the file beside it does not read as whole records").arg(joined(said.kept)));
        const std::optional<QString> database = database_name(said);
        // Of a set finished whose list cannot tell what it wrote, the records may.
        const bool locked_by_list = plan.by_list && (whole || said.manifest->database);
        const bool finished_set = std::any_of(said.state.files.begin(), said.state.files.end(),
                                              [](const stopped::FileState& f) { return f.staged || f.kept || f.marked; });
        if (plan.end == StoppedWriteEnd::FINISHED && finished_set && !locked_by_list && !said.database)
            parts.append(tr("what it wrote is locked in the project only by uploading its database again"));
        QString line = parts.mid(0, sentence_at).join(QStringLiteral("; "));
        if (const QString end = parts.mid(sentence_at).join(QStringLiteral("; ")); !end.isEmpty())
            line = line.isEmpty() ? end : line + QStringLiteral(". ") + end;
        // A line that begins with a clause begins a sentence all the same.
        if (!line.isEmpty())
            line[0] = line[0].toUpper();
        if (plan.end == StoppedWriteEnd::LEFT) {
            // Where every file is as the list or the copies tell, the collector wrote none of them.
            QString advice;
            if (may_have_written)
                advice = database && !database->isEmpty()
                             ? tr("Download the collector's measurements into the project first, in case it measured "
                                  "since, then upload the database %1 again before using the collector: that upload "
                                  "writes a whole set")
                                   .arg(*database)
                             : tr("Download the collector's measurements into the project first, in case it measured "
                                  "since, then upload its database again before using the collector: that upload "
                                  "writes a whole set");
            else
                advice = database && !database->isEmpty()
                             ? tr("Upload the database %1 again before using the collector: that upload writes a "
                                  "whole set")
                                   .arg(*database)
                             : tr("Upload its database again before using the collector: that upload writes a whole "
                                  "set");
            // No upload writes the collector's settings: without them it is read no more.
            const QString settings = QLatin1String(GlobalSettings::default_name);
            if (lost.contains(settings, Qt::CaseInsensitive))
                advice = settings_lost_text(settings);
            line += QStringLiteral(". ") + advice;
        }
        return line;
    }

    QString m_folder;
    QDir m_dir;
    const QList<RecordKind>& m_kinds;
    QStringList m_names;
    const WriteSeams& m_seams;
    const DatabaseNames& m_database_names;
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

bool is_staged_name(const QString& name)
{
    return name.endsWith(staged_extension, Qt::CaseInsensitive);
}

bool is_replaced_name(const QString& name)
{
    return name.endsWith(replaced_extension, Qt::CaseInsensitive);
}

QString mark_name(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName().toUpper() + mark_extension;
}

bool is_mark_name(const QString& name)
{
    return name.endsWith(mark_extension, Qt::CaseInsensitive);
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

std::optional<StoppedWriteOutcome> finish_stopped_write(const QString& folder, const QList<RecordKind>& records,
                                                        const WriteSeams& seams, const DatabaseNames& names)
{
    return StoppedWrite(folder, records, seams, names).finish();
}

bool holds_stopped_write(const QString& folder, const QStringList& record_names)
{
    return leftovers_of(detail::FolderListing(folder), record_names).any();
}

QStringList stopped_write_files(const QString& folder, const QStringList& record_names)
{
    const Leftovers left = leftovers_of(detail::FolderListing(folder), record_names);
    return left.manifest ? QStringList{*left.manifest} + left.strays : left.strays;
}

void remove_stopped_write(const QString& folder, const std::optional<DiskIdentity>& identity,
                          const QStringList& record_names, const WriteSeams& seams)
{
    const auto refused = [&](const QString& name, const SystemRefusal& reason) {
        return CollectorWriteError(
            collector_text("%1 cannot be removed: %2").arg(QDir(folder).filePath(name), reason.text()), Left::AS_IT_WAS,
            false, reason.code());
    };
    if (!identity || identity_of(folder) != identity)
        throw CollectorWriteError(collector_text("The collector was removed during the upload (%1)").arg(folder),
                                  Left::AS_IT_WAS, true);
    const Leftovers left = leftovers_of(detail::FolderListing(folder), record_names);
    const QDir dir(folder);
    // The list first: staged files and copies without it are removed by any reading.
    if (left.manifest) {
        if (const std::optional<SystemRefusal> reason = remove_file(dir.filePath(*left.manifest)))
            throw refused(*left.manifest, *reason);
        seams.sync(folder);
    }
    QStringList copies_first = left.strays;
    std::stable_partition(copies_first.begin(), copies_first.end(),
                          [](const QString& name) { return !is_staged_name(name); });
    for (const QString& name : std::as_const(copies_first))
        if (const std::optional<SystemRefusal> reason = remove_file(dir.filePath(name)))
            throw refused(name, *reason);
    seams.sync(folder);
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
    const std::optional<QString> settings = path_of(name);
    // A settings file that lost its data (empty, or zeros where its first record is) tells no
    // collector; the copy a stopped upload kept, or the file it staged, may.
    if (settings) {
        QFile file(*settings);
        if (QFileInfo(*settings).isFile() && file.open(QIODevice::ReadOnly)) {
            const QByteArray first = file.read(GlobalSettings::record_bytes);
            if (first.size() == GlobalSettings::record_bytes && !is_blank(first))
                return settings;
        }
    }
    if (std::optional<QString> kept = path_of(replaced_name(name)))
        return kept;
    if (std::optional<QString> staged = path_of(staged_name(name)))
        return staged;
    return settings;
}

}  // namespace tervalis::pellix
