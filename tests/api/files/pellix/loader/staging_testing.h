#pragma once

// Helpers of the tests of a collector folder's staging and of the reading of what a stop left:
// folders that can be pulled away, uploads changed and saved, seams that pull or fail a step.

#include "loader_testing.h"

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

}  // namespace tervalis::pellix::testing
