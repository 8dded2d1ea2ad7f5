#pragma once

// Helpers of the tests of a collector folder's staging and of the reading of what a stop left:
// folders that can be pulled away, uploads changed and saved, seams that pull or fail a step.

#include "loader_testing.h"

#include "support/logcapture.h"

#include <cstring>
#include <map>
#include <memory>

namespace tervalis::pellix::testing {

using Contents = std::map<QString, QByteArray>;

using fixture::FailingFile;

// The folder of files, written into a new temporary folder.
inline std::unique_ptr<Folder> folder_of(const Contents& files)
{
    auto folder = std::make_unique<Folder>(std::nullopt, Folder::Where::MEMORY);
    for (const auto& [name, bytes] : files)
        fixture::write_file(folder->path(), name, bytes);
    return folder;
}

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

// Stops the moves once `files` of the `set` staged files are in place: the folder goes away at the
// next move, or after the last one once it is in place. Before every move each of `targets` is
// checked to be in the folder.
inline WriteSeams moves_stopped_after(int files, const RemovableFolder& folder, const QStringList& targets = {}, int set = 8)
{
    auto moved = std::make_shared<int>(0);
    WriteSeams seams;
    seams.move = [=, &folder](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        for (const QString& name : targets)
            EXPECT_TRUE(QFileInfo::exists(QDir(folder.mount).filePath(name))) << "no " << name.toStdString();
        const bool staged = from.endsWith(QLatin1String(".TVS"));
        if (*moved == files) {
            folder.remove();
            return SystemRefusal(ENOENT);
        }
        const std::optional<SystemRefusal> failed = default_move_file()(from, to);
        if (staged && ++*moved == files && files == set)
            folder.remove();
        return failed;
    };
    return seams;
}

// A changed database's upload to `folder`, stopped once `moved` of its staged files are in place.
struct StoppedUpload {
    explicit StoppedUpload(const RemovableFolder& folder, int moved = 3, bool diagram = true)
        : handler(loaded(folder.mount, moves_stopped_after(moved, folder, {}, diagram ? 8 : 7)))
    {
        change(*handler, 0, diagram);
        done = saved(folder.before, *handler);
        EXPECT_THROW(handler->save_files(upload_files(*handler)), CollectorWriteError);
    }

    std::unique_ptr<PellixHandler> handler;
    Contents done;  // the folder once the upload is finished
};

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

// What a person or another program may do to a collector's folder between two readings, other
// than as the collector itself writes: put a backup back, or an older one, copy in another
// collector's file, cut a file to whole records, keep one database's records of three, put in all
// the files of a folder another database was uploaded to, zero a file, or spoil a date the
// collector writes. make changes the files of folder; before is the folder as it was before the
// upload, records the names of the record files it changes.
struct PersonsChange {
    const char* name;
    QStringList records;
    std::function<void(const QString& folder, const Contents& before)> make;
    // Why the reading says it is not the collector's, where the plan leaves every file new.
    const char* why;
};

namespace between {

inline QByteArray file_in(const QString& folder, const QString& name)
{
    return read_file(QDir(folder).filePath(name));
}

// The records of bytes, of length bytes each, that keep() holds to.
inline QByteArray records_kept(const QByteArray& bytes, qsizetype length,
                               const std::function<bool(qsizetype index, QByteArrayView record)>& keep)
{
    QByteArray kept;
    for (qsizetype at = 0; at + length <= bytes.size(); at += length)
        if (keep(at / length, QByteArrayView(bytes).sliced(at, length)))
            kept += QByteArrayView(bytes).sliced(at, length);
    return kept;
}

inline std::uint64_t glid_of(QByteArrayView record)
{
    std::uint64_t glid = 0;
    std::memcpy(&glid, record.data() + 8, sizeof glid);
    return glid;
}

// The files of a folder of another database's records, as an upload of it leaves them.
inline Contents another_databases_upload()
{
    const Folder other(fixture::Options{.glid = 0x0000'5e1f'0000'0777});
    const auto handler = loaded(other.path());
    change(*handler, 3);
    return saved(other.contents(), *handler);
}

}  // namespace between

inline const QList<PersonsChange>& persons_changes()
{
    using namespace between;
    const QString measures = QStringLiteral("MEASURES.DAT");
    const QString settings = QStringLiteral("GLOBALS.DAT");
    const QString routes = QStringLiteral("ROUTES.DAT");
    static const QList<PersonsChange> changes{
        {"MEASURES.DAT put back from a backup taken before the upload", {measures},
         [=](const QString& folder, const Contents& before) {
             fixture::write_file(folder, measures, before.at(measures));
         },
         "MEASURES.DAT is as it was before the upload"},
        {"GLOBALS.DAT put back from an older backup", {settings},
         [=](const QString& folder, const Contents&) {
             GlobalSettings file(folder);
             file.load_file();
             file.entries()[0]->container().no_tl = std::uint16_t(file.entries()[0]->container().no_tl + 3);
             fixture::write_file(folder, settings, file.encode());
         },
         "GLOBALS.DAT changed in fields the collector does not write"},
        {"another collector's GLOBALS.DAT", {settings},
         [=](const QString& folder, const Contents&) {
             GlobalSettings file(folder);
             file.load_file();
             file.entries()[0]->container().header.glid = fixture::device_glid + 0x100;
             file.entries()[0]->container().subversion = std::uint16_t(file.entries()[0]->container().subversion + 1);
             fixture::write_file(folder, settings, file.encode());
         },
         "GLOBALS.DAT holds other records than the reading left in it"},
        {"another collector's MEASURES.DAT, of as many records", {measures},
         [=](const QString& folder, const Contents&) {
             fixture::write_file(folder, measures, another_databases_upload().at(measures));
         },
         "MEASURES.DAT holds other records than the reading left in it"},
        {"MEASURES.DAT cut to whole records", {measures},
         [=](const QString& folder, const Contents&) {
             const QByteArray bytes = file_in(folder, measures);
             const qsizetype length = CaptureSpecs::record_bytes;
             fixture::write_file(folder, measures, bytes.left(bytes.size() / length / 2 * length));
         },
         "the count of records in MEASURES.DAT is 4 where the reading left 9"},
        {"ROUTES.DAT cut to whole records", {routes},
         [=](const QString& folder, const Contents&) {
             const QByteArray bytes = file_in(folder, routes);
             fixture::write_file(folder, routes, bytes.left(Routes::record_bytes));
         },
         "the count of records in ROUTES.DAT is 1 where the reading left 2"},
        {"MEASURES.DAT holding the records of one database of the collector's", {measures},
         [=](const QString& folder, const Contents&) {
             fixture::write_file(folder, measures,
                                 records_kept(file_in(folder, measures), CaptureSpecs::record_bytes,
                                              [](qsizetype, QByteArrayView record) {
                                                  return glid_of(record) == fixture::project_glid;
                                              }));
         },
         "the count of records in MEASURES.DAT is 4 where the reading left 9"},
        {"the eight files of a folder where another database was uploaded", upload_names(*loaded(Folder().path())),
         [=](const QString& folder, const Contents&) {
             const Contents other = another_databases_upload();
             for (const QString& name : upload_names(*loaded(Folder().path())))
                 fixture::write_file(folder, name, other.at(name));
         },
         "DIAGRAMM.DAT is not a file the collector writes, and it changed"},
        {"MEASURES.DAT zeroed", {measures},
         [=](const QString& folder, const Contents&) {
             fixture::write_file(folder, measures, QByteArray(file_in(folder, measures).size(), 0));
         },
         "MEASURES.DAT holds zero bytes only"},
        {"a date the collector writes in MEASURES.DAT made impossible", {measures},
         [=](const QString& folder, const Contents&) {
             QByteArray bytes = file_in(folder, measures);
             const std::optional<FieldPlace> prevts = field_place<capture_spec_struct>("prevts");
             // The last record's time of the previous data: the 1st of the 13th month of 2024, 10:00:00.
             const char impossible[] = {1, 13, 24, char(0xFF), 10, 0, 0};
             std::memcpy(bytes.data() + bytes.size() - CaptureSpecs::record_bytes + qsizetype(prevts->offset),
                         impossible, sizeof impossible);
             fixture::write_file(folder, measures, bytes);
         },
         "MEASURES.DAT does not read as whole records"},
    };
    return changes;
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
