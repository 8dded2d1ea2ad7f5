/*
 * Works out how much an upload has to handle before it starts, for the bar in uploadcost.h. The
 * two counts_of overloads count the project's objects and the target's by kind, and
 * expected_writing sets both against the collector's record files to estimate records, bytes and
 * log lines. UploadBar starts from that estimate and swaps it for the real figures when writing()
 * is called after the walk.
 */
#include "controls/pellixtransfer/uploadcost.h"

#include "api/database/base/base.h"
#include "api/files/pellix/loader/loader.h"

#include <QFileInfo>

namespace tervalis::transfer {

using namespace pellix;

ObjectCounts counts_of(const BaseDatabase& database)
{
    ObjectCounts counts;
    for (const auto& unit : database.units_list()) {
        ++counts.units;
        for (const auto& point : unit->points_list()) {
            ++counts.points;
            counts.specs += point->capture_specifications_list().size();
        }
        for (const auto& diagram : unit->diagrams_list()) {
            ++counts.diagrams;
            counts.fields += diagram->fields_list().size();
        }
        for (const auto& route : unit->routes_list()) {
            ++counts.routes;
            counts.links += route->route_connections_count();
        }
    }
    return counts;
}

ObjectCounts counts_of(const Database& database)
{
    ObjectCounts counts;
    for (const auto& unit : database.normal_units) {
        ++counts.units;
        counts.points += unit->points.size();
        for (const auto& point : unit->points)
            counts.specs += point->capture_specs.size();
        counts.diagrams += unit->diagrams.size();
        for (const auto& diagram : unit->diagrams)
            counts.fields += diagram->fields.size();
        counts.routes += unit->routes.size();
        for (const auto& route : unit->routes)
            counts.links += route->links.size();
    }
    return counts;
}

qsizetype size_on_collector(const RecordFile& file)
{
    const QFileInfo info(file.file_path());
    return info.isFile() ? qsizetype(info.size()) : 0;
}

UploadBar::Writing expected_writing(const PellixHandler& handler, const Database& target, const ObjectCounts& objects)
{
    const ObjectCounts held = counts_of(target);
    // The target's own records give way to the project's and the rest stay: a file of 100 records,
    // 30 of them the target's, with 50 objects to write comes to 100 - 30 + 50 = 120. The result
    // is held at 0 or above.
    const auto records = [](const RecordFile& file, qsizetype held, qsizetype made) {
        return std::max<qsizetype>(file.record_count() - held + made, 0);
    };
    UploadBar::Writing writing;
    // UploadBar::staged(n) adds up the first n entries, so this order has to be the order in which
    // the files are staged.
    writing.files = {size_of(handler.units, records(handler.units, held.units, objects.units)),
                     size_of(handler.points, records(handler.points, held.points, objects.points)),
                     size_of(handler.diagrams, records(handler.diagrams, held.diagrams, objects.diagrams)),
                     size_of(handler.fields, records(handler.fields, held.fields, objects.fields)),
                     size_of(handler.routes, records(handler.routes, held.routes, objects.routes)),
                     size_of(handler.spec_route_links, records(handler.spec_route_links, held.links, objects.links)),
                     size_of(handler.capture_specs, records(handler.capture_specs, held.specs, objects.specs))};
    // Fields and links add no lines. Each kind is held at 0 by itself: 5 points against 3 add 2
    // lines, and 1 unit against 4 adds none.
    for (const auto& [made, had] : {std::pair{objects.units, held.units}, {objects.points, held.points},
                                    {objects.specs, held.specs}, {objects.diagrams, held.diagrams},
                                    {objects.routes, held.routes}})
        writing.lines += std::max<qsizetype>(made - had, 0);
    return writing;
}
}  // namespace tervalis::transfer
