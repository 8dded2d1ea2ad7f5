/*
 * Finds a collector folder's files by name whatever their case, words the advice on uploads given
 * to the user, and does the part of reading and saving record files that does not depend on the
 * kind of record. A load looks the file up, opens it, reads it piece by piece into one buffer and
 * passes each piece to a Decoding that the derived class supplies; the entries held change only
 * when that Decoding is taken at the end. A save runs the other way, from encode() to write_files.
 * The file is looked up afresh each time.
 */
#include "api/files/pellix/loader/files.h"

#include "api/files/pellix/loader/staging.h"

#include "utils/log.h"
#include "utils/systemtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

namespace tervalis::pellix {

namespace detail {

// QDir::System adds pipes, sockets and devices on Unix, which QDir::Files alone leaves out, so
// that find() can give one instead of nothing. Sorting by name keeps the choice between names that
// differ only in case the same from run to run.
FolderListing::FolderListing(const QString& folder)
    : m_files(QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
{
    // m_names runs parallel to m_files, index for index, and spares find() from building every
    // name again at each lookup.
    m_names.reserve(m_files.size());
    for (const QFileInfo& file : m_files)
        m_names.append(file.fileName());
}

std::optional<QFileInfo> FolderListing::find(const QString& name) const
{
    // An exact match wins here only as a regular file. A pipe of that very name falls through to
    // the second pass, where a file of another case may come before it.
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_names[i] == name && m_files[i].isFile())
            return m_files[i];
    }
    // The kind is not checked here, so the result may be a pipe or a device; read_file tests it
    // for that reason. Of several matches the first in name order wins: for user.dat, with
    // User.dat and uSER.DAT in the folder, User.dat is taken, as U sorts before u.
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return m_files[i];
    }
    return std::nullopt;
}

}  // namespace detail

namespace {

// What find_file finds, with the file's kind as the lookup saw it.
std::optional<QFileInfo> find_file_info(const QString& folder, const QString& name)
{
    // The exact name first: on a volume that ignores case it is the only lookup.
    if (QFileInfo exact(QDir(folder).filePath(name)); exact.isFile())
        return exact;
    // Reached only when no regular file has the exact name, since it costs a listing of the whole
    // folder.
    return detail::FolderListing(folder).find(name);
}

}  // namespace

// The path is put together from the name found, not the one asked for, so that it also opens the
// file on a volume that tells case apart.
std::optional<QString> find_file(const QString& folder, const QString& name)
{
    if (const std::optional<QFileInfo> found = find_file_info(folder, name))
        return QDir(folder).filePath(found->fileName());
    return std::nullopt;
}

QString resolve_file_path(const QString& folder, const QString& name)
{
    if (std::optional<QString> existing = find_file(folder, name))
        return *existing;
    // Points.dat without a match gives a path ending in POINTS.DAT. A folder that does not exist
    // gives such a path too; nothing is created here.
    return QDir(folder).filePath(name.toUpper());
}

namespace {

// The advice to upload the databases of glids again: a sentence of its own, or, also, a clause
// that follows such advice.
QString upload_advice(const QList<std::uint64_t>& glids, const DatabaseNames& names, bool also)
{
    // Each glid goes into one of these two lists, in the order given and as often as given; which
    // of them is empty then picks the sentence.
    QStringList named;
    QStringList ids;
    for (const std::uint64_t glid : glids) {
        // names may be an empty function. The id then stands in the text, as it does for a glid
        // with no name or an empty one.
        const std::optional<QString> name = names ? names(glid) : std::nullopt;
        if (name && !name->isEmpty())
            named.append(*name);
        else
            ids.append(QString::number(glid));
    }
    // The strings arrive untranslated and are looked up here at run time, so each needs its
    // QT_TRANSLATE_NOOP for the translation tools to collect it, under the same context as in this
    // call; under another context the lookup would miss it.
    const auto text = [also](const char* sentence, const char* clause) {
        return QCoreApplication::translate("tervalis::pellix::CollectorFiles", also ? clause : sentence);
    };
    const QString comma = QStringLiteral(", ");
    if (named.isEmpty() && ids.isEmpty())
        return text(QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                      "Before using the collector, upload to it again the databases it is to hold"),
                    QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                      "upload to it again as well the databases it is to hold"));
    if (ids.isEmpty())
        return text(QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                      "Before using the collector, upload %1 to it again"),
                    QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles", "upload %1 to it again as well"))
            .arg(named.join(comma));
    // The number of ids chooses between singular and plural: glids 7 and 9, both without a name,
    // give "the databases with the ids 7, 9".
    if (named.isEmpty())
        return (ids.size() == 1
                    ? text(QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                             "Before using the collector, upload the database with the id %1 to it "
                                             "again from the project that made it"),
                           QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                             "upload the database with the id %1 to it again as well, from the "
                                             "project that made it"))
                    : text(QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                             "Before using the collector, upload the databases with the ids %1 to it "
                                             "again from the projects that made them"),
                           QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                             "upload the databases with the ids %1 to it again as well, from the "
                                             "projects that made them")))
            .arg(ids.join(comma));
    // arg() with two arguments fills both places in one pass. Chained calls would take a %2 inside
    // a database's name for the place of the ids.
    return (ids.size() == 1
                ? text(QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                         "Before using the collector, upload %1 to it again, and the database with "
                                         "the id %2 from the project that made it"),
                       QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                         "upload %1 to it again as well, and the database with the id %2 from the "
                                         "project that made it"))
                : text(QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                         "Before using the collector, upload %1 to it again, and the databases with "
                                         "the ids %2 from the projects that made them"),
                       QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles",
                                         "upload %1 to it again as well, and the databases with the ids %2 from the "
                                         "projects that made them")))
        .arg(named.join(comma), ids.join(comma));
}

}  // namespace

QString upload_again_text(const QList<std::uint64_t>& glids, const DatabaseNames& names)
{
    return upload_advice(glids, names, false);
}

QString upload_also_text(const QList<std::uint64_t>& glids, const DatabaseNames& names)
{
    return upload_advice(glids, names, true);
}

QString left_part_new_text(std::uint64_t glid, const std::optional<QString>& name, qsizetype below)
{
    // translate() fills %n from below and picks the plural form; arg() then puts the name in both
    // places of %1. Where below is 0 there is no count to give, and the text says "part new"
    // instead.
    if (name)
        return (below > 0 ? QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                        "The database %1, whose upload stopped, stays on the "
                                                        "collector as the stop left it, %n of its records below "
                                                        "nothing: upload %1 before using the collector",
                                                        nullptr, int(below))
                          : QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                        "The database %1, whose upload stopped, stays on the "
                                                        "collector as the stop left it, part new: upload %1 before "
                                                        "using the collector"))
            .arg(*name);
    return (below > 0 ? QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                    "The database with the id %1, whose upload stopped, stays on the "
                                                    "collector as the stop left it, %n of its records below nothing: "
                                                    "upload it again from the project that made it before using the "
                                                    "collector",
                                                    nullptr, int(below))
                      : QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                    "The database with the id %1, whose upload stopped, stays on the "
                                                    "collector as the stop left it, part new: upload it again from "
                                                    "the project that made it before using the collector"))
        .arg(glid);
}

QString settings_lost_text(const QString& name)
{
    return QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                       "%1 holds the collector's own settings (its model and the version of its "
                                       "software), which no upload writes: put it back from a copy saved from this "
                                       "collector, or have the collector's own software write it again, then read the "
                                       "collector here again; until then it can be neither read nor written here")
        .arg(name);
}

// Only stores what it is given: nothing is looked up or read before a load, so the file need not
// exist. The seams serve both ways, for opening the file in read_file and for writing it in
// save_file.
RecordFile::RecordFile(const QString& folder_path, const QString& file_name, WriteSeams seams)
    : m_folder_path(folder_path), m_file_name(file_name), m_seams(std::move(seams))
{
}

QString RecordFile::name_in_folder() const
{
    return QFileInfo(file_path()).fileName();
}

// encode() is an argument of write_files and so runs before it: an EncodeError leaves the file on
// disk as it was. Taking the name from name_in_folder() keeps a volume that tells case apart from
// getting a second file, such as USER.DAT beside an existing user.dat.
void RecordFile::save_file()
{
    write_files(m_folder_path, identity_of(m_folder_path), {{name_in_folder(), encode()}}, m_seams);
}

// Hands on the QFileInfo and not just a path, so that read_file can tell a pipe from a regular
// file before opening anything.
void RecordFile::load_file()
{
    read_file(find_file_info(m_folder_path, m_file_name));
}

// The flag speaks of the file last read, so it is cleared when there is none: a file of zeros that
// has since gone must not still count as one. The kept bytes and the count of zero records stay
// with the entries.
void RecordFile::load_missing()
{
    m_zeros_only = false;
}

void RecordFile::read_file(const std::optional<QFileInfo>& found)
{
    if (!found)
        return load_missing();
    const QString path = QDir(m_folder_path).filePath(found->fileName());
    // A pipe would never end and a device might not either: only a regular file (or a link to
    // one) holds records. The file is checked again once open, in case it was replaced.
    const auto not_regular = [&] {
        log::warning(QCoreApplication::translate("Logging", "%1 is not a regular file; it is taken as missing")
                         .arg(path));
        load_missing();
    };
    // Tested before the open because opening a pipe can itself block until something writes to it.
    if (!found->isFile())
        return not_regular();
    const std::unique_ptr<QFile> file = m_seams.read(path);
    // Path and reason go in with one arg() call, so that a %2 within the path is left as it is.
    // The system's code travels with the text in the FileError.
    const auto unreadable = [&](const char* text, const SystemRefusal& reason) {
        return FileError(
            QCoreApplication::translate("tervalis::pellix::CollectorFiles", text).arg(path, reason.text()),
            reason.code());
    };
    if (const std::optional<SystemRefusal> refused = refusal_of(*file, [&] { return file->open(QIODevice::ReadOnly); }))
        throw unreadable(QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles", "%1 cannot be opened: %2"), *refused);
    if (file->isSequential())
        return not_regular();
    // The size at opening is all that is read, however the file grows meanwhile. The bytes are
    // read in pieces into one buffer, and each piece is decoded while it is still in the cache;
    // the buffer is written through the address taken before anything shares it.
    const qint64 expected = file->size();
    // An empty file gives an empty buffer: the loop does not run, and take() replaces the entries
    // held with none. The buffer starts with no defined content, so nothing past done may be
    // looked at.
    QByteArray bytes(expected, Qt::Uninitialized);
    // Calling data() later, once a decoding shares the QByteArray, would detach it: the file would
    // be read into a new buffer while entries already made went on using the old one.
    char* const into = bytes.data();
    // Refers to bytes and does not own it, so bytes must not be replaced or destroyed before
    // take().
    const std::unique_ptr<Decoding> decoded = decoding(bytes);
    // A file read in part would be written back without the rest: what was decoded of it is
    // dropped, and the records held stay.
    for (qint64 done = 0; done < expected;) {
        // With pieces of 262144 bytes, a file of 600000 bytes is read as 262144, 262144 and 75712.
        // A record that straddles two pieces waits for the second, as decode() takes only whole
        // records before done.
        const qint64 piece = std::min(expected - done, read_piece);
        // A short read counts as a refusal even when the device reports no error, as when the file
        // was cut after its size was taken; otherwise bytes never read would be decoded.
        if (const std::optional<SystemRefusal> refused = refusal_of(*file, [&] {
                const qint64 read = file->read(into + done, piece);
                return file->error() == QFileDevice::NoError && read == piece;
            }))
            throw unreadable(QT_TRANSLATE_NOOP("tervalis::pellix::CollectorFiles", "%1 cannot be read: %2"),
                             *refused);
        done += piece;
        decoded->decode(done);
    }
    decoded->take();
}

// True for no bytes at all, so a caller that means a real tail tests for emptiness itself, as
// take() does.
bool is_zeros(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

void RecordFile::log_left(const QList<KeptBytes>& kept, qsizetype zero_records, qsizetype zero_tail) const
{
    for (const KeptBytes& k : kept) {
        if (k.tail)
            log::warning(QCoreApplication::translate("Logging",
                                                     "%1: the last %2 bytes make no whole record; they are kept "
                                                     "unchanged")
                             .arg(m_file_name)
                             .arg(k.bytes.size()));
        else
            log::warning(QCoreApplication::translate("Logging",
                                                     "%1: the record at byte %2 cannot be read (%3); it is kept "
                                                     "unchanged")
                             .arg(m_file_name)
                             .arg(k.offset)
                             .arg(k.reason));
    }
    // One line for all of them together, while kept records get a line each with their offset.
    if (zero_records > 0)
        log::warning(QCoreApplication::translate("Logging",
                                                 "%1: %n record(s) of zero bytes only hold no data; they are left out",
                                                 nullptr, int(zero_records))
                         .arg(m_file_name));
    // zero_tail is 0 also where the tail holds data: that tail is in kept and was logged above.
    if (zero_tail > 0)
        log::warning(QCoreApplication::translate("Logging",
                                                 "%1: the last %2 bytes are zero bytes only and make no record; they "
                                                 "are left out")
                         .arg(m_file_name)
                         .arg(zero_tail));
}

// Copies the bytes, so they outlive the file's buffer without holding on to all of it. encode()
// compares offset with each entry's source_offset() to find the place: with records of 100 bytes,
// bytes kept at 200 go after the entry read at 100 and before the one read at 300.
KeptBytes RecordFile::kept_bytes(qsizetype offset, QByteArrayView bytes, const QString& reason, bool tail)
{
    return {offset, bytes.toByteArray(), reason, tail};
}

using detail::first_parent_offset;
using detail::glid_offset;
using detail::id_offset;

std::optional<KeptIds> kept_ids(const KeptBytes& kept)
{
    // The length is tested before ids_in gets the bytes, so a kind with shorter records gives no
    // ids.
    if (kept.tail || kept.bytes.size() < first_parent_offset + 10)
        return std::nullopt;
    return ids_in(kept.bytes);
}

// Counts each distinct record, up for before and down for after, so order does not matter. With A,
// A, B before and A, B, C after, A ends at 1, B at 0 and C at -1: the databases of A and C are
// returned.
QSet<std::uint64_t> databases_changed(qsizetype record_bytes, const QByteArray& before, const QByteArray& after)
{
    // The keys are views compared by content, not copies, so before and after must stay unchanged
    // while the map is in use.
    QHash<QByteArrayView, int> held;
    // record_bytes must be above zero, as the loop advances by it.
    const auto each_record = [&](const QByteArray& bytes, const auto& act) {
        for (qsizetype offset = 0; bytes.size() - offset >= record_bytes; offset += record_bytes)
            if (const QByteArrayView record = QByteArrayView(bytes).sliced(offset, record_bytes); !is_zeros(record))
                act(record);
    };
    each_record(before, [&](QByteArrayView record) { ++held[record]; });
    each_record(after, [&](QByteArrayView record) { --held[record]; });
    QSet<std::uint64_t> glids;
    // The sign is of no matter: above zero the record was lost, below zero it was gained. A record
    // that was edited appears in its old and its new form, so if its glid changed, both databases
    // are given.
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (it.value() != 0 && record_bytes >= glid_offset + 8)
            glids.insert(qFromLittleEndian<std::uint64_t>(reinterpret_cast<const uchar*>(it.key().data()) + glid_offset));
    return glids;
}

// Runs before the record is decoded and so looks at the raw bytes. peek_u16 takes the low byte
// first (hex 34 12 gives 0x1234) and checks no bounds, so bytes must be a whole record.
std::shared_ptr<UnitEntry> Units::new_entry(QByteArrayView bytes) const
{
    if (peek_u16(bytes, id_offset) == dummy_unit_id)
        return std::make_shared<DummyUnitEntry>(to_be_read);
    // Null leaves the entry to File, which makes a NormalUnitEntry; a load places it in the block
    // shared with the file's bytes, while a dummy gets an allocation of its own.
    return nullptr;
}

std::shared_ptr<DataInfoEntry> DataInfo::new_entry(QByteArrayView bytes) const
{
    // The first parent's id decides here, not the record's own id as in Units.
    if (peek_u16(bytes, first_parent_offset) == dummy_unit_id)
        return std::make_shared<DetachedInfoEntry>(to_be_read);
    return nullptr;
}

}  // namespace tervalis::pellix
