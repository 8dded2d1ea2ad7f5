/*
 * Decides which units, points, specifications and data keys of a report request are included, and
 * counts the progress steps for walking them. ReportSelection turns the request's optional lists
 * into sets of object addresses once, then answers from those sets and from a cache of data keys.
 * Blank pictures, the report time and the list of report kinds are supplied here as well.
 */
#include "reports/base.h"

#include "reports/basictableword.h"
#include "reports/basicword.h"
#include "reports/tableseparateword.h"
#include "reports/tableword.h"
#include "utils/instance.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

namespace tervalis {

namespace {

QByteArray blank_png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so without the fill the picture would show random
    // pixels.
    image.fill(Qt::transparent);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Objects are told apart by address, not content: an equal copy of a unit isn't the same unit
// here.
QSet<const void*> identities(const auto& objects)
{
    QSet<const void*> result;
    result.reserve(objects.size());
    for (const auto& object : objects)
        result.insert(object.get());
    return result;
}

template <typename T>
std::optional<QSet<const void*>> identity_set(const std::optional<QList<std::shared_ptr<T>>>& objects)
{
    // Keeps "no list" apart from "empty list", which passes() treats as opposites.
    if (!objects)
        return std::nullopt;
    return identities(*objects);
}

// Without a set everything passes; with an empty set nothing does.
bool passes(const std::optional<QSet<const void*>>& set, const void* object)
{
    return !set || set->contains(object);
}

}  // namespace

QByteArray BlankReportPictures::diagram_image(const std::shared_ptr<BaseDiagram>&)
{
    return blank_png(image_width, image_height);
}

QByteArray BlankReportPictures::plot_image(const std::shared_ptr<BaseCaptureSpecification>&, const QString&, PlotKind)
{
    return blank_png(1280, 960);
}

QDateTime report_now()
{
    // A registered ReportClock replaces the system time, which lets a caller fix the time a report
    // sees.
    return SingleInstance<ReportClock>::exists() ? SingleInstance<ReportClock>::get().now()
                                                 : QDateTime::currentDateTime();
}

QList<ReportKind> report_kinds()
{
    return {ReportKind::of<BasicWordReportGenerator>(), ReportKind::of<BasicTableWordReportGenerator>(),
            ReportKind::of<TableWordGenerator>(), ReportKind::of<TableSeparateWordGenerator>()};
}

ReportSelection::ReportSelection(const ReportRequest& request)
    : request_(request),
      units_(identity_set(request.enabled_units)),
      points_(identity_set(request.enabled_points)),
      specs_(identity_set(request.enabled_specs))
{
    // The methods below use the project and the database without checking them, so an incomplete
    // request must fail here. Progress isn't required.
    if (!request.project || !request.database || !request.pellix_description || !request.pictures)
        throw ReportError(QCoreApplication::translate("ReportGenerator",
                                                      "A report needs a project, a database and its pictures"));
}

bool ReportSelection::accepts(const std::shared_ptr<BaseUnit>& unit) const
{
    return passes(units_, unit.get());
}

bool ReportSelection::accepts(const std::shared_ptr<BasePoint>& point) const
{
    return passes(points_, point.get());
}

bool ReportSelection::accepts(const std::shared_ptr<BaseCaptureSpecification>& spec) const
{
    return passes(specs_, spec.get());
}

QStringList ReportSelection::accepted_data(const std::shared_ptr<BaseCaptureSpecification>& spec) const
{
    // The count of the steps and the walk ask for the same lists: each is read once.
    if (const auto kept = accepted_.constFind(spec.get()); kept != accepted_.constEnd())
        return *kept;
    QStringList accepted = read_accepted_data(spec);
    // Kept by address for the life of this selection, so data stored for the specification after
    // the first call isn't noticed.
    accepted_.insert(spec.get(), accepted);
    return accepted;
}

QStringList ReportSelection::read_accepted_data(const std::shared_ptr<BaseCaptureSpecification>& spec) const
{
    const QStringList stored = request_.project->get_data_index_list(spec);
    if (!request_.enabled_data)
        return stored;
    const auto chosen = request_.enabled_data->constFind(spec.get());
    // Once data is chosen at all, a specification that has no entry contributes nothing, rather
    // than everything.
    if (chosen == request_.enabled_data->constEnd() || chosen->isEmpty())
        return {};
    const QSet<QString> keys(chosen->cbegin(), chosen->cend());
    QStringList accepted;
    // Walks the stored list so that its order wins and unknown keys drop out: stored a, b, c with
    // chosen c, a, x gives a, c.
    for (const QString& key : stored)
        if (keys.contains(key))
            accepted.append(key);
    return accepted;
}

// Visits in database order. A rejected unit or point hides everything below it, even
// specifications that are enabled themselves.
void ReportSelection::for_each_accepted_spec(
    const std::function<void(const std::shared_ptr<BaseCaptureSpecification>&)>& act) const
{
    for (const auto& unit : request_.database->units_list()) {
        if (!accepts(unit))
            continue;
        for (const auto& point : unit->points_list()) {
            if (!accepts(point))
                continue;
            for (const auto& spec : point->capture_specifications_list())
                if (accepts(spec))
                    act(spec);
        }
    }
}

int ReportSelection::basic_walk_steps() const
{
    int steps = 0;
    // One step for the specification plus one for each accepted data key: two specifications with
    // 3 and 0 keys make 4 + 1 = 5.
    for_each_accepted_spec([&](const auto& spec) { steps += 1 + int(accepted_data(spec).size()); });
    return steps;
}

int ReportSelection::table_walk_steps() const
{
    int steps = 0;
    // Data keys don't count here, so the same two specifications make 2 steps.
    for_each_accepted_spec([&](const auto&) { ++steps; });
    return steps;
}

void ReportSelection::begin_progress(int steps) const
{
    // Progress is optional; without it the calls do nothing and callers needn't check.
    if (request_.progress)
        request_.progress->begin(steps);
}

void ReportSelection::step() const
{
    if (request_.progress)
        request_.progress->step();
}

}  // namespace tervalis
