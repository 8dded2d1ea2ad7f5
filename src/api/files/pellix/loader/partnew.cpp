/*
 * Turns a list of databases into framed text and back, and keeps that text in the folder. On
 * reading, body_of checks the line count and checksum before parse checks each line. A failure in
 * either gives an empty list with damaged set, so callers must look at damaged before taking an
 * empty list to mean none.
 */
#include "api/files/pellix/loader/partnew.h"

#include "api/files/pellix/loader/files.h"
#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/manifest.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>

#include <set>

namespace tervalis::pellix::detail {
namespace {

const QByteArray part_new_head("TERVALIS PART NEW 1");
const QByteArray database_tag("DATABASE");

// The note's databases, none when a line is not one of a database made in a project, or one is
// named twice.
std::optional<QList<PartNewDatabase>> parse(const QList<QByteArray>& lines)
{
    QList<PartNewDatabase> all;
    std::set<std::uint64_t> glids;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3 || fields[0] != database_tag)
            return std::nullopt;
        bool number = false;
        const std::uint64_t glid = fields[1].toULongLong(&number);
        // The top bit must be clear, so 9223372036854775808 fails the whole note, as does a glid
        // that insert finds already there.
        if (!number || (glid >> 63) != 0 || !glids.insert(glid).second)
            return std::nullopt;
        all.append({glid, QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2]))});
    }
    return all;
}

}  // namespace

QByteArray part_new_text(const QList<PartNewDatabase>& databases)
{
    QByteArray lines;
    // Percent-encoding turns a tab in a name into %09, which keeps each line at the three fields
    // parse requires.
    for (const PartNewDatabase& database : databases)
        lines += database_tag + '\t' + QByteArray::number(database.glid) + '\t' +
                 database.name.toUtf8().toPercentEncoding() + '\n';
    return framed(part_new_head, lines, databases.size());
}

NotedPartNew read_part_new(const QString& folder, const FolderListing& listing, const WriteSeams& seams)
{
    const std::optional<QString> name = name_in(listing, part_new_file);
    if (!name)
        return {};
    const QString path = QDir(folder).filePath(*name);
    const std::optional<QByteArray> text = read_whole(path, seams);
    // Counts as no note rather than a damaged one.
    if (!text)
        return {};
    // With no heads given as unchecked, a note whose end line holds only a count is refused.
    if (const std::optional<QList<QByteArray>> lines = body_of(*text, {}, {part_new_head}))
        if (std::optional<QList<PartNewDatabase>> databases = parse(*lines))
            return {*databases, false};
    log::warning(QCoreApplication::translate("Logging", "%1 is damaged").arg(QDir::toNativeSeparators(path)));
    return {{}, true};
}

void write_part_new(const QString& folder, const QList<PartNewDatabase>& databases, const WriteSeams& seams)
{
    // An empty list must become empty bytes here, since part_new_text would still give it a head
    // and an end line.
    write_note(folder, part_new_file, new_part_new_file, databases.isEmpty() ? QByteArray() : part_new_text(databases),
               seams);
}

}  // namespace tervalis::pellix::detail
