#pragma once

// Helpers of the tests of a collector folder's staging and of the reading of what a stop left:
// folders that can be pulled away, uploads changed and saved, seams that pull or fail a step.

#include "loader_testing.h"

#include "support/logcapture.h"

#include <map>
#include <memory>

namespace tervalis::pellix::testing {

using Contents = std::map<QString, QByteArray>;

// Writes half of what it is given and then fails, like a volume that is pulled out or full.
class FailingFile : public QFile {
public:
    using QFile::QFile;

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        QFile::writeData(data, len / 2);
        setErrorString(QStringLiteral("injected failure"));
        return -1;
    }
};

// The files a stopped save leaves.
inline QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.TVS"), QStringLiteral("*.TVR"), QStringLiteral("*.TVA"),
                                   QStringLiteral("*.TVB"), QStringLiteral("*.TVM"), QStringLiteral("*.TVN")},
                                  QDir::Files);
}

// The names of the files that two folders do not hold alike.
inline QStringList differing(const Contents& a, const Contents& b)
{
    QStringList names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            names.append(name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            names.append(name);
    return names;
}

// Changes a record in each of the files an upload saves, each round otherwise.
// Without the diagram (of a picture's 374 KB), the set is of seven files.
inline void change(PellixHandler& handler, int round = 0, bool diagram = true)
{
    handler.global_settings.entries()[0]->container().no_tl = std::uint8_t(7 + round);
    handler.units.entries()[0]->container().nopt = std::uint16_t(9 + round);
    handler.points.entries()[0]->container().ident = QStringLiteral("ИЗМ%1").arg(round);
    if (diagram)
        handler.diagrams.entries()[0]->set_value("ident", Value(QStringLiteral("СХЕМА-%1").arg(9 + round)));
    handler.fields.entries()[0]->set_value("header.number", Value(77 + round));
    handler.routes.entries()[0]->container().noms = std::uint16_t(3 + round);
    handler.spec_route_links.entries()[0]->set_value("header.number", Value(77 + round));
    // A collector may have no capture specifications yet.
    if (!handler.capture_specs.entries().isEmpty())
        handler.capture_specs.entries()[0]->container().level1 = 1.0f + float(round);
    else {
        // A record names its database: one that names none does not read as whole.
        capture_spec_struct spec;
        spec.header = fixture::header(fixture::project_glid, 1, {1, 1});
        handler.capture_specs.add_container(spec);
    }
}

// The folder as a complete save of the upload's files leaves it.
inline Contents saved(const Contents& before, PellixHandler& handler)
{
    Contents after = before;
    for (RecordFile* file : upload_files(handler))
        after[file->name_in_folder()] = file->encode();
    return after;
}

inline QStringList upload_names(PellixHandler& handler)
{
    QStringList names;
    for (RecordFile* file : upload_files(handler))
        names.append(file->name_in_folder());
    return names;
}

// A collector folder that can be taken away, as its volume is: mount holds the collector's
// files, and away is where they are once it was removed.
struct RemovableFolder {
    explicit RemovableFolder(const fixture::Options& options = {})
    {
        EXPECT_TRUE(QDir().mkpath(mount));
        fixture::write_folder(mount, options);
        before = Folder::contents_of(mount);
    }
    void remove() const { EXPECT_TRUE(QDir().rename(mount, away)); }

    QTemporaryDir base;
    QString mount = QDir(base.path()).filePath(QStringLiteral("c"));
    QString away = QDir(base.path()).filePath(QStringLiteral("away"));
    Contents before;
};

// A file whose first write puts half its bytes on the device, then its volume is pulled out: a
// file cut while written.
class CutByRemoval : public QFile {
public:
    CutByRemoval(const QString& path, const RemovableFolder& folder) : QFile(path), folder_(folder) {}

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        QFile::writeData(data, len / 2);
        QFile::flush();
        folder_.remove();
        setErrorString(QStringLiteral("No such device"));
        return -1;
    }

private:
    const RemovableFolder& folder_;
};

// Pulls the volume at the n-th write step of the collector's files (from 1): a file opened for
// writing, a move or a folder sync; it and every step after it meet a folder that is gone.
// steps counts the steps taken.
inline WriteSeams pulled_at_step(int n, const RemovableFolder& folder, const std::shared_ptr<int>& steps)
{
    const auto step = [=, &folder] {
        if (++*steps == n)
            folder.remove();
    };
    WriteSeams seams;
    seams.open = [=](const QString& path) {
        step();
        return std::make_unique<QFile>(path);
    };
    seams.move = [=](const QString& from, const QString& to) {
        step();
        return default_move_file()(from, to);
    };
    seams.sync = [=](const QString& path) {
        step();
        return sync_folder(path);
    };
    return seams;
}

// Fails the n-th write step (from 1) as a volume does that refuses it: the file opened writes
// half and fails, the move or the sync is refused.
inline WriteSeams failing_at_step(int n, const std::shared_ptr<int>& steps)
{
    WriteSeams seams;
    seams.open = [=](const QString& path) -> std::unique_ptr<QFile> {
        if (++*steps == n)
            return std::make_unique<FailingFile>(path);
        return std::make_unique<QFile>(path);
    };
    seams.move = [=](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        if (++*steps == n)
            return SystemRefusal(EIO);
        return default_move_file()(from, to);
    };
    seams.sync = [=](const QString& path) -> std::optional<SystemRefusal> {
        if (++*steps == n)
            return SystemRefusal(EIO);
        return sync_folder(path);
    };
    return seams;
}

// The record files of a folder's contents that differ from those of a whole version.
inline QStringList records_differing(const Contents& now, const Contents& version, const QStringList& names)
{
    QStringList differ;
    for (const QString& name : names)
        if (!now.count(name) || now.at(name) != version.at(name))
            differ.append(name);
    return differ;
}

// A set left part new and kept by its reading: an upload pulled after four of its seven moves
// (FIELDS.DAT, ROUTES.DAT, ROUTEMES.DAT and MEASURES.DAT new), its list gone, the moved
// MEASURES.DAT zeroed and put back from its copy, which stays. Its copies are the only old
// version of the files it moved.
struct KeptStop {
    KeptStop()
    {
        const RemovableFolder stopped;
        before = stopped.before;
        {
            auto moved = std::make_shared<int>(0);
            WriteSeams seams;
            seams.move = [&, moved](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
                if (from.endsWith(QLatin1String(".TVS")) && (*moved)++ == 4) {
                    stopped.remove();
                    return SystemRefusal(ENOENT);
                }
                return default_move_file()(from, to);
            };
            const auto handler = loaded(stopped.mount, seams);
            change(*handler, 0, false);
            EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
        }
        EXPECT_TRUE(QFile::remove(QDir(stopped.away).filePath(manifest_name())));
        const QString measures = QStringLiteral("MEASURES.DAT");
        fixture::write_file(stopped.away, measures, QByteArray(read_file(QDir(stopped.away).filePath(measures)).size(), 0));
        const auto read = loaded(stopped.away);
        EXPECT_TRUE(read->stopped_write_note() && read->stopped_write_note()->end == StoppedWriteEnd::LEFT &&
                    read->stopped_write_note()->kept);
        left = Folder::contents_of(stopped.away);
        for (const auto& [name, bytes] : left)
            if (is_replaced_name(name) || is_mark_name(name))
                copies[name] = bytes;
        // The copies of files the stop had moved hold their old contents, the files part new.
        EXPECT_NE(left.at(QStringLiteral("FIELDS.DAT")), before.at(QStringLiteral("FIELDS.DAT")));
        EXPECT_EQ(copies.at(QStringLiteral("FIELDS.TVR")), before.at(QStringLiteral("FIELDS.DAT")));
    }

    void lay_out(const RemovableFolder& folder) const
    {
        for (const QString& name : QDir(folder.mount).entryList(QDir::Files))
            EXPECT_TRUE(QFile::remove(QDir(folder.mount).filePath(name)));
        for (const auto& [name, bytes] : left)
            fixture::write_file(folder.mount, name, bytes);
    }

    Contents before;
    Contents left;
    Contents copies;  // the stop's copies and marks
};

// The upload over the kept stop laid out in folder: its reading and then its own write steps
// pulled or refused at the n-th (steps counts them, from the upload's own first): what a whole
// upload leaves, the files it writes, and how it failed, none where it went through.
struct UploadOverStop {
    std::unique_ptr<PellixHandler> handler;
    Contents done;
    QStringList names;
    std::optional<CollectorWriteError::Left> left;
};

inline UploadOverStop upload_over(const KeptStop& kept, const RemovableFolder& folder, int n, bool pulled,
                                  const std::shared_ptr<int>& steps)
{
    kept.lay_out(folder);
    UploadOverStop upload;
    upload.handler = loaded(folder.mount, pulled ? pulled_at_step(n, folder, steps) : failing_at_step(n, steps));
    const auto& note = upload.handler->stopped_write_note();
    if (!note || note->end != StoppedWriteEnd::LEFT) {
        ADD_FAILURE() << "the kept stop is not read as left as it is";
        return upload;
    }
    *steps = 0;
    change(*upload.handler, 1, false);
    upload.done = saved(kept.before, *upload.handler);
    upload.names = upload_names(*upload.handler);
    try {
        upload.handler->save_files(upload_files(*upload.handler), {}, {}, true);
    } catch (const CollectorWriteError& e) {
        upload.left = e.left();
    }
    return upload;
}

// A reading of the folder, at its mount, pulled at its n-th write step: whether it was pulled, and
// what it said where it was not. The folder is away afterwards either way.
struct PulledReading {
    bool pulled = false;
    std::optional<StoppedWriteOutcome> note;
};

inline PulledReading read_pulled_at(int n, const RemovableFolder& folder)
{
    EXPECT_TRUE(QDir().rename(folder.away, folder.mount));
    auto steps = std::make_shared<int>(0);
    tervalis::testing::LogCapture log;
    PellixHandler reading(folder.mount, pulled_at_step(n, folder, steps));
    try {
        reading.load_database();
    } catch (const Error&) {
    }
    if (*steps >= n)
        return {true, {}};
    folder.remove();
    return {false, reading.stopped_write_note()};
}

}  // namespace tervalis::pellix::testing
