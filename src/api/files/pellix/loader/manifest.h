#pragma once

// The list of a staged set (the manifest): a head, a line naming every file of the set, the line
// of the upload's database, a line per file (its staged and target names, the size and checksum of
// its new contents and of those they replace), a line of what the collector keeps of the new
// contents of each file whose fields it writes, the capture specifications to lock, and an end line
// that counts the lines between. The folder's list of locks is written in its lock lines.

#include "api/files/pellix/loader/stagingtypes.h"
#include "api/files/pellix/loader/stoppedplan.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tervalis::pellix::detail {

inline const QLatin1String manifest_file("TVUPLOAD.TVM");
// The list of an upload written over what a stop left, on its way to the manifest's name.
inline const QLatin1String new_manifest_file("TVUPLOAD.TVN");
// The head of a list's end line, which the count of its lines follows.
inline const QByteArray manifest_end("END");

// The size and checksum of a file's contents as a list has them: a size of -1 for a file that is
// not there.
struct Listed {
    qint64 size = -1;
    QByteArray sum = QByteArrayLiteral("-");

    friend bool operator==(const Listed&, const Listed&) = default;
};

Listed listed(const std::optional<QByteArray>& bytes);
std::optional<stopped::Contents> contents_of(const Listed& listed);

// A file of the staged set as the manifest lists it: its new contents and those it replaces, and,
// of a file whose fields the collector writes, what it keeps of the new contents (none in lists of
// the forms before it). The file it replaces is kept under its replaced name until the whole set is
// in place.
struct Staged {
    QString staged;
    QString target;
    Listed now;
    Listed before;
    std::optional<HeldByCollector> held = std::nullopt;

    QString replaced() const { return replaced_name(target); }
};

// The lines of an upload's locks: its database, then one line per capture specification.
QByteArray lines_of(const UploadLocks& locks);
qsizetype line_count(const UploadLocks& locks);
// The uploads' locks that lock lines give, none when a line is not one.
std::optional<QList<UploadLocks>> parse_locks(const QList<QByteArray>& lines);

// The database's line first, then the files the upload makes new, the other files, and the
// capture specifications to lock.
QByteArray manifest_of(const QList<Staged>& files, const std::optional<UploadLocks>& locks, bool over_part_new = false);

// The text of a file of the program's own: its head, the lines (each ending in a newline), and an
// end line that counts them and holds the checksum of everything before it.
QByteArray framed(const QByteArray& head, const QByteArray& lines, qsizetype count);
// The lines between a file's head and its end line, none when the file is not whole: of a head of
// checked, its end line's checksum must be that of the text before it; of one of heads (a form
// written before files had one), its end line holds the count alone.
std::optional<QList<QByteArray>> body_of(const QByteArray& text, const QList<QByteArray>& heads,
                                         const QList<QByteArray>& checked = {});

// What a manifest lists: the staged set and, from an upload, what it locks.
struct Manifest {
    stopped::FolderState::List kind = stopped::FolderState::List::WHOLE;
    // Whether it is of an upload written over a set a stop before it left part new.
    bool over_part_new = false;
    QList<Staged> files;  // of a damaged list, those of its whole lines
    // The names of every file of the set, as the list's line after its head gives them; none where
    // the list has no such line, or it is lost.
    QStringList set;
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

// The manifest in text: whole when it is whole and names nothing but the staged files of
// record_names beside their own record files; else what is left of it, each of its whole lines
// that reads but one whose file another line names too, and the line of the upload's database.
Manifest manifest_in(const QByteArray& text, const QStringList& record_names);

// Whether name is one a list set aside takes ("TVUPL001.TVM").
bool is_set_aside_name(const QString& name);

}  // namespace tervalis::pellix::detail
