#include "api/files/pellix/loader/staging.h"

#include "api/files/pellix/loader/files.h"
#include "utils/log.h"
#include "utils/sizetext.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tervalis::pellix {
namespace {

using Left = CollectorWriteError::Left;

const QLatin1String staged_extension(".TVS");
const QLatin1String manifest_file("TVUPLOAD.TVM");
const QByteArray manifest_head("TERVALIS STAGED FILES 1");
const QByteArray manifest_end("END");

QByteArray checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Size and checksum of a file's contents; a size of -1 for a file that is not there.
struct Contents {
    qint64 size = -1;
    QByteArray sum = QByteArrayLiteral("-");

    friend bool operator==(const Contents&, const Contents&) = default;
};

Contents contents_of(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return {};
    return {bytes->size(), checksum(*bytes)};
}

// A file of the staged set as the manifest lists it: its new contents and those it replaces.
struct Staged {
    QString staged;
    QString target;
    Contents now;
    Contents before;
};

QByteArray manifest_of(const QList<Staged>& files)
{
    QByteArray text = manifest_head + '\n';
    for (const Staged& file : files)
        text += file.staged.toUtf8() + '\t' + file.target.toUtf8() + '\t' + QByteArray::number(file.now.size) + '\t' +
                file.now.sum + '\t' + QByteArray::number(file.before.size) + '\t' + file.before.sum + '\n';
    return text + manifest_end + ' ' + QByteArray::number(files.size()) + '\n';
}

// A plain name in the folder: no path, nothing that leaves it.
bool plain_name(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The staged set a manifest lists, none when it is not whole or names anything but the staged
// files of record_names beside their own record files.
std::optional<QList<Staged>> parse_manifest(const QByteArray& text, const QStringList& record_names)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.takeFirst() != manifest_head || !lines.takeLast().isEmpty())
        return std::nullopt;
    const QByteArray end = lines.takeLast();
    if (end != manifest_end + ' ' + QByteArray::number(lines.size()))
        return std::nullopt;
    QList<Staged> files;
    const auto contents = [](const QByteArray& size, const QByteArray& sum, bool may_be_missing) {
        bool number = false;
        const Contents read{size.toLongLong(&number), sum};
        const bool missing = may_be_missing && read == Contents{};
        return number && (missing || (read.size >= 0 && read.sum.size() == 64)) ? std::optional(read) : std::nullopt;
    };
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 6)
            return std::nullopt;
        const QString target = QString::fromUtf8(fields[1]);
        const std::optional<Contents> now = contents(fields[2], fields[3], false);
        const std::optional<Contents> before = contents(fields[4], fields[5], true);
        const bool known = std::any_of(record_names.begin(), record_names.end(), [&](const QString& name) {
            return name.compare(target, Qt::CaseInsensitive) == 0;
        });
        if (!now || !before || !known || !plain_name(target) || QString::fromUtf8(fields[0]) != staged_name(target))
            return std::nullopt;
        files.append({staged_name(target), target, *now, *before});
    }
    return files;
}

// The bytes of a regular file, none when there is none. A file there that cannot be read fails
// with FileError: taken as missing, it would make a staged set look incomplete.
std::optional<QByteArray> read_whole(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    const auto unreadable = [&] {
        return FileError(QCoreApplication::translate("tervalis::pellix::CollectorFiles", "%1 cannot be read: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw unreadable();
    return bytes;
}

Contents contents_at(const QString& path)
{
    return contents_of(read_whole(path));
}

class Writer {
    Q_DECLARE_TR_FUNCTIONS(tervalis::pellix::CollectorFiles)

public:
    Writer(const QString& folder, const std::optional<DiskIdentity>& identity, const WriteSeams& seams)
        : m_folder(folder), m_identity(identity), m_seams(seams)
    {
    }

    void write(const QList<NewFile>& files, const std::function<void(qsizetype)>& staged)
    {
        if (!folder_is_read())
            throw gone(Left::AS_IT_WAS);
        // A file that already holds its new contents is left as it is.
        QList<NewFile> changed;
        QList<Staged> set;
        for (const NewFile& file : files) {
            const std::optional<QByteArray> current = read_whole(path(file.name));
            if (current != file.bytes) {
                changed.append(file);
                set.append({staged_name(file.name), file.name, contents_of(file.bytes), contents_of(current)});
            }
        }
        check_before_staging(changed);
        for (qsizetype i = 0, next = 0; i < files.size(); ++i) {
            if (next < changed.size() && changed[next].name == files[i].name) {
                stage(set[next].staged, files[i].name, changed[next].bytes);
                ++next;
            }
            if (staged)
                staged(i + 1);
        }
        if (set.isEmpty())
            return;
        stage(manifest_file, manifest_file, manifest_of(set));
        m_manifest_staged = true;
        if (const std::optional<QString> reason = sync_folder(m_folder))
            fail(write_failed(manifest_file, *reason));

        // From here on the manifest stands for the set: a stop leaves it for the next reading.
        for (qsizetype i = set.size() - 1; i >= 0; --i) {
            if (!folder_is_read())
                throw gone(Left::UNFINISHED);
            if (const std::optional<QString> reason = m_seams.move(path(set[i].staged), path(set[i].target))) {
                if (!folder_is_read())
                    throw gone(Left::UNFINISHED);
                throw CollectorWriteError(tr("%1 on the collector cannot be replaced: %2").arg(set[i].target, *reason),
                                          Left::UNFINISHED, false);
            }
        }
        finish(m_folder);
    }

    // After the last move: the moves on the device, then the manifest gone.
    static void finish(const QString& folder)
    {
        const auto warn = [&](const QString& reason) {
            log::warning(QCoreApplication::translate("Logging", "The collector's folder %1 cannot be synced: %2")
                             .arg(folder, reason));
        };
        if (const std::optional<QString> reason = sync_folder(folder))
            warn(*reason);
        if (QFile manifest(QDir(folder).filePath(manifest_file)); !manifest.remove())
            log::warning(QCoreApplication::translate("Logging", "%1 cannot be removed: %2")
                             .arg(manifest.fileName(), manifest.errorString()));
        if (const std::optional<QString> reason = sync_folder(folder))
            warn(*reason);
    }

private:
    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }

    bool folder_is_read() const { return m_identity && identity_of(m_folder) == m_identity; }

    CollectorWriteError gone(Left left) const
    {
        return CollectorWriteError(tr("The collector was removed during the upload (%1)").arg(m_folder), left, true);
    }

    QString write_failed(const QString& name, const QString& reason) const
    {
        return tr("%1 cannot be written to the collector: %2").arg(name, reason);
    }

    // Stops staging: the staged files leave the folder, when it is still the one read. A whole
    // manifest that stays (the folder gone, or the file not removable) stands for the staged set,
    // which the next reading then finishes.
    [[noreturn]] void fail(const QString& message)
    {
        if (!folder_is_read())
            throw gone(m_manifest_staged ? Left::UNFINISHED : Left::AS_IT_WAS);
        const auto remove = [&](const QString& name) {
            QFile file(path(name));
            if (!file.exists() || file.remove())
                return true;
            log::warning(QCoreApplication::translate("Logging", "%1 cannot be removed: %2")
                             .arg(file.fileName(), file.errorString()));
            return false;
        };
        // The manifest first: without it the next reading removes whatever staged file is left.
        if (m_made.contains(manifest_file) && !remove(manifest_file) && m_manifest_staged)
            throw CollectorWriteError(message, Left::UNFINISHED, false);
        for (const QString& name : m_made)
            if (name != manifest_file)
                remove(name);
        throw CollectorWriteError(message, Left::AS_IT_WAS, false);
    }

    // What can be known before the first write: the folder, a writable volume with room for every
    // staged file, and targets that can be replaced.
    void check_before_staging(const QList<NewFile>& files)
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
            if (!target.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                throw CollectorWriteError(
                    tr("%1 on the collector cannot be replaced: %2").arg(file.name, target.errorString()),
                    Left::AS_IT_WAS, false);
        }
        if (!space)
            return;
        const auto room = [&](qint64 size) { return (size + space->block - 1) / space->block * space->block; };
        qint64 needed = room(manifest_of({}).size() + 128 * files.size());
        for (const NewFile& file : files)
            needed += room(file.bytes.size());
        if (needed > space->available) {
            const auto [needed_text, free_text] = size_texts(needed, space->available);
            throw CollectorWriteError(
                tr("Not enough free space on %1: %2 needed, %3 free").arg(m_folder, needed_text, free_text),
                Left::AS_IT_WAS, false);
        }
    }

    void stage(const QString& name, const QString& shown, const QByteArray& bytes)
    {
        if (!folder_is_read())
            throw gone(Left::AS_IT_WAS);
        const QString at = path(name);
        m_made.append(name);
        std::unique_ptr<QFile> file = m_seams.open(at);
        const auto failed = [&](const QString& reason) {
            file.reset();
            fail(write_failed(shown, reason));
        };
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            failed(file->errorString());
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
            fail(write_failed(shown, tr("the file opened is not the one in the collector's folder")));
        }
        if (file->write(bytes) != bytes.size())
            failed(file->errorString());
        if (const std::optional<QString> reason = sync_file(*file))
            failed(*reason);
        file->close();
        if (file->error() != QFileDevice::NoError)
            failed(file->errorString());
    }

    QString m_folder;
    std::optional<DiskIdentity> m_identity;
    const WriteSeams& m_seams;
    QStringList m_made;
    bool m_manifest_staged = false;
};

class StoppedWrite {
    Q_DECLARE_TR_FUNCTIONS(tervalis::pellix::CollectorFiles)

public:
    static std::optional<QString> finish(const QString& folder, const QStringList& record_names,
                                         const WriteSeams& seams)
    {
        const QDir dir(folder);
        const detail::FolderListing listing(folder);
        const auto present_as = [&](const QString& name) -> std::optional<QString> {
            if (const std::optional<QFileInfo> file = listing.find(name))
                return file->fileName();
            return std::nullopt;
        };
        QStringList strays;
        for (const QString& name : record_names)
            if (const std::optional<QString> file = present_as(staged_name(name)))
                strays.append(*file);
        const std::optional<QString> manifest = present_as(manifest_file);
        if (!manifest && strays.isEmpty())
            return std::nullopt;

        const auto remove = [&](const QString& name) {
            if (QFile file(dir.filePath(name)); file.exists() && !file.remove())
                throw FileError(tr("%1 cannot be removed: %2").arg(file.fileName(), file.errorString()));
        };
        if (manifest) {
            const std::optional<QByteArray> text = read_whole(dir.filePath(*manifest));
            const std::optional<QList<Staged>> set = text ? parse_manifest(*text, record_names) : std::nullopt;
            if (set && whole(dir, *set)) {
                for (qsizetype i = set->size() - 1; i >= 0; --i) {
                    const Staged& file = (*set)[i];
                    if (!QFileInfo::exists(dir.filePath(file.staged)))
                        continue;
                    if (const std::optional<QString> reason =
                            seams.move(dir.filePath(file.staged), dir.filePath(file.target)))
                        throw FileError(tr("%1 cannot be put in place: %2").arg(dir.filePath(file.target), *reason));
                }
                Writer::finish(folder);
                for (const QString& name : strays)
                    if (QFileInfo::exists(dir.filePath(name)))
                        remove(name);
                return logged(tr("The upload stopped on %1 was finished: its %n file(s) are in place", "",
                                 int(set->size()))
                                  .arg(folder));
            }
        }
        for (const QString& name : strays)
            remove(name);
        if (manifest)
            remove(*manifest);
        sync_folder(folder);
        return logged(manifest ? tr("The upload stopped on %1 could not be finished: its staged files were "
                                    "incomplete and are removed")
                                     .arg(folder)
                               : tr("Files left on %1 by a failed upload are removed").arg(folder));
    }

private:
    // Every file of the set staged and checking out over a target nothing changed since, or
    // already moved and checking out in place.
    static bool whole(const QDir& dir, const QList<Staged>& set)
    {
        return std::all_of(set.begin(), set.end(), [&](const Staged& file) {
            const QString staged = dir.filePath(file.staged);
            const Contents target = contents_at(dir.filePath(file.target));
            if (QFileInfo::exists(staged))
                return contents_at(staged) == file.now && target == file.before;
            return target == file.now;
        });
    }

    static QString logged(const QString& line)
    {
        log::warning(line);
        return line;
    }
};

}  // namespace

OpenForWrite default_open_for_write()
{
    return [](const QString& path) { return std::make_unique<QFile>(path); };
}

MoveFile default_move_file()
{
    return [](const QString& from, const QString& to) -> std::optional<QString> {
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                                error);
        if (error)
            return QString::fromLocal8Bit(error.message());
        return std::nullopt;
    };
}

QString staged_name(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName().toUpper() + staged_extension;
}

QString manifest_name()
{
    return manifest_file;
}

void write_files(const QString& folder, const std::optional<DiskIdentity>& identity, const QList<NewFile>& files,
                 const WriteSeams& seams, const std::function<void(qsizetype staged)>& staged)
{
    Writer(folder, identity, seams).write(files, staged);
}

std::optional<QString> finish_stopped_write(const QString& folder, const QStringList& record_names,
                                            const WriteSeams& seams)
{
    return StoppedWrite::finish(folder, record_names, seams);
}

}  // namespace tervalis::pellix
