#pragma once

// Internal: the steps that every creation of the store shares. Member names, identifiers from
// counters, and attributes that are checked before the first write and taken back with the
// member when a later step fails.

#include "h5/object.h"

#include <QString>

#include <functional>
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
void create_attributes(h5::Object& object, const NewAttributes& attributes);

// The smallest non-negative integer whose decimal text is not a member of `container`.
QString free_member_name(const h5::Group& container);

// A collector identifier drawn from a parent's counter attribute: the counter, unless a
// sibling's identifier is not below it, then the largest sibling's plus one.
struct Identifier {
    int value = 0;
    bool from_counter = true;
};
// Throws the HDF5 layer's NotFoundError when the parent has no counter, and StoreError when the
// identifier would pass layout::max_pellix_id; writes nothing either way. `kind` names the new
// object for the message.
Identifier next_identifier(const h5::Object& parent, const char* counter, const std::vector<int>& sibling_ids,
                           const char* kind);
// Stores identifier + 1 as the counter: type-keeping when it came from the counter, replaced
// as signed 64-bit when it came from a sibling.
void advance_counter(h5::Object& parent, const char* counter, const Identifier& identifier);

// Creates a group named by free_member_name() in `container` with the attributes and the empty
// sub-groups (in that order), then runs `finish`. When any step fails the group is removed
// again and the error passes on, so a failed creation leaves no group behind.
h5::Group create_member_group(h5::Group& container, const NewAttributes& attributes,
                              const std::vector<const char*>& groups, const std::function<void()>& finish = {});

}  // namespace tervalis::hdf5::detail
