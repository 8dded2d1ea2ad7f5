#pragma once

// What the steps of an upload take, and the upload's bar that follows them.

#include "controls/pellixtransfer/common.h"

#include <QList>

#include <numeric>
#include <utility>

namespace tervalis {

class BaseDatabase;

namespace pellix {
class Database;
class PellixHandler;
class RecordFile;
}  // namespace pellix

namespace transfer {

// What the steps of an upload take, in microseconds, as measured on uploads of 5,865 capture
// specifications; the files are taken to be written at about 65 MB/s.
namespace upload_cost {
constexpr double object = 240;  // a unit, point, capture specification, diagram or route matched and converted
constexpr double field = 36;
constexpr double link = 118;
constexpr double record_encoded = 10;
constexpr double byte_staged = 0.015;
constexpr double file_staged = 2000;
constexpr double line_logged = 7;
constexpr double spec_locked = 64;
constexpr double lock_saved = 49;  // a capture specification's share of the save of the locks
}  // namespace upload_cost

// The objects of a database by kind, in the project or on the collector.
struct ObjectCounts {
    qsizetype units = 0, points = 0, specs = 0, diagrams = 0, fields = 0, routes = 0, links = 0;
};

// The upload's bar: the walk over the project's objects, encoding and staging the files, saying
// what changed and locking the capture specifications, each by what it takes.
class UploadBar {
public:
    // The files to write, as (records, bytes), and the lines to log once they are in place, as
    // far as they are known.
    struct Writing {
        QList<std::pair<qsizetype, qsizetype>> files;
        qsizetype lines = 0;
    };

    UploadBar(TransferProgress& progress, const ObjectCounts& objects, const Writing& expected)
        : m_bar(progress), m_locks(objects.specs)
    {
        m_walk = upload_cost::object * double(objects.units + objects.points + objects.specs + objects.diagrams +
                                              objects.routes) +
                 upload_cost::field * double(objects.fields) + upload_cost::link * double(objects.links);
        writing(expected);
    }

    void walked(double work)
    {
        m_done += work;
        show();
    }
    // The walk is over: the files and the lines as they are.
    void writing(const Writing& writing)
    {
        m_encode = 0;
        m_stages.clear();
        for (const auto& [records, bytes] : writing.files) {
            m_encode += upload_cost::record_encoded * double(records);
            m_stages.append(upload_cost::file_staged + upload_cost::byte_staged * double(bytes));
        }
        m_writing = m_encode + std::accumulate(m_stages.begin(), m_stages.end(), 0.0) +
                    upload_cost::line_logged * double(writing.lines);
        show();
    }
    // After each file staged, counted from 1; the encoding is over at the first.
    void staged(qsizetype files)
    {
        double done = m_walk + m_encode;
        for (qsizetype i = 0; i < files && i < m_stages.size(); ++i)
            done += m_stages[i];
        m_done = std::max(m_done, done);
        show();
    }
    void logged(qsizetype lines)
    {
        m_done += upload_cost::line_logged * double(lines);
        show();
    }
    void locked(qsizetype specs)
    {
        m_done += upload_cost::spec_locked * double(specs);
        show();
    }
    void finish() { m_bar.finish(); }

private:
    void show()
    {
        m_bar.show(m_done,
                   m_walk + m_writing + (upload_cost::spec_locked + upload_cost::lock_saved) * double(m_locks));
    }

    WorkBar m_bar;
    qsizetype m_locks;
    double m_walk = 0;
    double m_writing = 0;
    double m_encode = 0;
    QList<double> m_stages;
    double m_done = 0;
};


ObjectCounts counts_of(const BaseDatabase& database);
ObjectCounts counts_of(const pellix::Database& database);

// The size of the record file on the collector, 0 when it has none.
qsizetype size_on_collector(const pellix::RecordFile& file);

// A record file's records, and the bytes the upload stages for it: the file as it writes it and
// the copy of the one it replaces.
template <class F>
std::pair<qsizetype, qsizetype> size_of(const F& file, qsizetype records)
{
    return {records, records * F::record_bytes + size_on_collector(file)};
}

// The files and lines of an upload before its walk: the collector's records with the target's
// taken over by the project's objects, and a line for each object the target lacks.
UploadBar::Writing expected_writing(const pellix::PellixHandler& handler, const pellix::Database& target,
                                    const ObjectCounts& objects);

}  // namespace transfer
}  // namespace tervalis
