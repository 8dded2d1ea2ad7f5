#pragma once

// Internal: the steps that every creation of the store shares. Member names, identifiers from
// counters, and attributes that are checked before the first write and taken back with the
// member when a later step fails.

#include "api/database/hdf5/childnumbers.h"
#include "h5/object.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tervalis::hdf5::detail {

// One attribute of a new object, written as "created": the given type, the value's shape.
struct NewAttribute {
    const char* name;
    h5::Type type;
    h5::Value value;
};
using NewAttributes = std::vector<NewAttribute>;

// Throws StoreError naming the first attribute whose value the type cannot hold.
void check_attributes(const NewAttributes& attributes);
// Adds the attributes to an object just made, which holds none of them.
void create_attributes(h5::Object& object, const NewAttributes& attributes);

// The collector identifiers of the objects, in list order.
template <class T>
std::vector<int> pellix_ids(const QList<std::shared_ptr<T>>& objects)
{
    std::vector<int> ids;
    ids.reserve(std::size_t(objects.size()));
    for (const std::shared_ptr<T>& object : objects)
        ids.push_back(object->pellix_id());
    return ids;
}

// Removes the object from the list (by identity). The search runs from the front, where a
// list emptied in its order finds it at once.
template <class T>
void remove_from(QList<std::shared_ptr<T>>& list, const T* object)
{
    const auto found =
        std::find_if(list.cbegin(), list.cend(), [&](const std::shared_ptr<T>& entry) { return entry.get() == object; });
    if (found != list.cend())
        list.erase(found);
}

// An optional text option: the empty text when absent.
inline h5::Value text(const std::optional<QString>& value)
{
    return h5::Value(value.value_or(QString()));
}

// The smallest non-negative integer whose decimal text is not a member of `container`.
QString free_member_name(const h5::Group& container);
// The same, searched from `from` on: the caller knows every number below it is taken.
int free_member_number(const h5::Group& container, int from);

// A collector identifier drawn from a parent's counter attribute: the counter, unless a
// sibling's identifier is not below it, then the largest sibling's plus one.
struct Identifier {
    int value = 0;
    bool from_counter = true;
};
// Throws the HDF5 layer's NotFoundError when the parent has no counter, and StoreError when the
// identifier would pass layout::max_pellix_id; writes nothing either way. `kind` names the new
// object for the message. `largest_sibling_id` is -1 without siblings.
Identifier next_identifier(const h5::Object& parent, const char* counter, int largest_sibling_id, const char* kind);

// The smallest positive identifier not among `sibling_ids`, for the kinds without a counter.
// Throws StoreError when it would pass layout::max_pellix_id.
int smallest_free_identifier(const std::vector<int>& sibling_ids, const char* kind);
// Stores identifier + 1 as the counter: type-keeping when it came from the counter, replaced
// as signed 64-bit when it came from a sibling.
void advance_counter(h5::Object& parent, const char* counter, const Identifier& identifier);

// Creates the member `name` of `container` with `make(container, name)` and fills it with
// `fill(member)`. When filling fails the member is removed again and the error passes on, so the
// entry exists whole or not at all.
template <class Member, class Make, class Fill>
Member create_whole(h5::Group& container, const QString& name, Make make, Fill fill);

// Removes `name` from `container` after a failed creation; a failure of the removal is logged,
// so that the first error is the one that passes on.
void take_back(h5::Group& container, const QString& name);

template <class Member, class Make, class Fill>
Member create_whole(h5::Group& container, const QString& name, Make make, Fill fill)
{
    Member member = make(container, name);
    try {
        fill(member);
    } catch (...) {
        member.close();
        take_back(container, name);
        throw;
    }
    return member;
}

// Creates a group named by free_member_name() in `container` with the attributes and the empty
// sub-groups (in that order), then runs `finish` on it. When any step fails the group is removed
// again and the error passes on, so a failed creation leaves no group behind.
h5::Group create_member_group(h5::Group& container, const NewAttributes& attributes,
                              const std::vector<const char*>& groups,
                              const std::function<void(h5::Group&)>& finish = {});
// The same, the name searched from `numbers.free_member` on, which then moves past it.
h5::Group create_member_group(h5::Group& container, ChildNumbers& numbers, const NewAttributes& attributes,
                              const std::vector<const char*>& groups,
                              const std::function<void(h5::Group&)>& finish = {});
// The same for an attribute-only dataset (32-bit float, null dataspace).
h5::Dataset create_member_dataset(h5::Group& container, const NewAttributes& attributes);
h5::Dataset create_member_dataset(h5::Group& container, const QString& name, const NewAttributes& attributes);

}  // namespace tervalis::hdf5::detail
