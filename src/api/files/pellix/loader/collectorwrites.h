#pragma once

// What the collector itself may write into its record files while it is used between two readings
// of its folder. It writes its settings (GLOBALS.DAT, USER.DAT, TMEASUR.DAT), its balancing jobs
// (BALANCE.DAT), the counts, statuses and last values of its measurement slots (the units, points,
// routes, route links and capture specifications that hold them), and appends the measurements it
// takes (DATA.DAT, SCALARS.DAT, ARRAYS.DAT); it writes no diagram or diagram field. In a file whose
// fields it writes it keeps every record in its place: their count, and their keys (database, place
// and id), and it changes only the fields that are its own. So a file it could not have made from
// the one it was given (an older version, another collector's, one cut or grown, one of another
// database, one of zeros) is not its write: whoever made it, the program does not take it as the
// collector's.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tervalis::pellix {

// How the collector writes a record file of its folder.
struct CollectorWrites {
    enum class How {
        NONE,     // it never writes the file
        FIELDS,   // it writes its own fields of the records there: their count and keys stay
        APPENDS,  // it appends records: those there stay as they are
    };
    How how = How::NONE;
    qsizetype record_length = 0;
    // Of FIELDS: a mask of a record's bytes, not zero where the collector may write.
    QByteArray fields;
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

}  // namespace tervalis::pellix
