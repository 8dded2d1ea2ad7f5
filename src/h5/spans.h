#pragma once

#include <cstdint>
#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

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

// The parts of [from, to) outside every span.
inline std::vector<std::pair<std::uint64_t, std::uint64_t>> outside(const Spans& spans, std::uint64_t from,
                                                                    std::uint64_t to)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> parts;
    auto it = spans.upper_bound(from);
    if (it != spans.begin() && std::prev(it)->second > from)
        --it;
    for (; from < to && it != spans.end() && it->first < to; ++it) {
        if (it->first > from)
            parts.emplace_back(from, it->first);
        from = std::max(from, it->second);
    }
    if (from < to)
        parts.emplace_back(from, to);
    return parts;
}

}  // namespace tervalis::h5
