#include "api/files/pellix/loader/staging.h"

#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/locks.h"
#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/readingplan.h"
#include "api/files/pellix/loader/stoppedwrite.h"
#include "utils/log.h"
#include "utils/sizetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tervalis::pellix {
namespace detail {
namespace {

// Moves a staged file over its target in one move, which replaces the target: at every moment
// the target's name holds its old or its new whole contents. before runs first. Returns the
// system's refusal when the move fails.
std::optional<SystemRefusal> put_in_place(const QDir& dir, const Staged& file, const WriteSeams& seams,
                                          const std::function<void()>& before)
{
    before();
    return seams.move(dir.filePath(file.staged), dir.filePath(file.target));
}

// Whether the stop an upload is written over (what it left, by name) left a copy or a mark of
// the file.
bool kept_by_stop(const std::optional<QStringList>& over, const QString& target)
{
    return over && (over->contains(replaced_name(target), Qt::CaseInsensitive) ||
                    over->contains(mark_name(target), Qt::CaseInsensitive));
}

// What a stop left that an upload written over it is given (its list last); none where nothing
// is left.
std::optional<QStringList> left_by_stop(const QString& folder, const QStringList& over_stop_of)
{
    if (over_stop_of.isEmpty())
        return std::nullopt;
    const Leftovers left = leftovers_of(FolderListing(folder), over_stop_of);
    if (!left.any())
        return std::nullopt;
    // The plan of a reading stopped over it first, its list last.
    QStringList names = left.plan ? QStringList{*left.plan} + left.strays : left.strays;
    if (left.manifest)
        names.append(*left.manifest);
    return names;
}

// The room staging the set in folder takes on a volume of the block size beyond what it frees:
// each new file, the copy of each file it replaces, its list, the plan of a reading that ends a stop
// of it, the folder's list of locks written whole beside the one it replaces, and a block for the
// folder's new entries. Over a stop, the
// stop's copies and marks of the set's files stay and no copy is made of them; what else it left
// is written over or removed.
qint64 room_needed(const QString& folder, qint64 block, const QList<Staged>& set,
                   const std::optional<UploadLocks>& locks, const std::optional<QStringList>& over)
{
    const auto room = [&](qint64 size) { return (size + block - 1) / block * block; };
    const qint64 list = manifest_of(set, locks, over.has_value()).size();
    // The plan of the reading that ends a stop of it, of the files of the set and any others of
    // the folder a stop may leave.
    UploadLocks database = locks.value_or(UploadLocks{});
    database.specs.clear();
    const qint64 database_line = locks ? lines_of(database).size() : 0;
    qint64 needed = room(list) + room(plan_size_bound(set.size() + 8, database_line)) + block;
    for (const Staged& file : set) {
        needed += room(file.now.size);
        if (file.before.size > 0 && !kept_by_stop(over, file.target))
            needed += room(file.before.size);
    }
    if (locks) {
        const std::optional<QString> noted = find_file(folder, locks_file);
        needed += room((noted ? QFileInfo(*noted).size() : 0) + locks_text({*locks}).size());
    }
    if (over) {
        QStringList staying;
        for (const Staged& file : set)
            staying << file.replaced() << mark_name(file.target);
        for (const QString& name : std::as_const(*over))
            if (!staying.contains(name, Qt::CaseInsensitive))
                needed -= room(QFileInfo(QDir(folder).filePath(name)).size());
    }
    return needed;
}

class Writer {
    Q_DECLARE_TR_FUNCTIONS(tervalis::pellix::CollectorFiles)

    using Left = CollectorWriteError::Left;

public:
    // over: what a stopped upload left that this one is written over, its list last; none where
    // nothing is left.
    Writer(const QString& folder, const std::optional<DiskIdentity>& identity, const WriteSeams& seams,
           const std::optional<UploadLocks>& locks, const std::optional<QStringList>& over)
        : m_folder(folder), m_identity(identity), m_seams(seams), m_locks(locks), m_over(over)
    {
    }

    std::optional<QString> write(const QList<NewFile>& files, const std::function<void(qsizetype)>& staged)
    {
        try {
            return write_set(files, staged);
        } catch (CollectorWriteError& e) {
            e.set_replaced(m_moved > 0);
            throw;
        }
    }

private:
    std::optional<QString> write_set(const QList<NewFile>& files, const std::function<void(qsizetype)>& staged)
    {
        if (!folder_is_read())
            throw gone(Left::AS_IT_WAS);
        // A file that already holds its new contents is left as it is; over a stop, every file
        // is of the set, as the stop left it.
        QList<NewFile> changed;
        QList<std::optional<QByteArray>> currents;
        QList<Staged> set;
        for (const NewFile& file : files) {
            std::optional<QByteArray> current = read_whole(path(file.name), m_seams);
            if (m_over || current != file.bytes) {
                changed.append(file);
                set.append({staged_name(file.name), file.name, listed(file.bytes), listed(current),
                            held_by_collector(collector_writes(file.name), file.bytes)});
                currents.append(std::move(current));
            }
        }
        check_before_staging(changed, set);
        if (m_over && !set.isEmpty())
            list_over_the_stop(set);
        // Each new file staged with a copy of the one it replaces, or the mark of one it makes.
        for (qsizetype i = 0, next = 0; i < files.size(); ++i) {
            if (next < changed.size() && changed[next].name == files[i].name) {
                stage(set[next].staged, write_failed(files[i].name), changed[next].bytes);
                // Over a stop, its copy or mark of the file is the only old version there: it
                // stays as it is.
                if (!kept_by_stop(m_over, files[i].name)) {
                    if (currents[next])
                        stage(set[next].replaced(), copy_failed(files[i].name), *currents[next]);
                    else
                        stage(mark_name(files[i].name), write_failed(files[i].name), {});
                }
                ++next;
            }
            if (staged)
                staged(i + 1);
        }
        if (set.isEmpty())
            return std::nullopt;
        if (!m_over)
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
            ++m_moved;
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
        return finish(set);
    }

    // After the last move: the moves on the device, the replaced files and marks gone, the
    // upload's locks added to the folder's list, then the manifest, which tells the set until
    // then (a set undone, its copies there, locks nothing); then lists set aside before, the set
    // being whole. Returns what of the set's copies, marks and list stays, and why.
    std::optional<QString> finish(const QList<Staged>& set) const
    {
        synced_or_logged(m_folder, m_seams);
        std::optional<QString> stays;
        const auto remove = [&](const QString& name) {
            const std::optional<SystemRefusal> refused = remove_file(path(name));
            if (refused)
                log::warning(QCoreApplication::translate("Logging", "%1 cannot be removed: %2")
                                 .arg(path(name), refused->text()));
            if (refused && !stays)
                stays = tr("The files are in place on the collector, but %1 left on %2 cannot be removed: %3; "
                           "reading the collector again removes it")
                            .arg(name, m_folder, refused->text());
            return !refused;
        };
        bool removed = true;
        for (const Staged& file : set) {
            QStringList kept{file.before.size < 0 ? mark_name(file.target) : file.replaced()};
            // Over a stop, its copies and marks go too, the set being whole.
            if (m_over)
                for (const QString& name : std::as_const(*m_over))
                    if (name.compare(file.replaced(), Qt::CaseInsensitive) == 0 ||
                        name.compare(mark_name(file.target), Qt::CaseInsensitive) == 0)
                        kept.append(name);
            kept.removeDuplicates();
            for (const QString& name : std::as_const(kept))
                removed = remove(name) && removed;
        }
        if (!synced_or_logged(m_folder, m_seams) || !removed)
            return stays;
        if (m_locks)
            note_locks(m_folder, *m_locks, m_seams);
        if (!remove(manifest_file) || !synced_or_logged(m_folder, m_seams))
            return stays;
        for (const QFileInfo& file : QDir(m_folder).entryInfoList(QDir::Files))
            if (is_set_aside_name(file.fileName()))
                removed_or_logged(file.filePath());
        synced_or_logged(m_folder, m_seams);
        return stays;
    }

    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }

    // Over what a stop left, the new list, naming every file of the set as the stop left it and
    // as written over a set part new, is on the device in the place of the stop's list before
    // anything else of the stop goes: the next reading tells the set from it, never back past
    // what the stop left. Then what the stop left that the staging does not write over goes.
    void list_over_the_stop(const QList<Staged>& set)
    {
        stage(new_manifest_file, write_failed(manifest_file), manifest_of(set, m_locks, true));
        if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
            fail(write_failed(manifest_file).arg(refused->text()), refused->code());
        if (const std::optional<SystemRefusal> refused = m_seams.move(path(new_manifest_file), path(manifest_file)))
            fail(write_failed(manifest_file).arg(refused->text()), refused->code());
        m_made.removeAll(new_manifest_file);
        m_listed_over = true;
        if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
            fail(write_failed(manifest_file).arg(refused->text()), refused->code());
        // The stop's copies and marks of the set's files stay, and so do its staged files, which
        // the staging writes over.
        QStringList written{manifest_file};
        for (const Staged& file : set)
            written << file.staged << file.replaced() << mark_name(file.target);
        for (const QString& name : std::as_const(*m_over)) {
            if (written.contains(name, Qt::CaseInsensitive))
                continue;
            if (!folder_is_read())
                throw gone(Left::UNFINISHED);
            if (const std::optional<SystemRefusal> refused = remove_file(path(name)))
                fail(collector_text("%1 cannot be removed: %2").arg(path(name), refused->text()), refused->code());
        }
        if (const std::optional<SystemRefusal> refused = m_seams.sync(m_folder))
            fail(tr("The collector's folder %1 cannot be synced: %2").arg(m_folder, refused->text()), refused->code());
    }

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
            throw gone(m_manifest_staged || m_listed_over ? Left::UNFINISHED : Left::AS_IT_WAS);
        // Over a stop, the new list tells what is there: nothing is taken back.
        if (m_listed_over)
            throw CollectorWriteError(message, Left::UNFINISHED, false, code);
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
        const UploadRoom room{room_needed(m_folder, space->block, set, m_locks, m_over), space->available};
        if (room.needed > room.available)
            throw CollectorWriteError(not_enough_room_text(m_folder, room), Left::AS_IT_WAS, false);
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
    std::optional<QStringList> m_over;
    QStringList m_made;
    bool m_manifest_staged = false;
    bool m_listed_over = false;
    qsizetype m_moved = 0;  // files of the set put in place
};

}  // namespace
}  // namespace detail

QString manifest_name()
{
    return detail::manifest_file;
}

QString locks_name()
{
    return detail::locks_file;
}

std::optional<QString> write_files(const QString& folder, const std::optional<DiskIdentity>& identity,
                                   const QList<NewFile>& files, const WriteSeams& seams,
                                   const std::function<void(qsizetype staged)>& staged,
                                   const std::optional<UploadLocks>& locks, const QStringList& over_stop_of)
{
    return detail::Writer(folder, identity, seams, locks, detail::left_by_stop(folder, over_stop_of))
        .write(files, staged);
}

std::optional<UploadRoom> room_for_upload(const QString& folder, const QList<PlannedFile>& files,
                                          const std::optional<UploadLocks>& locks, const QStringList& over_stop_of)
{
    const std::optional<VolumeSpace> space = volume_space(folder);
    if (!space)
        return std::nullopt;
    // The sizes tell the list's length; its checksums are all of one length.
    const QByteArray sum(64, '0');
    QList<detail::Staged> set;
    for (const PlannedFile& file : files) {
        const std::optional<QString> target = find_file(folder, file.name);
        const detail::Listed before = target && QFileInfo(*target).isFile()
                                          ? detail::Listed{QFileInfo(*target).size(), sum}
                                          : detail::Listed{};
        // What the collector keeps of it takes two checksums.
        const std::optional<HeldByCollector> held =
            collector_writes(file.name).how == CollectorWrites::How::FIELDS ? std::optional(HeldByCollector{sum, sum})
                                                                            : std::nullopt;
        set.append({staged_name(file.name), file.name, {file.size, sum}, before, held});
    }
    return UploadRoom{detail::room_needed(folder, space->block, set, locks, detail::left_by_stop(folder, over_stop_of)),
                      space->available};
}

QString not_enough_room_text(const QString& folder, const UploadRoom& room)
{
    const auto [needed_text, free_text] = size_texts(room.needed, room.available);
    return QCoreApplication::translate("tervalis::pellix::CollectorFiles", "Not enough free space on %1: %2 needed, %3 free")
        .arg(folder, needed_text, free_text);
}

QList<UploadLocks> noted_locks(const QString& folder, const WriteSeams& seams)
{
    return detail::read_noted_locks(folder, seams);
}

void drop_noted_locks(const QString& folder, std::uint64_t glid, const WriteSeams& seams)
{
    QList<UploadLocks> all = detail::read_noted_locks(folder, seams);
    if (all.removeIf([&](const UploadLocks& locks) { return locks.glid == glid; }) > 0)
        detail::write_noted_locks(folder, all, seams);
}

std::optional<StoppedWriteOutcome> finish_stopped_write(const QString& folder, const QList<RecordKind>& records,
                                                        const WriteSeams& seams, const DatabaseNames& names,
                                                        const detail::FolderListing* listing)
{
    return detail::end_stopped_write(folder, records, seams, names, listing);
}

bool holds_stopped_write(const QString& folder, const QStringList& record_names)
{
    return detail::leftovers_of(detail::FolderListing(folder), record_names).any();
}

QStringList stopped_write_files(const QString& folder, const QStringList& record_names)
{
    return stopped_write_files(detail::FolderListing(folder), record_names);
}

QStringList stopped_write_files(const detail::FolderListing& listing, const QStringList& record_names)
{
    const detail::Leftovers left = detail::leftovers_of(listing, record_names);
    QStringList names = left.manifest ? QStringList{*left.manifest} + left.strays : left.strays;
    if (left.plan)
        names.append(*left.plan);
    return names;
}

LeftFile left_file_kind(const QString& name)
{
    const auto is = [&](const QString& other) { return name.compare(other, Qt::CaseInsensitive) == 0; };
    if (is_staged_name(name))
        return LeftFile::STAGED;
    if (is_replaced_name(name))
        return LeftFile::COPY;
    if (is_mark_name(name))
        return LeftFile::MARK;
    if (detail::is_back_name(name))
        return LeftFile::BACK;
    if (is(detail::plan_file) || is(detail::new_plan_file))
        return LeftFile::PLAN;
    if (is(detail::new_locks_file))
        return LeftFile::LOCKS;
    return LeftFile::LIST;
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
            if (first.size() == GlobalSettings::record_bytes && !detail::is_blank(first))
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
