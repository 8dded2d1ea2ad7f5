#pragma once

// What the collector itself may write into its record files while it is used between two readings
// of its folder, and the one question every reading asks of a record file that holds neither a
// version it knows nor what it left: could the collector have made these bytes from the version it
// was given?
//
// It writes its settings (GLOBALS.DAT, USER.DAT, TMEASUR.DAT), its balancing jobs (BALANCE.DAT),
// the counts, statuses and last values of its measurement slots (the units, points, routes, route
// links and capture specifications that hold them), and appends the measurements it takes
// (DATA.DAT, SCALARS.DAT, ARRAYS.DAT); it writes no diagram or diagram field. In a file whose
// fields it writes it keeps every record in its place, with its keys (database, place and id), and
// changes only the fields that are its own; after them it may append records of its own: those of
// the databases made on it (a glid with its top bit set), each of which it makes with its record in
// GLOBALS.DAT, and, in TRAINS.DAT, the holder of a database's free measurements (the unit 65534),
// which it makes the first time a free measurement is taken in a database it holds that has none.
// So a file it could not have made from the one it was given
// (an older version, another collector's, one cut, one of another database, one of zeros, one
// grown by records of a project's database) is not its write: whoever made it, the program does
// not take it as the collector's.

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tervalis::pellix {

// How the collector writes a record file of its folder.
struct CollectorWrites {
    enum class How {
        NONE,     // it never writes the file
        FIELDS,   // it writes its own fields of the records there, and may append records of its own
        APPENDS,  // it appends records: those there stay as they are
    };
    How how = How::NONE;
    qsizetype record_length = 0;
    // Of FIELDS: a mask of a record's bytes, not zero where the collector may write.
    QByteArray fields;
    // Of FIELDS: whether it appends the holder of a database's free measurements where there is
    // none.
    bool holders = false;
    // Of FIELDS: whether the records it appends make the databases they name (the settings file).
    bool makes_databases = false;
};

// What the collector writes of the record file of that name, matched without regard to case; NONE
// for a name that is not one of its record files.
CollectorWrites collector_writes(const QString& file_name);

// Of bytes that are whole records of a kind whose fields the collector writes: the checksums of
// every record's keys, and of every byte of every record that the collector does not write (keys
// included), each 64 hexadecimal digits.
struct HeldByCollector {
    QByteArray keys;
    QByteArray fixed;

    friend bool operator==(const HeldByCollector&, const HeldByCollector&) = default;
};
// None where the kind is not one whose fields the collector writes, or bytes are not whole records.
std::optional<HeldByCollector> held_by_collector(const CollectorWrites& writes, const QByteArray& bytes);

// A version of a record file that a reading knows the collector was given: its size and checksum
// (64 hexadecimal digits), and, of a file whose fields the collector writes, what the collector
// keeps of it, where that is known.
struct GivenVersion {
    qint64 size = 0;
    QByteArray sum;
    std::optional<HeldByCollector> held;
};
// The version of those bytes.
GivenVersion given_version(const CollectorWrites& writes, const QByteArray& bytes);

// Why bytes are not what the collector could have made of a version of its file that it was given.
struct NotMade {
    enum class Why {
        NEVER,      // it never writes the file
        ZEROS,      // they hold zero bytes only
        NOT_WHOLE,  // they are not whole records of the file's kind, each of which reads
        FEWER,      // they hold fewer records than the version given: it removes none
        PREFIX,     // of a file it appends to: they do not begin with the version given
        KEYS,       // other records stand in the places of the version given
        FIXED,      // fields it never writes changed
        ADDED,      // records after those given that it does not make
        UNTOLD,     // what it keeps of the version given is not known
    };
    Why why = Why::NEVER;
    // The count of records the bytes hold, and the version given.
    qsizetype records = 0;
    qsizetype given = 0;

    friend bool operator==(const NotMade&, const NotMade&) = default;
};

// The databases (glids) of the records of bytes of a record file, as it writes the file; of bytes
// that are not whole records, those of the whole records they begin with. Of its settings file
// (GLOBALS.DAT), the databases it holds or made.
QSet<std::uint64_t> record_databases(const CollectorWrites& writes, const QByteArray& bytes);

// The one question: could the collector have made bytes, as it writes the file (writes), from the
// version given? None where it could, or they are that version; why not otherwise. reads_whole
// tells whether bytes are whole records of the file's kind, each of which reads. databases are
// those its settings file holds records of (record_databases of GLOBALS.DAT): a record it appends of a
// database made on it is its own only where that database is one of them, a holder of free
// measurements only where it is, or the version given holds a unit of it.
std::optional<NotMade> not_made_by_collector(const CollectorWrites& writes,
                                             const std::function<bool(const QByteArray& bytes)>& reads_whole,
                                             const GivenVersion& given, const QByteArray& bytes,
                                             const QSet<std::uint64_t>& databases);

// Of bytes an upload moved in over a version of the file it read (copy), where no list tells what
// it put in place: why they are neither what it put there nor the collector's change of it, as
// what is left tells. An upload removes no record of the files it writes but the fields of the
// diagrams and the links of the routes it writes (removes, of FIELDS.DAT and ROUTEMES.DAT), and
// writes records of the databases the folder holds only (databases): they hold fewer records than
// the copy, or other records (by their keys) in its places, or, of those two files, none of its
// records, or records of another database. None where they may be. reads_whole is as of
// not_made_by_collector.
std::optional<NotMade> not_put_by_upload(const CollectorWrites& writes,
                                         const std::function<bool(const QByteArray& bytes)>& reads_whole,
                                         const QByteArray& copy, bool removes, const QByteArray& bytes,
                                         const QSet<std::uint64_t>& databases);

}  // namespace tervalis::pellix
