/*
 * Keeps a folder's pending upload locks in one small text file that is read and written whole.
 * Reading finds the file by path or in a listing, takes the framed lines out, parses them and
 * accepts the result only if nothing in it occurs twice. Adding reads the list, merges the upload
 * into its database's entry and writes everything back, so a list that read as empty because it
 * was damaged is replaced by one holding the new entry alone.
 */
#include "api/files/pellix/loader/locks.h"

#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/manifest.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>

namespace tervalis::pellix::detail {
namespace {

// A list of the second version may hold an upload whose capture specifications are all those of
// its database the collector holds; one of the third ends with a checksum of its whole text.
const QByteArray locks_head_1("TERVALIS LOCKS 1");
const QByteArray locks_head_2("TERVALIS LOCKS 2");
const QByteArray locks_head("TERVALIS LOCKS 3");

// The list with the upload's locks added: one entry per database, its capture specifications
// those of every upload not taken yet.
QList<UploadLocks> with_locks(QList<UploadLocks> all, const UploadLocks& locks)
{
    for (UploadLocks& held : all) {
        if (held.glid != locks.glid)
            continue;
        held.database = locks.database;
        held.project = locks.project;
        // Once set, the flag stays set through later merges; it covers every specification, so the
        // single ones are dropped.
        held.every_spec = held.every_spec || locks.every_spec;
        if (held.every_spec) {
            held.specs.clear();
            return all;
        }
        // Held {1,1,1} and {1,1,2} merged with {1,1,2} and {1,1,3} give three specifications, the
        // new one last. A repeated one would make each_once refuse the whole list at the next
        // reading.
        std::set<std::array<std::uint16_t, 3>> known(held.specs.begin(), held.specs.end());
        for (const auto& spec : locks.specs)
            if (known.insert(spec).second)
                held.specs.append(spec);
        return all;
    }
    // A first entry is taken as given, so locks must name each specification once.
    all.append(locks);
    return all;
}

// Whether the list holds each database once, and each of its capture specifications once.
bool each_once(const QList<UploadLocks>& all)
{
    std::set<std::uint64_t> glids;
    for (const UploadLocks& locks : all) {
        if (!glids.insert(locks.glid).second)
            return false;
        const std::set<std::array<std::uint16_t, 3>> specs(locks.specs.begin(), locks.specs.end());
        // Three specifications with one repeated make a set of two, and the sizes differ.
        if (specs.size() != std::size_t(locks.specs.size()))
            return false;
    }
    return true;
}

}  // namespace

QByteArray locks_text(const QList<UploadLocks>& all)
{
    QByteArray text;
    qsizetype lines = 0;
    for (const UploadLocks& locks : all) {
        text += lines_of(locks);
        lines += line_count(locks);
    }
    return framed(locks_head, text, lines);
}

namespace {

QList<UploadLocks> noted_at(const std::optional<QString>& path, const WriteSeams& seams)
{
    if (!path)
        return {};
    const std::optional<QByteArray> text = read_whole(*path, seams);
    if (!text)
        return {};
    // The two older heads are still read, but locks_text writes the newest alone, so the next
    // write brings an old list up to date.
    if (const std::optional<QList<QByteArray>> lines = body_of(*text, {locks_head_2, locks_head_1}, {locks_head}))
        if (std::optional<QList<UploadLocks>> locks = parse_locks(*lines); locks && each_once(*locks))
            return *locks;
    log::warning(QCoreApplication::translate("Logging", "%1 is damaged: the capture specifications it names are not "
                                                        "locked")
                     .arg(*path));
    return {};
}

}  // namespace

QList<UploadLocks> read_noted_locks(const QString& folder, const WriteSeams& seams)
{
    return noted_at(find_file(folder, locks_file), seams);
}

QList<UploadLocks> read_noted_locks(const QString& folder, const FolderListing& listing, const WriteSeams& seams)
{
    const std::optional<QString> name = name_in(listing, locks_file);
    return noted_at(name ? std::optional(QDir(folder).filePath(*name)) : std::nullopt, seams);
}

void write_noted_locks(const QString& folder, const QList<UploadLocks>& all, const WriteSeams& seams)
{
    // No entries give an empty text, not a head with a count of zero.
    write_note(folder, locks_file, new_locks_file, all.isEmpty() ? QByteArray() : locks_text(all), seams);
}

void add_noted_locks(const QString& folder, const UploadLocks& locks, const WriteSeams& seams)
{
    write_noted_locks(folder, with_locks(read_noted_locks(folder, seams), locks), seams);
}

void note_locks(const QString& folder, const UploadLocks& locks, const WriteSeams& seams)
{
    try {
        add_noted_locks(folder, locks, seams);
    } catch (const FileError& e) {
        // Only a FileError ends here; other exceptions reach the caller.
        log::warning(e.message());
    }
}

}  // namespace tervalis::pellix::detail
