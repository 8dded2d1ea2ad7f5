#pragma once

// Helpers of the collector loader tests.

#include "api/files/pellix/default/defaults.h"
#include "api/files/pellix/loader/loader.h"
#include "fixtures/pellix/collector.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tervalis::pellix::testing {

using Path = std::vector<std::uint16_t>;
namespace fixture = tervalis::testing::collector;

inline QByteArray read_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A temporary folder, written by the fixture unless told otherwise. In memory, where the system
// has a memory file system, the syncs of the tables of many uploads cost nothing.
class Folder {
public:
    enum class Where { DISK, MEMORY };

    explicit Folder(const std::optional<fixture::Options>& options = fixture::Options{}, Where where = Where::DISK)
        : m_dir(where == Where::MEMORY && QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                    ? QStringLiteral("/dev/shm/tervalis-test-XXXXXX")
                    : QDir::temp().filePath(QStringLiteral("tervalis-test-XXXXXX")))
    {
        if (options)
            fixture::write_folder(path(), *options);
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return QDir(path()).filePath(name); }

    // Every file of the folder with its bytes.
    std::map<QString, QByteArray> contents() const { return contents_of(path()); }
    static std::map<QString, QByteArray> contents_of(const QString& folder)
    {
        std::map<QString, QByteArray> all;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            all[name] = read_file(QDir(folder).filePath(name));
        return all;
    }

private:
    QTemporaryDir m_dir;
};

using fixture::UnreadableFile;

// Reads as the system does, but a file at a path that unreadable() holds cannot be read.
inline WriteSeams reading_fails(std::function<bool(const QString& path)> unreadable)
{
    WriteSeams seams;
    seams.read = [unreadable = std::move(unreadable)](const QString& path) -> std::unique_ptr<QFile> {
        if (unreadable(path))
            return std::make_unique<UnreadableFile>(path);
        return std::make_unique<QFile>(path);
    };
    return seams;
}

inline std::unique_ptr<PellixHandler> loaded(const QString& folder, WriteSeams seams = {})
{
    auto handler = std::make_unique<PellixHandler>(folder, std::move(seams));
    handler->load_database();
    return handler;
}

// The files an upload saves, in its order.
inline QList<RecordFile*> upload_files(PellixHandler& handler)
{
    return {&handler.global_settings, &handler.units,  &handler.points,           &handler.diagrams,
            &handler.fields,          &handler.routes, &handler.spec_route_links, &handler.capture_specs};
}

// The entry of list with the id; fails the test when there is none.
template <class C>
std::shared_ptr<C> with_id(const QList<std::shared_ptr<C>>& list, std::uint16_t id)
{
    for (const auto& entry : list) {
        if (entry->id() == id)
            return entry;
    }
    ADD_FAILURE() << "no entry with id " << id;
    return nullptr;
}

template <class C>
std::vector<std::uint16_t> ids_of(const QList<std::shared_ptr<C>>& list)
{
    std::vector<std::uint16_t> ids;
    for (const auto& entry : list)
        ids.push_back(entry ? entry->id() : 0);
    return ids;
}

}  // namespace tervalis::pellix::testing
