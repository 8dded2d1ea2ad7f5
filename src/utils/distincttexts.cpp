/*
 * Pairs a hash set, which answers whether a text was taken, with a list that keeps the order, and
 * counts the set's equality tests process-wide.
 */
#include "utils/distincttexts.h"

#include <QHashFunctions>

#include <algorithm>
#include <atomic>

namespace tervalis {
namespace {
std::atomic<std::uint64_t> comparisons{0};
}  // namespace

std::size_t DistinctTexts::Hash::operator()(const QString& text) const
{
    // The fixed seed keeps Qt's per-process random seed out of the hash.
    return qHash(text, 0);
}

bool DistinctTexts::Equal::operator()(const QString& a, const QString& b) const
{
    comparisons.fetch_add(1, std::memory_order_relaxed);
    return a == b;
}

DistinctTexts::DistinctTexts(qsizetype expected)
{
    // A negative number would turn into a huge std::size_t.
    taken_.reserve(std::size_t(std::max<qsizetype>(expected, 0)));
    texts_.reserve(expected);
}

bool DistinctTexts::take(const QString& text)
{
    if (text.isEmpty() || !taken_.insert(text).second)
        return false;
    texts_.append(text);
    return true;
}

bool DistinctTexts::contains(const QString& text) const
{
    return taken_.contains(text);
}

std::uint64_t distinct_text_comparisons()
{
    return comparisons.load(std::memory_order_relaxed);
}

}  // namespace tervalis
