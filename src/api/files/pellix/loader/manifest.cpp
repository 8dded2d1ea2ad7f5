#include "api/files/pellix/loader/manifest.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>

namespace tervalis::pellix::detail {
namespace {

// Manifests of the first version name no capture specifications to lock. Up to the second, each
// target was moved aside to its replaced name before its staged file took its place; since the
// third it is copied there while staging, and its staged file replaces it in one move. The
// fourth names the database first and the files an upload makes new before the others, so that
// a list cut short still tells them. The fifth is the fourth of an upload written over a set that a
// stop before it left part new. The sixth and seventh are the fourth and fifth with a line after
// the head that names every file of the set, so that a list cut short still tells which files it
// does not check. The eighth and ninth are the sixth and seventh with a checksum of the whole text
// in the end line. The tenth and eleventh are the eighth and ninth with a line of what the collector
// keeps of the new contents of each file whose fields it writes.
const QByteArray manifest_head_1("TERVALIS STAGED FILES 1");
const QByteArray manifest_head_2("TERVALIS STAGED FILES 2");
const QByteArray manifest_head_3("TERVALIS STAGED FILES 3");
const QByteArray manifest_head("TERVALIS STAGED FILES 4");
const QByteArray manifest_head_over("TERVALIS STAGED FILES 5");
const QByteArray manifest_head_named("TERVALIS STAGED FILES 6");
const QByteArray manifest_head_over_named("TERVALIS STAGED FILES 7");
const QByteArray manifest_head_checked("TERVALIS STAGED FILES 8");
const QByteArray manifest_head_over_checked("TERVALIS STAGED FILES 9");
const QByteArray manifest_head_kept("TERVALIS STAGED FILES 10");
const QByteArray manifest_head_over_kept("TERVALIS STAGED FILES 11");
const QByteArray set_tag("SET");
const QByteArray lock_tag("LOCK");
const QByteArray lock_all_tag("LOCKALL");
const QByteArray spec_tag("SPEC");
const QByteArray keeps_tag("KEEPS");

// The names a set line gives; none when the line is not one.
std::optional<QStringList> set_of(const QByteArray& line, const QStringList& record_names)
{
    QList<QByteArray> fields = line.split('\t');
    if (fields.takeFirst() != set_tag)
        return std::nullopt;
    QStringList names;
    for (const QByteArray& field : std::as_const(fields)) {
        const QString name = QString::fromUtf8(field);
        if (!record_names.contains(name, Qt::CaseInsensitive) || names.contains(name, Qt::CaseInsensitive))
            return std::nullopt;
        names.append(name);
    }
    return names;
}

// Whether a list's head is of an upload written over a set left part new, and one that names the
// set after it.
bool is_over_head(const QByteArray& head)
{
    return head == manifest_head_over || head == manifest_head_over_named || head == manifest_head_over_checked ||
           head == manifest_head_over_kept;
}

bool is_named_head(const QByteArray& head)
{
    return head == manifest_head_named || head == manifest_head_over_named || head == manifest_head_checked ||
           head == manifest_head_over_checked || head == manifest_head_kept || head == manifest_head_over_kept;
}

// Whether a list's head is of the form that says what the collector keeps of each file.
bool is_kept_head(const QByteArray& head)
{
    return head == manifest_head_kept || head == manifest_head_over_kept;
}

// A checksum as a list writes one: 64 hexadecimal digits in lower case.
bool is_sum(const QByteArray& sum)
{
    return sum.size() == 64 &&
           std::all_of(sum.begin(), sum.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// What a line of what the collector keeps says, of which file; none where it is not one.
std::optional<std::pair<QString, HeldByCollector>> kept_of(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 4 || fields[0] != keeps_tag || !is_sum(fields[2]) || !is_sum(fields[3]))
        return std::nullopt;
    return std::pair{QString::fromUtf8(fields[1]), HeldByCollector{fields[2], fields[3]}};
}

bool is_lock_line(const QByteArray& line)
{
    return line.startsWith(lock_tag + '\t') || line.startsWith(lock_all_tag + '\t') || line.startsWith(spec_tag + '\t');
}

QByteArray file_line(const Staged& file)
{
    return file.staged.toUtf8() + '\t' + file.target.toUtf8() + '\t' + QByteArray::number(file.now.size) + '\t' +
           file.now.sum + '\t' + QByteArray::number(file.before.size) + '\t' + file.before.sum + '\n';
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

// The manifest in text, when it is whole and names nothing but the staged files of record_names
// beside their own record files.
std::optional<Manifest> whole_manifest(const QByteArray& text, const QStringList& record_names)
{
    std::optional<QList<QByteArray>> lines =
        body_of(text,
                {manifest_head_named, manifest_head_over_named, manifest_head, manifest_head_over, manifest_head_3,
                 manifest_head_2, manifest_head_1},
                {manifest_head_checked, manifest_head_over_checked, manifest_head_kept, manifest_head_over_kept});
    if (!lines)
        return std::nullopt;
    const QByteArray head = text.left(text.indexOf('\n'));
    const bool with_locks = head != manifest_head_1;
    Manifest manifest;
    manifest.over_part_new = is_over_head(head);
    if (is_named_head(head)) {
        const std::optional<QStringList> set =
            lines->isEmpty() ? std::nullopt : set_of(lines->takeFirst(), record_names);
        if (!set)
            return std::nullopt;
        manifest.set = *set;
    }
    QList<QByteArray> lock_lines;
    bool kept = false;
    for (const QByteArray& line : std::as_const(*lines)) {
        if (with_locks && is_lock_line(line)) {
            lock_lines.append(line);
            continue;
        }
        // The capture specifications follow the files and what the collector keeps of them, which
        // follows the files.
        const bool after_specs = !lock_lines.isEmpty() && lock_lines.last().startsWith(spec_tag);
        if (is_kept_head(head) && line.startsWith(keeps_tag + '\t')) {
            const std::optional<std::pair<QString, HeldByCollector>> held = kept_of(line);
            Staged* file = nullptr;
            for (Staged& staged : manifest.files)
                if (held && staged.target == held->first)
                    file = &staged;
            if (!file || file->held || after_specs)
                return std::nullopt;
            file->held = held->second;
            kept = true;
            continue;
        }
        const std::optional<Staged> file = staged_of(line, record_names);
        if (!file || after_specs || kept || manifest.file(file->target))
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
    manifest.kind = stopped::FolderState::List::DAMAGED;
    QList<QByteArray> lines = text.split('\n');
    // The head, and what follows the last line's end.
    lines.removeLast();
    const QByteArray head = lines.isEmpty() ? QByteArray() : lines.takeFirst();
    manifest.over_part_new = is_over_head(head);
    if (is_named_head(head) && !lines.isEmpty())
        if (const std::optional<QStringList> set = set_of(lines.first(), record_names))
            manifest.set = *set;
    QStringList twice;
    QList<std::pair<QString, HeldByCollector>> kept;
    for (const QByteArray& line : std::as_const(lines)) {
        if (is_kept_head(head) && line.startsWith(keeps_tag + '\t')) {
            if (const std::optional<std::pair<QString, HeldByCollector>> held = kept_of(line))
                kept.append(*held);
        } else if (line.startsWith(lock_tag + '\t')) {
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
    // What the collector keeps of a file, where one whole line alone says it.
    for (Staged& file : manifest.files) {
        const auto of_file = [&](const std::pair<QString, HeldByCollector>& held) { return held.first == file.target; };
        if (std::count_if(kept.begin(), kept.end(), of_file) == 1)
            file.held = std::find_if(kept.begin(), kept.end(), of_file)->second;
    }
    return manifest;
}

}  // namespace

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

QByteArray manifest_of(const QList<Staged>& files, const std::optional<UploadLocks>& locks, bool over_part_new)
{
    QByteArray text = set_tag;
    for (const bool made_new : {true, false})
        for (const Staged& file : files)
            if ((file.before.size < 0) == made_new)
                text += '\t' + file.target.toUtf8();
    text += '\n';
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
    qsizetype kept = 0;
    for (const bool made_new : {true, false})
        for (const Staged& file : files)
            if ((file.before.size < 0) == made_new && file.held) {
                text += keeps_tag + '\t' + file.target.toUtf8() + '\t' + file.held->keys + '\t' + file.held->fixed +
                        '\n';
                ++kept;
            }
    text += specs;
    const qsizetype lines = 1 + files.size() + kept + (locks ? line_count(*locks) : 0);
    return framed(over_part_new ? manifest_head_over_kept : manifest_head_kept, text, lines);
}

QByteArray framed(const QByteArray& head, const QByteArray& lines, qsizetype count)
{
    const QByteArray text = head + '\n' + lines;
    return text + manifest_end + ' ' + QByteArray::number(count) + ' ' +
           QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + '\n';
}

std::optional<QList<QByteArray>> body_of(const QByteArray& text, const QList<QByteArray>& heads,
                                         const QList<QByteArray>& checked)
{
    // The end line, which follows the last newline but one.
    if (!text.endsWith('\n'))
        return std::nullopt;
    const qsizetype end_at = text.lastIndexOf('\n', text.size() - 2) + 1;
    if (end_at <= 0)
        return std::nullopt;
    QList<QByteArray> lines = text.left(end_at).split('\n');
    lines.removeLast();
    if (lines.isEmpty())
        return std::nullopt;
    const QByteArray head = lines.takeFirst();
    const QByteArray end = text.mid(end_at, text.size() - end_at - 1);
    const QByteArray counted = manifest_end + ' ' + QByteArray::number(lines.size());
    if (checked.contains(head)) {
        if (end != counted + ' ' + QCryptographicHash::hash(text.left(end_at), QCryptographicHash::Sha256).toHex())
            return std::nullopt;
    } else if (!heads.contains(head) || end != counted) {
        return std::nullopt;
    }
    return lines;
}

Manifest manifest_in(const QByteArray& text, const QStringList& record_names)
{
    if (std::optional<Manifest> whole = whole_manifest(text, record_names))
        return *whole;
    return damaged_manifest(text, record_names);
}

bool is_set_aside_name(const QString& name)
{
    static const QRegularExpression aside(QStringLiteral("^TVUPL[0-9]{3}\\.TVM$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return aside.match(name).hasMatch();
}

}  // namespace tervalis::pellix::detail
