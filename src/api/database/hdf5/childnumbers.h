#pragma once

// Internal: what the store keeps about the children of one kind under one parent so that
// creating many of them stays linear.

#include <algorithm>
#include <optional>
#include <vector>

namespace tervalis::hdf5::detail {

// What the creations of one kind of child under one parent found out, so that creating many of
// them stays linear: the largest identifier among the children (none until a creation needs it,
// then kept up by each creation) and the member number of their container below which every name
// is taken. Identifiers never change once written and only the store adds or removes members, so
// a deletion of such a child, which may free both, forgets them.
struct ChildNumbers {
    std::optional<int> largest_id;
    int free_member = 0;

    void forget()
    {
        largest_id.reset();
        free_member = 0;
    }
    // The largest identifier, read from `ids()` (a vector of the children's identifiers) when
    // not known yet; -1 without children.
    template <class Ids>
    int largest(Ids ids)
    {
        if (!largest_id) {
            const std::vector<int> read = ids();
            largest_id = read.empty() ? -1 : *std::max_element(read.begin(), read.end());
        }
        return *largest_id;
    }
    // After a child with identifier `id` was made.
    void created(int id)
    {
        if (largest_id)
            largest_id = std::max(*largest_id, id);
    }
};

}  // namespace tervalis::hdf5::detail
