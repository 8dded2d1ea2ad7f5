#include "api/database/hdf5/creation.h"

#include <QCoreApplication>

#include "api/database/hdf5/errors.h"
#include "api/database/hdf5/layout.h"
#include "utils/log.h"

#include <algorithm>

namespace tervalis::hdf5::detail {

void check_attributes(const NewAttributes& attributes)
{
    for (const NewAttribute& attribute : attributes)
        if (!h5::fits(attribute.type, attribute.value))
            throw StoreError(QCoreApplication::translate("Storage", "The value of \"%1\" cannot be stored as %2")
                                 .arg(QString::fromLatin1(attribute.name),
                                      QCoreApplication::translate("Storage", h5::type_name(attribute.type))));
}

void create_attributes(h5::Object& object, const NewAttributes& attributes)
{
    for (const NewAttribute& attribute : attributes)
        object.add_attribute(attribute.name, attribute.type, attribute.value);
}

QString free_member_name(const h5::Group& container)
{
    return QString::number(free_member_number(container, 0));
}

int free_member_number(const h5::Group& container, int from)
{
    for (int number = from;; ++number)
        if (!container.contains(QString::number(number)))
            return number;
}

Identifier next_identifier(const h5::Object& parent, const char* counter, int largest_sibling_id, const char* kind)
{
    const std::int64_t stored = parent.read_attribute(counter).to_int();
    const bool from_counter = largest_sibling_id < stored;
    const std::int64_t value = from_counter ? stored : std::int64_t{largest_sibling_id} + 1;
    if (value > layout::max_pellix_id)
        throw StoreError(QCoreApplication::translate(
                             "Storage", "No identifier is left for a new %1: the next one would be %2, above %3")
                             .arg(QCoreApplication::translate("Storage", kind))
                             .arg(value)
                             .arg(layout::max_pellix_id));
    return Identifier{static_cast<int>(value), from_counter};
}

int smallest_free_identifier(const std::vector<int>& sibling_ids, const char* kind)
{
    std::vector<int> used(sibling_ids);
    std::sort(used.begin(), used.end());
    int value = 1;
    for (int id : used)
        if (id == value)
            ++value;
        else if (id > value)
            break;
    if (value > layout::max_pellix_id)
        throw StoreError(
            QCoreApplication::translate("Storage", "No identifier is left for a new %1: all up to %2 are taken")
                .arg(QCoreApplication::translate("Storage", kind))
                .arg(layout::max_pellix_id));
    return value;
}

void advance_counter(h5::Object& parent, const char* counter, const Identifier& identifier)
{
    const h5::Value next(std::int64_t{identifier.value} + 1);
    if (identifier.from_counter)
        parent.write_attribute(counter, next);
    else
        parent.replace_attribute(counter, next);
}

void take_back(h5::Group& container, const QString& name)
{
    try {
        container.unlink(name);
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

namespace {

h5::Group create_group_named(h5::Group& container, const QString& name, const NewAttributes& attributes,
                             const std::vector<const char*>& groups, const std::function<void(h5::Group&)>& finish)
{
    return create_whole<h5::Group>(
        container, name, [](h5::Group& parent, const QString& member) { return parent.create_group(member); },
        [&](h5::Group& group) {
            create_attributes(group, attributes);
            for (const char* sub_group : groups)
                group.create_group(sub_group);
            if (finish)
                finish(group);
        });
}

}  // namespace

h5::Group create_member_group(h5::Group& container, const NewAttributes& attributes,
                              const std::vector<const char*>& groups,
                              const std::function<void(h5::Group&)>& finish)
{
    return create_group_named(container, free_member_name(container), attributes, groups, finish);
}

h5::Group create_member_group(h5::Group& container, ChildNumbers& numbers, const NewAttributes& attributes,
                              const std::vector<const char*>& groups,
                              const std::function<void(h5::Group&)>& finish)
{
    const int member = free_member_number(container, numbers.free_member);
    h5::Group group = create_group_named(container, QString::number(member), attributes, groups, finish);
    numbers.free_member = member + 1;
    return group;
}

h5::Dataset create_member_dataset(h5::Group& container, const NewAttributes& attributes)
{
    return create_member_dataset(container, free_member_name(container), attributes);
}

h5::Dataset create_member_dataset(h5::Group& container, const QString& name, const NewAttributes& attributes)
{
    return create_whole<h5::Dataset>(
        container, name, [](h5::Group& parent, const QString& member) { return parent.create_empty_dataset(member); },
        [&](h5::Dataset& dataset) { create_attributes(dataset, attributes); });
}

}  // namespace tervalis::hdf5::detail
