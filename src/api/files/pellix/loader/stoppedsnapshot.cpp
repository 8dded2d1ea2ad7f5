/*
 * Reads what a stopped upload left in a collector folder and turns it into the state the plan is
 * decided from. state_of walks the record kinds, gathers the target, staged file, copy and mark of
 * each, and fills two lists in step: the FolderState, which holds sizes, checksums and verdicts,
 * and the Found list, which keeps names and bytes. judge adds why a changed target cannot be the
 * collector's work. The later functions lean on that pairing: with_bytes_as_found reads the files
 * again by index against the state, and reads_as_found tests the state's verdicts against bytes
 * that still have the recorded contents. StoppedFolder serves them all from one listing, taken at
 * most once.
 */
#include "api/files/pellix/loader/stoppedsnapshot.h"

#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/locks.h"
#include "api/files/pellix/loader/readingplan.h"

#include <QFileInfo>
#include <QSet>

namespace tervalis::pellix::detail {
namespace {

QStringList names_of(const QList<RecordKind>& kinds)
{
    QStringList names;
    for (const RecordKind& kind : kinds)
        names.append(kind.name);
    return names;
}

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
        // An empty read before the end is a failed one. Leaving here also keeps the loop from
        // spinning on a file that gives no more bytes.
        if (bytes.isEmpty() || !is_blank(bytes))
            return std::nullopt;
        size += bytes.size();
    }
    if (file->error() != QFileDevice::NoError || size == 0)
        return std::nullopt;
    // The bytes need not be kept while reading: a run of zeros is known by its length alone, so
    // the result has the same size and checksum as the file.
    return QByteArray(size, 0);
}

// None stays none, so a file that is not there remains distinct from an empty one, which has
// contents of size 0.
std::optional<stopped::Contents> contents_of(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return std::nullopt;
    return stopped::contents_of(*bytes);
}

// Whether bytes are whole records of the kind, not all zeros, each of which reads.
bool reads_whole(const RecordKind& kind, const QByteArray& bytes)
{
    // Blank bytes are ruled out before the kind's reader is asked, because zeros may read as
    // records. A kind without a reader never reads as whole.
    return !is_blank(bytes) && kind.reads_whole && kind.reads_whole(bytes);
}

// Whether a copy is empty, or whole records of its kind that are not all zeros.
bool copy_reads(const RecordKind& kind, const QByteArray& bytes)
{
    // The empty case has to be let in by itself, since reads_whole refuses empty bytes as blank.
    return bytes.isEmpty() || reads_whole(kind, bytes);
}

// Whether an upload removes records of the file: the fields of the diagrams and the links of the
// routes it writes.
bool upload_removes(const QString& name)
{
    return name.compare(QLatin1String(Fields::default_name), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String(SpecRouteLinks::default_name), Qt::CaseInsensitive) == 0;
}

// Of a target that reads as whole records and holds neither its line's new contents nor what the
// upload read: why the collector could not have made it of its line's new contents (as the list
// says what it keeps of them, or the staged file shows it), and of what the upload read (its copy,
// else its line's old contents, else no file, where the upload makes one). Without its line, of
// one moved in (its staged file gone beside its copy): why it is neither what the upload put in
// place nor the collector's change of it, as its copy and the databases of the folder tell.
void judge(const StoppedFolder& folder, const RecordKind& kind, const Found& f, const Staged* listed,
           const QSet<std::uint64_t>& databases, stopped::FileState& file)
{
    // A missing, damaged or blank target gets no verdict here; both reasons stay none.
    if (!f.target_bytes || !file.target_reads)
        return;
    const bool as_new = file.line && file.target == file.line->now;
    const bool as_read = (file.kept && file.target == file.kept) ||
                         (file.line && file.line->before && file.target == *file.line->before);
    // A target equal to the new contents, to the copy or to the line's old contents needs no
    // explaining as a collector's change.
    if (as_new || as_read)
        return;
    const auto made_of = [&](const GivenVersion& given) {
        return not_made_by_collector(kind.written, kind.reads_whole, given, *f.target_bytes, databases);
    };
    if (listed) {
        GivenVersion now{listed->now.size, listed->now.sum, listed->held};
        // Where the line does not say what the collector keeps of the new contents, the staged
        // file can show it, but only if its own size and checksum match the line. The function is
        // qualified because the parameter of the same name hides it.
        if (!now.held && f.staged_bytes && detail::listed(f.staged_bytes) == listed->now)
            now.held = held_by_collector(kind.written, *f.staged_bytes);
        file.not_from_new = made_of(now);
    } else if (f.kept_bytes && !f.staged) {
        file.not_from_new = not_put_by_upload(kind.written, kind.reads_whole, *f.kept_bytes, upload_removes(kind.name),
                                              *f.target_bytes, folder.folder_databases());
    }
    // The order runs from the strongest witness to the weakest: the copy gives the bytes
    // themselves, the line only their size and checksum. A negative old size in the line means the
    // upload makes the file, so it is weighed against empty bytes, as a marked file is. With no
    // copy, line or mark nothing tells, and the reason stays none.
    if (f.kept_bytes)
        file.not_from_read = made_of(given_version(kind.written, *f.kept_bytes));
    else if (listed && listed->before.size >= 0)
        file.not_from_read = made_of({listed->before.size, listed->before.sum, std::nullopt});
    else if (f.mark || listed)
        file.not_from_read = made_of(given_version(kind.written, {}));
}

}  // namespace

bool is_back_name(const QString& name)
{
    return name.endsWith(back_extension, Qt::CaseInsensitive);
}

// The upload list and the plan file are returned in their own fields, apart from the strays. Names
// are given as the listing spells them.
Leftovers leftovers_of(const FolderListing& listing, const QStringList& record_names)
{
    Leftovers left;
    for (const QString& name : {QString(new_locks_file), QString(new_manifest_file), QString(new_plan_file)})
        if (const std::optional<QString> file = name_in(listing, name))
            left.strays.append(*file);
    for (const QString& name : record_names)
        for (const QString& kept : {staged_name(name), replaced_name(name), mark_name(name), back_name(name)})
            if (const std::optional<QString> file = name_in(listing, kept))
                left.strays.append(*file);
    left.manifest = name_in(listing, manifest_file);
    left.plan = name_in(listing, plan_file);
    return left;
}

// A listing passed in is copied. Without one, the folder is listed when listing() is first called.
StoppedFolder::StoppedFolder(const QString& folder, const QList<RecordKind>& kinds, const WriteSeams& seams,
                             const DatabaseNames& database_names, const FolderListing* listing)
    : m_folder(folder), m_dir(folder), m_kinds(kinds), m_names(names_of(kinds)), m_seams(seams),
      m_database_names(database_names), m_listing(listing ? std::optional(*listing) : std::nullopt)
{
}

const FolderListing& StoppedFolder::listing() const
{
    // Taken once and then kept, so all lookups agree with each other; files that appear afterwards
    // are not seen through it.
    if (!m_listing)
        m_listing.emplace(m_folder);
    return *m_listing;
}

std::optional<QByteArray> StoppedFolder::read(const QString& name) const
{
    return read_whole(file_path(name), m_seams);
}

std::optional<QByteArray> StoppedFolder::bytes_at(const std::optional<QString>& name) const
{
    if (!name)
        return std::nullopt;
    return read(*name);
}

const RecordKind* StoppedFolder::kind_of(const QString& name) const
{
    for (const RecordKind& kind : m_kinds)
        if (kind.name.compare(name, Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

std::optional<QString> StoppedFolder::database_name_of(const std::optional<std::uint64_t>& glid) const
{
    if (glid && m_database_names)
        return m_database_names(*glid);
    return std::nullopt;
}

QSet<std::uint64_t> StoppedFolder::databases_in(const QStringList& records) const
{
    QSet<std::uint64_t> databases;
    // A stop can leave a settings file under its staged or copy name instead of its own, so the
    // databases of all three are united.
    for (const QString& record : records)
        for (const QString& name : {record, staged_name(record), replaced_name(record)})
            if (const std::optional<QByteArray> bytes = bytes_at(name_in(listing(), name)))
                databases.unite(record_databases(collector_writes(record), *bytes));
    return databases;
}

QSet<std::uint64_t> StoppedFolder::collector_databases() const
{
    return databases_in({QLatin1String(GlobalSettings::default_name)});
}

QSet<std::uint64_t> StoppedFolder::folder_databases() const
{
    return databases_in({QLatin1String(GlobalSettings::default_name), QLatin1String(UserSettings::default_name),
                         QLatin1String(Units::default_name)});
}

QString target_name(const Found& f)
{
    // The name found in the folder comes first, then the one the list gives, then the record name
    // in upper case.
    return f.target.value_or(f.listed.value_or(f.record.toUpper()));
}

// Each file is appended to the state and to found together, so the same index means the same file
// in both. That holds only if found is empty on entry.
stopped::FolderState state_of(const StoppedFolder& folder, const std::optional<Manifest>& manifest,
                              QList<Found>& found)
{
    using FolderState = stopped::FolderState;
    const FolderListing& listing = folder.listing();
    FolderState state;
    state.list = manifest ? manifest->kind : FolderState::List::NONE;
    state.over_part_new = manifest && manifest->over_part_new;
    const QSet<std::uint64_t> databases = folder.collector_databases();
    for (const RecordKind& kind : folder.kinds()) {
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
        // With no trace of the upload, a file matters only if its kind is uploaded and its target
        // is all zeros. zeros_at stops at the first chunk holding another byte, so a healthy file
        // is not read whole here.
        if (!f.staged && !f.kept && !f.mark && !listed) {
            if (!kind.uploaded || !f.target)
                continue;
            f.target_bytes = zeros_at(folder.file_path(*f.target), folder.seams());
            if (!f.target_bytes)
                continue;
        } else {
            f.target_bytes = folder.bytes_at(f.target);
            f.staged_bytes = folder.bytes_at(f.staged);
            f.kept_bytes = folder.bytes_at(f.kept);
        }
        file.name = f.target.value_or(kind.name);
        if (f.target_bytes) {
            file.target = stopped::contents_of(*f.target_bytes);
            file.target_blank = is_blank(*f.target_bytes);
            file.target_reads = reads_whole(kind, *f.target_bytes);
        }
        file.staged = contents_of(f.staged_bytes);
        file.kept = contents_of(f.kept_bytes);
        file.kept_reads = f.kept_bytes && copy_reads(kind, *f.kept_bytes);
        file.marked = f.mark.has_value();
        // The new contents are dereferenced without a test, so a line must always carry them; the
        // old ones may be none.
        if (listed)
            file.line = stopped::Line{*detail::contents_of(listed->now), detail::contents_of(listed->before)};
        judge(folder, kind, f, listed, databases, file);
        state.files.append(file);
        found.append(f);
    }
    return state;
}

// Gives a database only when the changes agree on one. If two files both point to 7, the result is
// 7; if one points to 7 and another to 9, it is none. Numbers from collector_glids up are dropped
// before counting, so they neither win nor spoil the match.
std::optional<std::uint64_t> database_of_records(const QList<Found>& found)
{
    QSet<std::uint64_t> glids;
    for (const Found& f : found) {
        if (!f.kind->databases_changed || !(f.kept_bytes || f.mark))
            continue;
        // Bytes that lost their data tell nothing, though zeros may read as records.
        const auto tells = [&](const QByteArray& bytes) { return reads_whole(*f.kind, bytes); };
        // A marked file has no copy, so its old contents are taken as empty and everything in it
        // counts as new.
        const QByteArray before = f.kept_bytes.value_or(QByteArray());
        if (!before.isEmpty() && !tells(before))
            continue;
        // The new records may still be staged or already moved in, so both places are compared.
        // Bytes equal to the old ones show no change and are passed over.
        for (const std::optional<QByteArray>& after : {f.staged_bytes, f.target_bytes})
            if (after && *after != before && tells(*after))
                glids.unite(f.kind->databases_changed(before, *after));
    }
    glids.removeIf([](std::uint64_t glid) { return glid >= collector_glids; });
    if (glids.size() != 1)
        return std::nullopt;
    return *glids.begin();
}

// Reads the files again and returns them only if every one still has the size and checksum of the
// snapshot; a single difference gives none. The list is taken by value, so the caller's stays
// untouched.
std::optional<QList<Found>> with_bytes_as_found(const StoppedFolder& folder, const stopped::FolderState& state,
                                                QList<Found> found)
{
    for (qsizetype i = 0; i < found.size() && i < state.files.size(); ++i) {
        const stopped::FileState& f = state.files[i];
        Found& file = found[i];
        const auto as_found = [&](const std::optional<QString>& name, const std::optional<stopped::Contents>& was,
                                  std::optional<QByteArray>& bytes) {
            bytes = folder.bytes_at(name);
            // A read that gives nothing matches only where the snapshot had nothing either.
            return contents_of(bytes) == was;
        };
        if (!as_found(file.target, f.target, file.target_bytes) ||
            !as_found(file.staged, f.staged, file.staged_bytes) || !as_found(file.kept, f.kept, file.kept_bytes))
            return std::nullopt;
    }
    return found;
}

// Compares verdicts, not contents: false only where bytes with the recorded size and checksum read
// differently from what the state says. Bytes that cannot be read or have changed contradict
// nothing here, so true does not mean that the files are unchanged.
bool reads_as_found(const StoppedFolder& folder, const stopped::FileState& f, const RecordKind& kind,
                    const std::optional<QString>& target, const std::optional<QString>& kept)
{
    if (target && f.target) {
        const std::optional<QByteArray> bytes = folder.read(*target);
        if (bytes && stopped::contents_of(*bytes) == *f.target) {
            const bool blank = is_blank(*bytes);
            if (f.target_blank != blank || f.target_reads != reads_whole(kind, *bytes))
                return false;
        }
    }
    if (kept && f.kept) {
        const std::optional<QByteArray> bytes = folder.read(*kept);
        if (bytes && stopped::contents_of(*bytes) == *f.kept && f.kept_reads != copy_reads(kind, *bytes))
            return false;
    }
    return true;
}

}  // namespace tervalis::pellix::detail
