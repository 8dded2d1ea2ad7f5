/*
 * Gives the entries their child lists and looks up what their status and mode codes mean. Each
 * children() override builds a new list of base pointers from the typed lists, so changing the
 * result leaves the tree as it was, while the entries in it are the shared ones.
 */
#include "api/files/pellix/loader/entries.h"

namespace tervalis::pellix {
namespace {

// Appends the lists from left to right, so the order of a caller's arguments is the order of the
// children.
template <class... Lists>
QList<std::shared_ptr<Entry>> joined(const Lists&... lists)
{
    QList<std::shared_ptr<Entry>> all;
    // The sizes are summed first, lists of 3 and 2 entries reserving 5, so that appending needs no
    // regrowth.
    all.reserve((lists.size() + ... + 0));
    (all.append(QList<std::shared_ptr<Entry>>(lists.begin(), lists.end())), ...);
    return all;
}

}  // namespace

std::optional<description::StatusInfo> Entry::status_info() const
{
    if (const description::StatusInfo* info = description::statuses_info().find(status_number()))
        return *info;
    return std::nullopt;
}

std::optional<QString> CaptureParametersEntry::mode_name() const
{
    if (const QString* name = description::measure_mods_names().find(mode_number()))
        return *name;
    return std::nullopt;
}

QList<std::shared_ptr<Entry>> GlobalSettingsEntry::children() const
{
    return joined(user_settings, sensors);
}

QList<std::shared_ptr<Entry>> UserSettingsEntry::children() const
{
    return joined(spec_templates);
}

QList<std::shared_ptr<Entry>> DummyUnitEntry::children() const
{
    return joined(detached_data_info);
}

QList<std::shared_ptr<Entry>> NormalUnitEntry::children() const
{
    return joined(balancing_list, points, diagrams, routes);
}

QList<std::shared_ptr<Entry>> PointEntry::children() const
{
    return joined(capture_specs);
}

QList<std::shared_ptr<Entry>> DiagramEntry::children() const
{
    return joined(fields);
}

QList<std::shared_ptr<Entry>> RouteEntry::children() const
{
    return joined(links);
}

QList<std::shared_ptr<Entry>> CaptureSpecEntry::children() const
{
    return joined(data_info);
}

QList<std::shared_ptr<Entry>> DataInfoEntry::children() const
{
    return joined(scalar_data);
}

QList<std::shared_ptr<Entry>> ScalarDataEntry::children() const
{
    return joined(array_data);
}

}  // namespace tervalis::pellix
