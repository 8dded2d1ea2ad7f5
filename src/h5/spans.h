#pragma once

#include <cstdint>
#include <algorithm>
#include <iterator>
#include <map>

namespace tervalis::h5 {

// Byte ranges, from -> to, merged.
using Spans = std::map<std::uint64_t, std::uint64_t>;

// Adds [from, to), merged with every span it overlaps or touches.
inline void add_span(Spans& spans, std::uint64_t from, std::uint64_t to)
{
    if (from >= to)
        return;
    auto it = spans.upper_bound(from);
    if (it != spans.begin() && std::prev(it)->second >= from)
        --it;
    while (it != spans.end() && it->first <= to) {
        from = std::min(from, it->first);
        to = std::max(to, it->second);
        it = spans.erase(it);
    }
    spans.emplace(from, to);
}

}  // namespace tervalis::h5
