#pragma once

// Record files: each holds the records of one file of a collector database folder, in file
// order, as entries. A file is read whole and written whole.

#include "api/files/pellix/loader/constants.h"
#include "api/files/pellix/loader/entries.h"
#include "api/files/pellix/loader/stagingtypes.h"
#include "utils/error.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <memory>
#include <optional>
#include <type_traits>

namespace tervalis::pellix {

// Collector volumes match file names without regard to case. The existing file of folder
// whose name matches name so, the exact name first; none when there is none.
std::optional<QString> find_file(const QString& folder, const QString& name);
// Where the file named name in folder is read and written: the existing file find_file
// gives, else a new file with the name in upper case.
QString resolve_file_path(const QString& folder, const QString& name);

// What can be done where the collector's settings file (named name) holds no record: no upload
// writes it, and without it the collector is neither read nor written.
QString settings_lost_text(const QString& name);

// The advice to upload again, before the collector is used, the databases of glids: by name those
// that names knows, the others by id, from the projects that made them; the databases it is to
// hold where glids is empty.
QString upload_again_text(const QList<std::uint64_t>& glids, const DatabaseNames& names);
// The same advice as a clause after advice to upload others: "upload ... to it again as well".
QString upload_also_text(const QList<std::uint64_t>& glids, const DatabaseNames& names);
// What is said of a database whose upload stopped and which another upload left part new on the
// collector, by its name, else by its id; below: how many of its records hang below nothing.
QString left_part_new_text(std::uint64_t glid, const std::optional<QString>& name, qsizetype below);

namespace detail {

// The files of a folder, listed once, each found by name as find_file finds it.
class FolderListing {
public:
    explicit FolderListing(const QString& folder);
    std::optional<QFileInfo> find(const QString& name) const;

private:
    QFileInfoList m_files;
    QStringList m_names;
};

}  // namespace detail

// Whether bytes hold zero bytes only. Such a record is no record: bytes that lost their data.
bool is_zeros(QByteArrayView bytes);

// Bytes of a file that make no record, kept in their place and written back unchanged.
struct KeptBytes {
    qsizetype offset = 0;
    QByteArray bytes;
    QString reason;
    bool tail = false;  // shorter than a record: always written last
};

// The header ids of the record that kept bytes hold, read as the plain numbers they are,
// whatever in the record failed to decode; none for a tail.
using KeptIds = RecordIds;
std::optional<KeptIds> kept_ids(const KeptBytes& kept);

// The databases (glids) of the records of record_bytes each that one of before and after holds
// and the other does not, as many times as it holds them; a tail shorter than a record, and a
// record of zero bytes only, count as none.
QSet<std::uint64_t> databases_changed(qsizetype record_bytes, const QByteArray& before, const QByteArray& after);

// What every record file does, whatever its records.
class RecordFile {
public:
    RecordFile(const QString& folder_path, const QString& file_name, WriteSeams seams);
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    virtual ~RecordFile() = default;

    const QString& folder_path() const { return m_folder_path; }
    const QString& file_name() const { return m_file_name; }
    // The file's path, its name matched in the folder without regard to case.
    QString file_path() const { return resolve_file_path(m_folder_path, m_file_name); }

    // Reads the whole file, when it exists, in place of the records held. A record that
    // cannot be decoded, and a tail shorter than a record, are logged and kept as bytes; a record
    // or a tail of zero bytes only is no record: it is logged and left out, and so not written
    // back. Throws FileError for a file that cannot be read; the records held stay as they were.
    void load_file();
    // The whole file as save_file writes it: records read and unchanged as they were read,
    // changed and new records built, kept bytes in their place. Throws EncodeError, naming
    // the file, the record and the field.
    virtual QByteArray encode() const = 0;
    // Replaces the file with encode() as write_files does, in the folder as it is now: a folder
    // that is missing is not made. Throws EncodeError or CollectorWriteError.
    void save_file();
    // The file's name in the folder: the existing file's, else the name in upper case.
    QString name_in_folder() const;

    virtual qsizetype record_count() const = 0;
    // The size of each of its records.
    virtual qsizetype record_length() const = 0;
    // Whether bytes are whole records of the file's kind, at least one, each of which reads, none
    // of zero bytes only, and each naming a database where the kind's records do.
    virtual bool reads_whole(const QByteArray& bytes) const = 0;
    // The bytes that made no record at the last read, in file order.
    const QList<KeptBytes>& kept() const { return m_kept; }
    // The records of zero bytes only that the last read left out.
    qsizetype zero_records() const { return m_zero_records; }
    // Whether the file read holds zero bytes only, more than none.
    bool zeros_only() const { return m_zeros_only; }

protected:
    // The records of a file's bytes, decoded as the bytes come in and taken in place of the
    // records held once all of them are there. Nothing is logged or held before take().
    class Decoding {
    public:
        virtual ~Decoding() = default;
        // Decodes the whole records that lie before end, the bytes up to which are in.
        virtual void decode(qsizetype end) = 0;
        // Takes what was decoded, the tail shorter than a record included, in place of the
        // records held, and logs what made no record.
        virtual void take() = 0;
    };
    // The decoding of bytes, which are in up to the end that decode() is given; bytes stays
    // alive until take().
    virtual std::unique_ptr<Decoding> decoding(const QByteArray& bytes) = 0;

    // Reads the file found, when there is one, in place of the records held, as load_file does.
    void read_file(const std::optional<QFileInfo>& found);
    // No file to read: the records held stay.
    void load_missing();
    // Keeps the bytes at offset that make no record.
    static KeptBytes kept_bytes(qsizetype offset, QByteArrayView bytes, const QString& reason, bool tail);
    // Logs the bytes kept, and the records and the tail of zero_tail bytes of zero bytes only
    // that a read left out.
    void log_left(const QList<KeptBytes>& kept, qsizetype zero_records, qsizetype zero_tail) const;

    QList<KeptBytes> m_kept;
    qsizetype m_zero_records = 0;
    bool m_zeros_only = false;

private:
    friend class PellixHandler;

    // The bytes read at a time: a piece stays in the core's cache until it is decoded.
    static constexpr qint64 read_piece = qint64(256) << 10;

    QString m_folder_path;
    QString m_file_name;
    WriteSeams m_seams;
};

// A record file whose entries are of class E (or of classes derived from it). Entries that
// new_entry leaves to the file are made as Made, E itself or a class derived from it.
template <class E, class Made>
class File : public RecordFile {
    static_assert(std::is_base_of_v<E, Made>);

public:
    using entry_type = E;
    // Whether each record names the database (glid) it is of: all but the collector's settings.
    static constexpr bool names_database = !std::is_same_v<E, GlobalSettingsEntry>;
    using record_type = typename E::record_type;
    static constexpr qsizetype record_bytes = qsizetype(record_size<record_type>());
    static constexpr qsizetype prefetch_distance = 8;

    // The file named file_name in folder_path, or default_name when file_name is empty.
    // Nothing is read.
    File(const QString& folder_path, const QString& default_name, const QString& file_name = QString(),
         WriteSeams seams = {})
        : RecordFile(folder_path, file_name.isEmpty() ? default_name : file_name, std::move(seams))
    {
    }

    // One entry per record read, in file order, then the entries added.
    const QList<std::shared_ptr<E>>& entries() const { return m_entries; }
    qsizetype record_count() const override { return m_entries.size(); }
    qsizetype record_length() const override { return record_bytes; }

    // Appends a record with a new entry of class E, and returns it; the caller links it.
    std::shared_ptr<E> add_container(record_type record) { return add_as<E>(std::move(record)); }

    // Removes the entry, and with it its record, when the file holds this very entry; does
    // nothing otherwise. Links are left to the caller.
    void delete_entry(const Entry* entry)
    {
        const auto held = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const std::shared_ptr<E>& e) { return e.get() == entry; });
        if (held != m_entries.end())
            m_entries.erase(held);
    }

    // Removes the entries of the set that the file holds, with their records, in one pass.
    void delete_entries(const QSet<const Entry*>& entries)
    {
        if (!entries.isEmpty())
            m_entries.removeIf([&](const std::shared_ptr<E>& e) { return entries.contains(e.get()); });
    }

    // Drops every record, with the bytes kept from the file.
    void clear_entries()
    {
        m_entries.clear();
        m_kept.clear();
        m_zero_records = 0;
        m_zeros_only = false;
    }

protected:
    std::unique_ptr<RecordFile::Decoding> decoding(const QByteArray& bytes) override
    {
        return std::make_unique<Decoding>(*this, bytes);
    }

public:
    bool reads_whole(const QByteArray& bytes) const override
    {
        if (bytes.isEmpty() || bytes.size() % record_bytes != 0)
            return false;
        for (qsizetype offset = 0; offset < bytes.size(); offset += record_bytes) {
            const QByteArrayView record = QByteArrayView(bytes).sliced(offset, record_bytes);
            if (is_zeros(record))
                return false;
            std::shared_ptr<E> entry = new_entry(record);
            if (!entry)
                entry = std::make_shared<Made>(to_be_read);
            try {
                entry->decode(bytes, offset);
            } catch (const DecodeError&) {
                return false;
            }
            // A record that names no database lost its first bytes, as a page of zeros leaves it.
            if constexpr (names_database)
                if (std::as_const(*entry).glid() == 0)
                    return false;
        }
        return true;
    }

    QByteArray encode() const override
    {
        QByteArray out;
        qsizetype kept_size = 0;
        for (const KeptBytes& k : m_kept)
            kept_size += k.bytes.size();
        out.reserve(m_entries.size() * record_bytes + kept_size);
        auto kept = m_kept.cbegin();
        const auto keep_before = [&](qsizetype offset) {
            for (; kept != m_kept.cend() && !kept->tail && (offset < 0 || kept->offset < offset); ++kept)
                out.append(kept->bytes);
        };
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const E& entry = *m_entries[i];
            keep_before(entry.source_offset());
            const qsizetype at = out.size();
            out.resize(at + record_bytes);
            try {
                entry.encode_into(std::span(reinterpret_cast<std::uint8_t*>(out.data()) + at, record_bytes));
            } catch (RecordError& e) {
                e.within_element(std::size_t(i));
                e.within(file_name());
                throw;
            }
        }
        keep_before(-1);
        for (; kept != m_kept.cend(); ++kept)
            out.append(kept->bytes);
        return out;
    }

protected:
    // The entry for the record held in bytes, before it is decoded; none for an entry of
    // class Made, which the file makes.
    virtual std::shared_ptr<E> new_entry(QByteArrayView) const { return nullptr; }

    template <class K>
    std::shared_ptr<K> add_as(record_type record)
    {
        auto entry = std::make_shared<K>(std::move(record));
        m_entries.append(entry);
        return entry;
    }

    static std::uint16_t peek_u16(QByteArrayView bytes, qsizetype offset)
    {
        return std::uint16_t(std::uint8_t(bytes[offset]) | std::uint8_t(bytes[offset + 1]) << 8);
    }

    QList<std::shared_ptr<E>> m_entries;

private:
    // The entries of class Made read from one file, made in one allocation together with the
    // file's bytes, which they read their original bytes from; each keeps the block alive. The
    // next entry is made before it is decoded and taken once it decoded.
    class EntryBlock {
    public:
        EntryBlock(std::size_t capacity, const QByteArray& source)
            : m_entries(static_cast<Made*>(::operator new(sizeof(Made) * capacity, std::align_val_t(alignof(Made))))),
              m_capacity(capacity),
              m_source(source)
        {
        }
        EntryBlock(const EntryBlock&) = delete;
        EntryBlock& operator=(const EntryBlock&) = delete;
        ~EntryBlock()
        {
            for (std::size_t i = 0; i < m_made; ++i)
                m_entries[i].~Made();
            ::operator delete(m_entries, std::align_val_t(alignof(Made)));
        }

        Made* next()
        {
            if (m_made == m_taken) {
                Q_ASSERT(m_made < m_capacity);
                new (m_entries + m_made) Made(to_be_read);
                ++m_made;
            }
            return m_entries + m_taken;
        }
        void take() { ++m_taken; }
        const QByteArray& source() const { return m_source; }

    private:
        Made* m_entries;
        std::size_t m_capacity;
        QByteArray m_source;  // outlives the entries: they are destroyed first
        std::size_t m_made = 0;
        std::size_t m_taken = 0;
    };

    // Entries are written in place, in a list as long as the bytes hold records, and the list
    // is cut to those decoded.
    class Decoding final : public RecordFile::Decoding {
    public:
        Decoding(File& file, const QByteArray& bytes)
            : m_file(file), m_bytes(bytes), m_entries(bytes.size() / record_bytes), m_made(m_entries.data())
        {
        }

        void decode(qsizetype end) override
        {
            for (; end - m_offset >= record_bytes; m_offset += record_bytes) {
                const QByteArrayView record = QByteArrayView(m_bytes).sliced(m_offset, record_bytes);
                if (const qsizetype ahead = m_offset + prefetch_distance * record_bytes; ahead < end) {
                    __builtin_prefetch(m_bytes.constData() + ahead);
                    __builtin_prefetch(m_bytes.constData() + std::min(ahead + 63, end - 1));
                }
                if (is_zeros(record)) {
                    ++m_zeros;
                    continue;
                }
                std::shared_ptr<E> entry = m_file.new_entry(record);
                const bool in_block = !entry;
                if (in_block) {
                    if (!m_block)
                        m_block = std::make_shared<EntryBlock>(std::size_t(m_entries.size()), m_bytes);
                    entry = std::shared_ptr<E>(m_block, m_block->next());
                }
                try {
                    if (in_block) {
                        entry->decode_held(m_block->source(), m_offset);
                        m_block->take();
                    } else {
                        entry->decode(m_bytes, m_offset);
                    }
                    *m_made++ = std::move(entry);
                } catch (const DecodeError& e) {
                    m_kept.append(kept_bytes(m_offset, record, e.message(), false));
                }
            }
        }

        void take() override
        {
            m_entries.resize(m_made - m_entries.constData());
            const QByteArrayView tail = QByteArrayView(m_bytes).sliced(m_offset);
            const bool zero_tail = !tail.isEmpty() && is_zeros(tail);
            if (!tail.isEmpty() && !zero_tail)
                m_kept.append(kept_bytes(m_offset, tail, QStringLiteral("shorter than a record"), true));
            m_file.log_left(m_kept, m_zeros, zero_tail ? tail.size() : 0);
            m_file.m_zeros_only = !m_bytes.isEmpty() && m_entries.isEmpty() && m_kept.isEmpty() &&
                                  (zero_tail || tail.isEmpty());
            m_file.m_entries = std::move(m_entries);
            m_file.m_kept = std::move(m_kept);
            m_file.m_zero_records = m_zeros;
        }

    private:
        File& m_file;
        const QByteArray& m_bytes;
        QList<std::shared_ptr<E>> m_entries;
        std::shared_ptr<E>* m_made;
        QList<KeptBytes> m_kept;
        std::shared_ptr<EntryBlock> m_block;
        qsizetype m_zeros = 0;
        qsizetype m_offset = 0;
    };
};

// A file name fixed at compile time.
template <std::size_t N>
struct FileName {
    char text[N];
    constexpr FileName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// A record file with its own default name.
template <class E, FileName Name, class Made = E>
class NamedFile : public File<E, Made> {
public:
    static constexpr const char* default_name = Name.text;

    explicit NamedFile(const QString& folder_path, const QString& file_name = QString(), WriteSeams seams = {})
        : File<E, Made>(folder_path, QLatin1String(default_name), file_name, std::move(seams))
    {
    }
};

using GlobalSettings = NamedFile<GlobalSettingsEntry, "GLOBALS.DAT">;
using UserSettings = NamedFile<UserSettingsEntry, "USER.DAT">;
using SpecTemplates = NamedFile<SpecTemplateEntry, "TMEASUR.DAT">;
// Declared for completeness: the handler neither reads nor writes the sensor file.
using Sensors = NamedFile<SensorEntry, "PICKUPS.DAT">;
using Balancing = NamedFile<BalancingEntry, "BALANCE.DAT">;
using Points = NamedFile<PointEntry, "POINTS.DAT">;
using Fields = NamedFile<FieldEntry, "FIELDS.DAT">;
using Diagrams = NamedFile<DiagramEntry, "DIAGRAMM.DAT">;
using Routes = NamedFile<RouteEntry, "ROUTES.DAT">;
using SpecRouteLinks = NamedFile<SpecRouteLinkEntry, "ROUTEMES.DAT">;
using CaptureSpecs = NamedFile<CaptureSpecEntry, "MEASURES.DAT">;
using ScalarData = NamedFile<ScalarDataEntry, "SCALARS.DAT">;
using ArrayData = NamedFile<ArrayDataEntry, "ARRAYS.DAT">;

// The units: a record with id dummy_unit_id reads as a DummyUnitEntry, every other one as a
// NormalUnitEntry. Records are added as one kind or the other, whatever their id.
class Units : public NamedFile<UnitEntry, "TRAINS.DAT", NormalUnitEntry> {
public:
    using NamedFile::NamedFile;

    std::shared_ptr<NormalUnitEntry> add_normal_container(unit_struct record)
    {
        return add_as<NormalUnitEntry>(std::move(record));
    }
    std::shared_ptr<DummyUnitEntry> add_dummy_container(unit_struct record)
    {
        return add_as<DummyUnitEntry>(std::move(record));
    }
    // A unit is added as one of the two kinds.
    std::shared_ptr<UnitEntry> add_container(unit_struct record) = delete;

protected:
    std::shared_ptr<UnitEntry> new_entry(QByteArrayView bytes) const override;
};

// The measurements: a record whose first parent id is dummy_unit_id reads as a
// DetachedInfoEntry, every other one as a NormalInfoEntry; a record added is a DataInfoEntry.
class DataInfo : public NamedFile<DataInfoEntry, "DATA.DAT", NormalInfoEntry> {
public:
    using NamedFile::NamedFile;

protected:
    std::shared_ptr<DataInfoEntry> new_entry(QByteArrayView bytes) const override;
};

}  // namespace tervalis::pellix
