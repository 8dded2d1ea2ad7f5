// The measurements of capture specifications and databases, as far as the structure needs them.

#include "api/database/hdf5/database.h"
#include "api/database/hdf5/keyed.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/spec.h"

#include <QCoreApplication>

#include <algorithm>

namespace tervalis::hdf5 {

h5::Group Project::data_group(const std::shared_ptr<BaseObject>& parent_object) const
{
    if (std::dynamic_pointer_cast<CaptureSpec>(parent_object))
        return own<CaptureSpec>(parent_object, QT_TRANSLATE_NOOP("Storage", "capture specification"))
            ->h5_group()
            .open_group(layout::DATA);
    return own<Database>(parent_object, QT_TRANSLATE_NOOP("Storage", "capture specification or database"))
        ->h5_group()
        .open_group(layout::DATA);
}

QStringList Project::get_data_index_list(const std::shared_ptr<BaseObject>& parent_object) const
{
    QStringList keys;
    data_group(parent_object).for_each_member([&](const char* name) { keys.append(QString::fromUtf8(name)); });
    return keys;
}

QStringList Project::held_data_keys(const std::shared_ptr<BaseObject>& parent_object,
                                    const QStringList& indices) const
{
    const h5::Group measurements = data_group(parent_object);
    QStringList found;
    for (const QString& index : indices)
        if (detail::is_member_key(index) && measurements.contains(index))
            found.append(index);
    return found;
}

BaseProject::LastDataKeys Project::last_data_keys(const std::shared_ptr<BaseObject>& parent_object,
                                                  qsizetype count) const
{
    const h5::Group measurements = data_group(parent_object);
    const std::size_t held = measurements.member_count();
    const std::size_t first = held - std::min(held, std::size_t(std::max(qsizetype(0), count)));
    LastDataKeys last;
    last.all = first == 0;
    last.keys.reserve(qsizetype(held - first));
    // The library takes no start at the end.
    if (first < held)
        measurements.for_each_member([&](const char* name) { last.keys.append(QString::fromUtf8(name)); }, first);
    return last;
}

void Project::delete_data(const std::shared_ptr<BaseObject>& parent_object, const QString& index)
{
    // Stored references name capture specifications, never measurements, and the store opens a
    // measurement only within one call.
    data_group(parent_object).unlink(detail::member_key(index, "data key"), h5::Group::Referenced::NEVER,
                                     h5::Group::OpenBelow::NONE);
}

}  // namespace tervalis::hdf5
